// Saving over an existing file: the name keeps its case, the file its mode and
// group, a link stays a link, a read-only file and a dangling link are refused, and
// what a killed save left behind is removed by the next save or open in its folder.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/files/commands_fixture.h"

namespace {

namespace fs = std::filesystem;

struct stat Stat(const std::string& path) {
  struct stat st = {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st;
}

class ReplaceTest : public CommandsTest {
 protected:
  // Save As onto an existing name, answering "Replace existing file ?" with Yes.
  // A failed save brings the dialog back; it is cancelled then.
  void ReplaceThroughSaveAs(const std::string& typed) {
    AnswerNextMessageBox("Yes");
    AnswerSaveDialog(typed);
    AnswerButton(2);
    ASSERT_TRUE(Choose("Save As..."));
  }
};

// The confirmed name is upper-case, the file on disk is not: the save writes the
// existing file, and a failed save leaves it as it was, under its own name.
class CaseTest : public ReplaceTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CaseTest, SavingOverALowerCaseFileKeepsItsName) {
  const bool fails = GetParam();
  WriteFile(Host("diag.dsd"), "old bytes");
  MakeChangedDiagram();
  if (fails) FailFileWritesAfter(100);
  ReplaceThroughSaveAs("DIAG");
  FailFileWritesAfter(-1);

  EXPECT_EQ(Names(drive_.path()), (std::vector<std::string>{"WINDOWS", "diag.dsd"}));
  const std::string now = ReadHostFile(Host("diag.dsd"));
  if (fails) {
    EXPECT_EQ(now, "old bytes");
    EXPECT_EQ(Alerts(), (std::vector<std::string>{"Disk full"}));
    EXPECT_TRUE(DiagramChanged);
  } else {
    EXPECT_GT(now.size(), 100u);
    EXPECT_TRUE(Alerts().empty());
    EXPECT_FALSE(DiagramChanged);
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, CaseTest, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "FailedWrite" : "Saved");
});

// Permission bits and group of the file replaced, the usual mode of a new file, and a
// read-only file refused.
struct ModeCase {
  const char* name;
  int oldMode;  // -1: no file yet
  gid_t group;  // 0: the test's own
  mode_t mask;  // the process's umask during the save
  int newMode;  // -1: refused, the old file unchanged
};

void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << c.name;
}

class ModeTest : public ReplaceTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeTest, SavedFileKeepsTheOldFilesModeAndGroup) {
  const ModeCase c = GetParam();
  const std::string path = Host("MODE.DSD");
  if (c.oldMode >= 0) {
    WriteFile(path, "old bytes");
    ASSERT_EQ(chmod(path.c_str(), static_cast<mode_t>(c.oldMode)), 0);
    if (c.group) {
      ASSERT_EQ(chown(path.c_str(), static_cast<uid_t>(-1), c.group), 0);
    }
  }
  MakeChangedDiagram();
  const mode_t kept = umask(c.mask);
  if (c.oldMode >= 0) {
    ReplaceThroughSaveAs("MODE");
  } else {
    SaveAs("MODE");
  }
  umask(kept);

  const struct stat st = Stat(path);
  if (c.newMode < 0) {
    EXPECT_EQ(Alerts(), (std::vector<std::string>{"No write permission"}));
    EXPECT_EQ(ReadHostFile(path), "old bytes");
    EXPECT_EQ(static_cast<int>(st.st_mode & 07777), c.oldMode);
    EXPECT_TRUE(DiagramChanged);
  } else {
    EXPECT_TRUE(Alerts().empty());
    EXPECT_GT(st.st_size, 100);
    EXPECT_EQ(static_cast<int>(st.st_mode & 07777), c.newMode);
    if (c.group) {
      EXPECT_EQ(st.st_gid, c.group);
    }
  }
  EXPECT_EQ(Names(drive_.path()), (std::vector<std::string>{"MODE.DSD", "WINDOWS"}));
}

