// Window records and the frame's procedure: the active page window's framed title,
// accelerators reaching commands only while their menu is usable, the session
// manager's shutdown question, and the low-memory warning.
#include <string>
#include <utility>
#include <vector>

#include "platform/keyboard.h"
#include "platform/menu.h"
#include "resources/commands.h"
#include "tests/shell/shell_fixture.h"

namespace {

using WindowsTest = ShellTest;

constexpr int kQtF6 = 0x01000035;
constexpr int kQtDelete = 0x01000007;

// The log lives in a function-local static because the observer is a plain function with no object
// of its own. It outlives each test, so whoever installs the observer has to empty it first.
std::vector<std::pair<int16_t, bool>>& Commands() {
  static std::vector<std::pair<int16_t, bool>> commands;
  return commands;
}

// Each command routed, with whether Control was held when it ran.
void RecordCommand(int16_t command, int16_t) {
  Commands().push_back({command, (GetKeyState(KEY_CONTROL) & KEY_STATE_DOWN) != 0});
}

// Declare one before the first key or request of a test. Construction empties the log and installs
// the observer, and destruction removes the observer but leaves the entries.
struct CommandLog {
  CommandLog() {
    Commands().clear();
    commandObserver = RecordCommand;
  }
  ~CommandLog() { commandObserver = nullptr; }
};

// Delivers the press and its release. The tests call Run() before they read the log, since that is
// where the keys turn into commands.
void PressKey(int qtKey, uint32_t modifiers) {
  TestHostKey(qtKey, modifiers, 0, nullptr, true);
  TestHostKey(qtKey, modifiers, 0, nullptr, false);
}

TEST_F(WindowsTest, OnlyTheActivePageWindowHasAFramedTitle) {
  WindowRecord* one = OpenPageWindow(0, NewPage(1), "First");
  EXPECT_EQ(Title(one->window),
            "\xAB"
            "First"
            "\xBB");
  WindowRecord* two = OpenPageWindow(1, NewPage(2), "Second", 200, 100);
  EXPECT_EQ(Title(one->window), "First");
  EXPECT_EQ(Title(two->window),
            "\xAB"
            "Second"
            "\xBB");
  // Raising has to move the marks back without a new window being opened, and put the record at
  // the head of WindowList.
  RaiseWindowRecord(one);
  EXPECT_EQ(Title(one->window),
            "\xAB"
            "First"
            "\xBB");
  EXPECT_EQ(Title(two->window), "Second");
  EXPECT_EQ(WindowList, one);
  EXPECT_EQ(TopWindow(), one);
}

TEST_F(WindowsTest, ALongTitleStaysBoundedWhenFramed) {
  WindowRecord* one = OpenPageWindow(0, NewPage(1), std::string(60, 'x').c_str());
  std::string title = Title(one->window);
  // Two marks and 39 characters of the sixty make 41.
  EXPECT_EQ(title.size(), 41u);
  EXPECT_EQ(title.front(), '\xAB');
  EXPECT_EQ(title.back(), '\xBB');
}

TEST_F(WindowsTest, AcceleratorsRunCommandsOnlyWhileTheirMenuIsUsable) {
  CommandLog log;
  PressKey(kQtDelete, 0);  // Edit is greyed without a page
  ASSERT_TRUE(Run());
  EXPECT_TRUE(Commands().empty());

  OpenPageWindow(0, NewPage(), "Page");
  UpdateMenus();
  PressKey(kQtF6, 0);
  ASSERT_TRUE(Run());
  // Control goes down as a key of its own around F6, so that GetKeyState reports it while the
  // command runs.
  TestHostKey(HOST_KEY_CONTROL, HOST_CONTROL, 0, nullptr, true);
  PressKey(kQtF6, HOST_CONTROL);
  TestHostKey(HOST_KEY_CONTROL, 0, 0, nullptr, false);
  ASSERT_TRUE(Run());
  // F6 gives TOOL_BOX with and without Control, so the recorded flag is what tells the two runs
  // apart.
  std::vector<std::pair<int16_t, bool>> expected = {{TOOL_BOX, false}, {TOOL_BOX, true}};
  EXPECT_EQ(Commands(), expected);
}

TEST_F(WindowsTest, ShutdownWithAChangedUnsavedDiagramAsksAndRunsSaveAs) {
  CommandLog log;
  OpenPageWindow(0, NewPage(), "Page");
  SetDiagramChanged(true);
  // The answer is queued first because the box opens and closes inside the session request.
  AnswerNextMessageBox("Yes");
  TestSessionAnswer answer = TestSessionRequest();
  EXPECT_TRUE(answer.delivered);
  ASSERT_EQ(HostMessageBoxes().size(), 1u);
  EXPECT_EQ(HostMessageBoxes()[0].text, "Your diagram has changed, save before exiting Windows?");
  EXPECT_EQ(HostMessageBoxes()[0].caption, "Zozadi");
  ASSERT_EQ(Commands().size(), 1u);
  EXPECT_EQ(Commands()[0].first, CMD_SAVE_AS);
  EXPECT_FALSE(Run());  // the frame was destroyed
}

TEST_F(WindowsTest, ShutdownWithNothingChangedAsksNothing) {
  OpenPageWindow(0, NewPage(), "Page");
  TestSessionRequest();
  EXPECT_TRUE(HostMessageBoxes().empty());
  EXPECT_FALSE(Run());
}

TEST_F(WindowsTest, LowMemoryWarnsOnce) {
  // The message is sent, so the box can be checked on return without a Run().
  SendMessage(frameWindow, MSG_SYSTEM_ERROR, 0, 0);
  ASSERT_EQ(HostMessageBoxes().size(), 1u);
  EXPECT_EQ(HostMessageBoxes()[0].text, "Remaining free memory is dangerously low!");
  // Unlike the shutdown tests, the frame is still there afterwards.
  EXPECT_TRUE(Run());
}

}  // namespace
