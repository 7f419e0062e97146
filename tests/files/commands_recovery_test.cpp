// Recovery copies: written in idle time only while the diagram has changes that are
// not saved, without disturbing the diagram; removed by the commands that save or
// give the changes up; offered at the next start after the editor was killed, when
// the paging files it left go too, while a second editor running at the same time
// keeps all of its files.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "files/recovery_copies.h"
#include "platform/queue.h"
#include "platform/tempfile.h"
#include "resources/commands.h"
#include "shell/dispatch.h"
#include "tests/files/commands_fixture.h"

extern char** environ;

namespace {

uint32_t g_clock = 0;
uint32_t TestClock() {
  return g_clock;
}

class RecoveryTest : public CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    SetQueueClock(TestClock);
    g_clock = 1'000'000;
    NoteUserInput();
  }
  void TearDown() override {
    SetQueueClock(nullptr);
    CommandsTest::TearDown();
  }

  std::string Folder() const { return recoveryState_ / "zozadi/recovery"; }
  std::vector<std::string> Copies() const {
    if (!Exists(Folder())) return {};
    return Names(Folder());
  }
  // The idle timer once the user has been still for `quiet` milliseconds.
  void IdleAfter(uint32_t quiet) {
    g_clock += quiet;
    RecoveryTimer();
  }
};