const ModeCase kModeCases[] = {
    {"OwnerOnly", 0600, 0, 022, 0600},
    {"GroupReadable", 0640, 4321, 077, 0640},
    {"NewFile", -1, 0, 002, 0664},
    {"ReadOnly", 0444, 0, 022, -1},
};

INSTANTIATE_TEST_SUITE_P(Commands, ModeTest, ::testing::ValuesIn(kModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplaceTest, SavingOverALinkWritesItsTargetAndKeepsTheLink) {
  WriteFile(Host("REAL/target.dsd"), "old bytes");
  fs::create_symlink("REAL/target.dsd", Host("LINK.DSD"));
  MakeChangedDiagram();
  ReplaceThroughSaveAs("LINK");

  EXPECT_TRUE(Alerts().empty());
  EXPECT_TRUE(fs::is_symlink(Host("LINK.DSD")));
  EXPECT_EQ(fs::read_symlink(Host("LINK.DSD")), "REAL/target.dsd");
  EXPECT_GT(ReadHostFile(Host("REAL/target.dsd")).size(), 100u);
  EXPECT_EQ(Names(drive_.path()), (std::vector<std::string>{"LINK.DSD", "REAL", "WINDOWS"}));
  EXPECT_EQ(Names(Host("REAL")), (std::vector<std::string>{"target.dsd"}));
}

TEST_F(ReplaceTest, ADanglingLinkIsNotFollowed) {
  fs::create_symlink("missing.dsd", Host("LINK.DSD"));
  MakeChangedDiagram();
  std::vector<std::string> captions;
  AnswerSaveDialog("LINK", &captions);
  AnswerButton(2, &captions);
  ASSERT_TRUE(Choose("Save As..."));

  EXPECT_EQ(Alerts(), (std::vector<std::string>{"Create failure"}));
  EXPECT_EQ(captions, (std::vector<std::string>{"Save File", "Save File"}));
  EXPECT_TRUE(fs::is_symlink(Host("LINK.DSD")));
  EXPECT_EQ(Names(drive_.path()), (std::vector<std::string>{"LINK.DSD", "WINDOWS"}));
  EXPECT_TRUE(DiagramChanged);
}

// What a killed save leaves (its new file and its backup) is removed by the next
// save into that folder and the next open from it, unless a running editor still
// holds it; files of other names and kinds stay.
class LeftoverTest : public ReplaceTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LeftoverTest, NextSaveOrOpenInTheFolderRemovesWhatNobodyHolds) {
  const bool byOpen = GetParam();
  MakeChangedDiagram();
  const std::string folder = Host("SUB");
  fs::create_directory(folder);
  if (byOpen) {
    SaveAs("X");
    fs::copy_file(Host("X.DSD"), folder + "/X.DSD");
  }
  for (const char* name : {"~DES1A2B.NEW", "~DES3C4D.OLD", "~DES5E6F.NEW", "~DES0000.TMP",
                           "~DES12.NEW", "~des7a7a.old", "~DES9999.OLD.DSD"})
    WriteFile(folder + "/" + name, "left");
  fs::create_symlink("~DES3C4D.OLD", folder + "/~DES8888.OLD");
  // A save running elsewhere holds its new file locked.
  int held = open((folder + "/~DES5E6F.NEW").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);

  if (byOpen) {
    AnswerNextDialog({[](DialogHandle) {
      TestTypeDialogText(15, "SUB\\X.DSD");
      TestClickDialogItem(1);
    }});
    ASSERT_TRUE(Choose("Open..."));
  } else {
    SaveAs("SUB\\X");
  }
  close(held);

  EXPECT_TRUE(Alerts().empty());
  EXPECT_EQ(Names(folder),
            (std::vector<std::string>{"X.DSD", "~DES0000.TMP", "~DES12.NEW", "~DES5E6F.NEW",
                                      "~DES8888.OLD", "~DES9999.OLD.DSD", "~des7a7a.old"}));
}

INSTANTIATE_TEST_SUITE_P(Commands, LeftoverTest, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "Open" : "Save");
});

}  // namespace