TEST_F(RecoveryTest, CopiesOnlyWhileChangesAreUnsavedAndTheUserIsStill) {
  // Nothing changed: a new diagram, and the same saved.
  ASSERT_TRUE(Choose("New"));
  IdleAfter(10'000);
  EXPECT_TRUE(Copies().empty());
  SetDiagramChanged(true);
  UpdateMenus();
  SaveAs("SAVED.DSD");
  ASSERT_FALSE(DiagramChanged);
  IdleAfter(10'000);
  EXPECT_TRUE(Copies().empty());

  // Changed, but keys were just typed: not yet.
  SetDiagramChanged(true);
  UpdateMenus();
  NoteUserInput();
  IdleAfter(RECOVERY_QUIET_MILLISECONDS - 1);
  EXPECT_TRUE(Copies().empty());
  IdleAfter(1);
  ASSERT_EQ(Copies().size(), 1u);
  EXPECT_EQ(RecoveryCopyPath(), Folder() + "/" + Copies()[0]);
  // The folder is the user's alone.
  struct stat st;
  ASSERT_EQ(stat(Folder().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // The copy is named after the diagram, and the next is written only once
  // AutoSaveMinutes (3 by default) have passed.
  EXPECT_NE(Copies()[0].find("~C:\\SAVED.DSD.DSD"), std::string::npos);
  struct stat first;
  ASSERT_EQ(stat(RecoveryCopyPath().c_str(), &first), 0);
  IdleAfter(3 * 60'000 - RECOVERY_QUIET_MILLISECONDS - 2);
  struct stat again;
  ASSERT_EQ(stat(RecoveryCopyPath().c_str(), &again), 0);
  EXPECT_EQ(again.st_ino, first.st_ino);
  IdleAfter(RECOVERY_QUIET_MILLISECONDS + 2);
  ASSERT_EQ(stat(RecoveryCopyPath().c_str(), &again), 0);
  EXPECT_NE(again.st_ino, first.st_ino);
  EXPECT_EQ(Copies().size(), 1u);
}

TEST_F(RecoveryTest, AutoSaveMinutesZeroWritesNone) {
  WriteFile(drive_ / "WINDOWS/WIN.INI",
            "[windows]\r\ndevice=PDF,PDF,FILE:\r\n[Zozadi]\r\nAutoSaveMinutes=0\r\n");
  ASSERT_NE(MakeChangedDiagram(), 0);
  IdleAfter(10 * 60'000);
  EXPECT_TRUE(Copies().empty());
}

TEST_F(RecoveryTest, CopyIsTheSavedDiagramAndLeavesItsStateAlone) {
  // Enough blocks that the paged store swaps while the copy is written.
  WriteFile(drive_ / "WINDOWS/WIN.INI",
            "[windows]\r\ndevice=PDF,PDF,FILE:\r\n[Zozadi]\r\nCacheSize=20\r\n");
  StopEditorForTests();
  ResetLibraryStates();
  bool second = false;
  ASSERT_TRUE(StartEditor("", &second, true, 1024, 768));
  ASSERT_TRUE(Run());
  ASSERT_TRUE(Choose("New"));
  SaveAs("PLAN.DSD");
  BlockNum stub = PageStub(currentPage, NODE_STUB);
  for (int i = 0; i < 300; ++i) {
    BlockNum node = NewBlock(stub, POS_LAST);
    SetBlockField(node, SEL_KIND, KIND_NODE);
    SetBlockField(node, SEL_SHAPE, SHAPE_BOX);
    SetBlockField(node, SEL_WIDTH, CoordFromInt(10 + i % 50));
  }
  SetDiagramChanged(true);
  UpdateMenus();
  const std::string closeItem = CloseItem();

  ASSERT_TRUE(WriteRecoveryCopy());
  EXPECT_TRUE(DiagramChanged);
  EXPECT_EQ(SpecName(DiagramFile), "C:\\PLAN.DSD");
  EXPECT_EQ(CloseItem(), closeItem);
  const std::string copy = ReadHostFile(RecoveryCopyPath());
  ASSERT_FALSE(copy.empty());

  // Save writes the very same bytes, and its success removes the copy.
  ASSERT_TRUE(Choose("Save"));
  EXPECT_FALSE(DiagramChanged);
  EXPECT_EQ(ReadHostFile(Host("PLAN.DSD")), copy);
  EXPECT_TRUE(Copies().empty());
  EXPECT_EQ(RecoveryCopyPath(), "");
}

// What becomes of the copy when a command runs on the changed diagram.
TEST_F(RecoveryTest, CommandsThatSaveOrGiveUpTheChangesRemoveTheCopy) {
  struct Case {
    const char* item;
    int16_t answer;  // the button of the question (0: no question)
    bool removed;
  };
  const Case cases[] = {
      {"New", 3, true},      {"New", 2, false},   {"Close", 3, true},
      {"Close", 2, false},   {"Revert", 1, true}, {"Revert", 2, false},
      {"Open...", 3, false}, {"Exit", 2, false},  {"Exit", 3, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " answered " + std::to_string(c.answer));
    SetDiagramChanged(false);
    ASSERT_TRUE(Choose("New"));
    SetDiagramChanged(true);
    UpdateMenus();
    SaveAs("R" + std::to_string(++n) + ".DSD");
    SetDiagramChanged(true);
    UpdateMenus();
    ASSERT_TRUE(WriteRecoveryCopy());
    ASSERT_EQ(Copies().size(), 1u);
    AnswerButton(static_cast<uint16_t>(c.answer));
    if (std::string(c.item) == "Open...") AnswerButton(2);  // the open dialog, cancelled
    if (std::string(c.item) == "Close") {
      ASSERT_TRUE(ChooseClose());
    } else {
      Choose(c.item);  // Exit ends the loop
    }
    EXPECT_EQ(Copies().empty(), c.removed);
    ClearDialogScripts();
    if (std::string(c.item) == "Exit" && c.removed) break;  // the editor has gone
    DiscardRecoveryCopy();
  }
}

// --- Killed and started again --------------------------------------------------------

// Another editor process (tests/files/recovery_child.cpp) on its own drive map with
// this test's TMP and state folder.
class Child {
 public:
  Child(const std::string& drive, const std::string& tmp, const std::string& state) {
    std::filesystem::create_directories(drive + "/WINDOWS");
    WriteFile(drive + "/WINDOWS/WIN.INI", "[windows]\r\ndevice=PDF,PDF,FILE:\r\n");
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      std::string v = *e;
      if (!v.starts_with("ZOZADI_DRIVES=") && !v.starts_with("TMP=") &&
          !v.starts_with("XDG_STATE_HOME=") && !v.starts_with("ZOZADI_WINDIR="))
        env.push_back(v);
    }
    env.push_back("ZOZADI_DRIVES=C=" + drive);
    env.push_back("TMP=" + tmp);
    env.push_back("XDG_STATE_HOME=" + state);
    env.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    for (std::string& v : env)
      envp.push_back(v.data());
    envp.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      close(out[0]);
      char* argv[] = {const_cast<char*>(RECOVERY_CHILD), nullptr};
      execve(RECOVERY_CHILD, argv, envp.data());
      _exit(127);
    }
    close(out[1]);
    out_ = out[0];
  }
  ~Child() {
    Kill();
    if (out_ >= 0) close(out_);
  }
  // Waits until the child has changed its diagram.
  bool Changed() {
    std::string seen;
    char c;
    while (pid_ > 0 && read(out_, &c, 1) == 1) {
      seen += c;
      if (seen.ends_with("changed\n")) return true;
    }
    return false;
  }
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

bool WaitFor(const std::function<bool()>& condition) {
  for (int i = 0; i < 600; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// The editor of the test starts only once the other editors have run.
class RestartTest : public CommandsTest {
 protected:
  void SetUp() override {}
  // Starts the editor of the test, its questions answered with `buttons` in turn;
  // the questions are kept.
  void StartAnswering(const std::vector<const char*>& buttons) {
    for (const char* b : buttons)
      AnswerNextMessageBox(b);
    ShellTest::SetUp();
    started_ = true;
    for (const HostMessageBox& box : HostMessageBoxes())
      if (box.caption == "Zozadi") questions_.push_back(box.text);
    SetDialogCurrentDirectory("C:\\");
    FailFileWritesAfter(-1);
    ClearHostMessageBoxes();
  }
  void TearDown() override {
    if (started_) CommandsTest::TearDown();
  }

  std::string Folder() const { return stateDir_ / "zozadi/recovery"; }
  std::vector<std::string> Copies() const {
    return Exists(Folder()) ? Names(Folder()) : std::vector<std::string>{};
  }
  std::vector<std::string> PagingFiles() const {
    std::vector<std::string> names;
    for (const std::string& n : Names(tmpDir_.path()))
      if (n.starts_with("~SEB") || n.starts_with("~HAN") || n.starts_with("~TAB"))
        names.push_back(n);
    return names;
  }
  static std::vector<std::string> Minus(std::vector<std::string> a,
                                        const std::vector<std::string>& b) {
    std::erase_if(
        a, [&](const std::string& x) { return std::find(b.begin(), b.end(), x) != b.end(); });
    return a;
  }

  // A killed editor that left a copy and its paging files, and a running one
  // with its own; their paging files are given back.
  void KilledAndRunning(std::vector<std::string>* killedFiles,
                        std::vector<std::string>* runningFiles) {
    // The running editor first: one started after the kill would ask about the
    // killed one's copy itself.
    running_ = std::make_unique<Child>(others_ / "running", tmpDir_.path(), stateDir_.path());
    ASSERT_TRUE(running_->Changed());
    ASSERT_TRUE(WaitFor([&] { return Copies().size() == 1; })) << "no copy was written";
    *runningFiles = PagingFiles();
    ASSERT_EQ(runningFiles->size(), 3u);
    runningCopy_ = Copies()[0];

    killed_ = std::make_unique<Child>(others_ / "killed", tmpDir_.path(), stateDir_.path());
    ASSERT_TRUE(killed_->Changed());
    ASSERT_TRUE(WaitFor([&] { return Copies().size() == 2; })) << "no second copy";
    *killedFiles = Minus(PagingFiles(), *runningFiles);
    ASSERT_EQ(killedFiles->size(), 3u);
    killed_->Kill();
  }

  TempDir tmpDir_;
  TempDir stateDir_;
  TempDir others_;
  ScopedEnv tmpEnv_{"TMP", tmpDir_.path()};
  ScopedEnv stateEnv_{"XDG_STATE_HOME", stateDir_.path()};
  std::unique_ptr<Child> killed_;
  std::unique_ptr<Child> running_;
  std::string runningCopy_;
  std::vector<std::string> questions_;
  bool started_ = false;
};

TEST_F(RestartTest, YesOpensTheKilledEditorsDiagramAndLeavesTheRunningOnesFiles) {
  std::vector<std::string> killedFiles, runningFiles;
  ASSERT_NO_FATAL_FAILURE(KilledAndRunning(&killedFiles, &runningFiles));
  StartAnswering({"Yes"});

  // One question, about the killed editor's copy only.
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_TRUE(questions_[0].starts_with(
      "A diagram was not saved when the editor last stopped: (untitled), changed "))
      << questions_[0];
  EXPECT_TRUE(questions_[0].ends_with(". Open the recovered copy?")) << questions_[0];
  // The changed diagram, shown, without a name.
  EXPECT_EQ(PageCount(), 2);
  EXPECT_TRUE(DiagramChanged);
  EXPECT_FALSE(DiagramHasFileName());
  EXPECT_NE(TopWindow(), nullptr);
  // The killed editor's paging files went; the running editor keeps its own and its
  // copy.
  std::vector<std::string> now = PagingFiles();
  for (const std::string& f : killedFiles)
    EXPECT_EQ(std::count(now.begin(), now.end(), f), 0) << f;
  for (const std::string& f : runningFiles)
    EXPECT_EQ(std::count(now.begin(), now.end(), f), 1) << f;
  const std::vector<std::string> copies = Copies();
  EXPECT_EQ(std::count(copies.begin(), copies.end(), runningCopy_), 1);

  // Save asks for a name.
  std::vector<std::string> captions;
  AnswerButton(2, &captions);
  ASSERT_TRUE(Choose("Save"));
  EXPECT_EQ(captions, std::vector<std::string>{"Save File"});
  EXPECT_TRUE(DiagramChanged);
}

TEST_F(RestartTest, NoDeletesTheCopyAndCancelKeepsIt) {
  std::vector<std::string> killedFiles, runningFiles;
  ASSERT_NO_FATAL_FAILURE(KilledAndRunning(&killedFiles, &runningFiles));
  running_->Kill();  // its copy is now a stopped editor's too: two questions
  std::vector<std::string> killedCopy = Minus(Copies(), {runningCopy_});
  StartAnswering({"No", "Cancel"});
  ASSERT_EQ(questions_.size(), 2u);
  EXPECT_EQ(PageCount(), 0);
  // The first (older, the running editor's) copy was deleted, the second kept for
  // the next start.
  EXPECT_EQ(Copies(), killedCopy);
  // Both stopped editors' paging files went (this one keeps its blocks in memory).
  EXPECT_EQ(PagingFiles(), std::vector<std::string>{});
}

}  // namespace
