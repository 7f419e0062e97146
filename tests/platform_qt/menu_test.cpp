// The frame's menu bar, accelerators and message boxes on the offscreen platform:
// what Qt shows, commands reaching the frame only through the queue, and greyed
// items and popups doing nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/testing.h"
#include "platform/window.h"

namespace {

// One message as the frame's procedure saw it. The shift flag is sampled inside the procedure, so
// it shows what a command handler would read at that moment, not what held when the key was
// injected.
struct Got {
  uint16_t message;
  uint16_t wParam;
  int32_t lParam;
  bool shift;
};
// The procedure has no access to the fixture, so the record is shared by the whole process and
// must be cleared before each test and between the stages of one.
std::vector<Got>& Log() {
  static std::vector<Got> log;
  return log;
}

// Keys and other messages go unrecorded, so a test that checks the size of the whole log counts
// just these three kinds. Everything is still passed on to the default handling.
int32_t FrameProc(WindowHandle window, uint16_t message, uint16_t wParam, int32_t lParam) {
  if (message == MSG_COMMAND || message == MSG_PAINT || message == MSG_USER) {
    Log().push_back({message, wParam, lParam, (GetKeyState(KEY_SHIFT) & KEY_STATE_DOWN) != 0});
  }
  return DefWindowProc(window, message, wParam, lParam);
}

// A flat list: the entries after a popup belong to it up to the one with MENU_END, and MENU_END on
// a popup entry closes the bar itself. So "&Align" is the bar's last popup while "&Horizontal"
// ends the list inside it. Separators count as positions, which puts "&Close " at position 2 of
// popup 0.
const MenuItemTemplate kMenu[] = {
    {MENU_POPUP, 0, "&File"},
    {0, 101, "&New"},
    {MENU_SEPARATOR, 0, nullptr},
    {0, 103, "&Close "},
    {MENU_END, 104, "E&xit"},
    {MENU_POPUP, 0, "&Edit"},
    {0, 201, "&Undo\tAlt+Bksp"},
    {0, 202, "&Cut\tShift+Del"},
    {MENU_GRAYED, 203, "C&lear\tDel"},
    {MENU_END, 204, "&Select All\tF11"},
    {MENU_POPUP | MENU_GRAYED | MENU_END, 0, "&Align"},
    {MENU_END, 301, "&Horizontal\tF5"},
};

// Commands 203 and 301 start out unavailable, one greyed itself and the other under a greyed
// popup. Delete appears twice and is told apart by its modifier alone.
const AcceleratorEntry kAccels[] = {
    {KEY_BACKSPACE, ACCEL_ALT, 201},
    {KEY_DELETE, ACCEL_SHIFT, 202},
    {KEY_DELETE, 0, 203},
    {KEY_F11, 0, 204},
    {KEY_F5, 0, 301},
};

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowSystem();
    Log().clear();
    ClearHostMessageBoxes();
    frame = StartTestFrame(FrameProc, 400, 300);
    ASSERT_NE(frame, 0);
    // The menu is installed once the frame exists. What starting and attaching it causes is then
    // run and cleared from the log, so each test begins with an empty record.
    ASSERT_TRUE(SetFrameMenu(kMenu));
    RunUntilIdle();
    Log().clear();
  }
  void TearDown() override { StopTestFrame(); }

  // Builds a fresh copy on each call, so the result stays usable after the log is cleared.
  std::vector<Got> Commands() const {
    std::vector<Got> out;
    for (const Got& g : Log()) {
      if (g.message == MSG_COMMAND) out.push_back(g);
    }
    return out;
  }
  // The main loop: accelerators first, then characters and dispatching. Gives the
  // number of messages the accelerators took.
  int RunMainLoop() {
    int taken = 0;
    QueuedMessage m;
    while (PeekMessage(&m, 0, 0, 0, PEEK_REMOVE)) {
      // A message taken here must skip translation and dispatch, or the same key would also reach
      // the frame as ordinary input.
      if (TranslateAccelerator(frame, kAccels, std::size(kAccels), m)) {
        ++taken;
        continue;
      }
      if (m.message == MSG_KEY_DOWN || m.message == MSG_SYS_KEY_DOWN) TranslateKeyMessage(m);
      DispatchMessage(m);
    }
    return taken;
  }
  // Only queues input: the modifier's release is already waiting before RunMainLoop reads the key.
  // The shift check on Shift+Delete therefore needs the key state to follow the messages as they
  // are taken, not the latest injection.
  void Press(uint8_t key, uint8_t modifier = 0) {
    if (modifier) InjectKey(modifier, 0, true, nullptr);
    InjectKey(key, 0, true, nullptr);
    InjectKey(key, 0, false, nullptr);
    if (modifier) InjectKey(modifier, 0, false, nullptr);
  }

  WindowHandle frame = 0;
};

TEST_F(MenuTest, BarHasPopupsAndItemsAtTheirPositionsWithoutHostShortcuts) {
  ASSERT_EQ(MenuItemCount(MENU_BAR), 3);
  EXPECT_EQ(GetMenuItemState(MENU_BAR, 0).text, "&File");
  EXPECT_TRUE(GetMenuItemState(MENU_BAR, 1).popup);
  EXPECT_FALSE(GetMenuItemState(MENU_BAR, 2).enabled);
  ASSERT_EQ(MenuItemCount(0), 4);
  EXPECT_TRUE(GetMenuItemState(0, 1).separator);  // occupies its position
  EXPECT_EQ(GetMenuItemState(0, 2).command, 103);
  EXPECT_EQ(GetMenuItemState(0, 2).text, "&Close ");
  EXPECT_EQ(GetMenuItemState(0, 3).text, "E&xit");
  ASSERT_EQ(MenuItemCount(1), 4);
  // The text after the tab stays part of the label but must not become a shortcut of the host's,
  // as the program's own accelerator table handles those keys.
  for (uint16_t p = 0; p < 4; ++p)
    EXPECT_FALSE(GetMenuItemState(1, p).hostShortcut) << p;
  EXPECT_EQ(GetMenuItemState(1, 0).text, "&Undo\tAlt+Bksp");
  EXPECT_FALSE(GetMenuItemState(1, 2).enabled);
  EXPECT_TRUE(GetMenuItemState(1, 3).enabled);
  EXPECT_FALSE(GetMenuItemState(1, 4).exists);
  // The bar's popups are 0 to 2, so 3 names none and gives -1, which differs from an empty popup's
  // 0.
  EXPECT_EQ(MenuItemCount(3), -1);
}

TEST_F(MenuTest, ChoosingPostsTheCommandAndGreyedItemsAndPopupsDoNothing) {
  // Items are chosen by their label without the ampersand and the tab part; the trailing space of
  // "&Close " still counts.
  ASSERT_TRUE(ChooseMenuItem(0, "Close "));
  EXPECT_TRUE(Log().empty());  // posted, not run inside Qt's handler
  ASSERT_TRUE(ChooseMenuItem(1, "Select All"));
  RunUntilIdle();
  ASSERT_EQ(Commands().size(), 2u);
  EXPECT_EQ(Commands()[0].wParam, 103);
  EXPECT_EQ(Commands()[0].lParam, 0);
  EXPECT_EQ(Commands()[1].wParam, 204);

  Log().clear();
  // The return value is left unchecked here; what matters is that no command arrives.
  ChooseMenuItem(1, "Clear");                     // greyed item
  EXPECT_FALSE(ChooseMenuItem(2, "Horizontal"));  // greyed popup does not open
  RunUntilIdle();
  EXPECT_TRUE(Commands().empty());
}

TEST_F(MenuTest, AltWithAPopupsMnemonicOpensItOtherAltKeysReachTheProgram) {
  constexpr int kQtAlt = 0x01000023, kQtE = 'E', kQtQ = 'Q';
  TestHostKey(kQtAlt, HOST_ALT, 0, nullptr, true);
  TestHostKey(kQtQ, HOST_ALT, 0, "q", true);  // no popup has it
  TestHostKey(kQtQ, HOST_ALT, 0, "q", false);
  TestHostKey(kQtE, HOST_ALT, 0, "e", true);
  EXPECT_TRUE(IsMenuPopupOpen(1));
  TestHostKey(kQtE, HOST_ALT, 0, "e", false);
  TestHostKey(kQtAlt, 0, 0, nullptr, false);
  QueuedMessage m;
  std::vector<uint16_t> sysKeys;
  while (PeekMessage(&m, 0, 0, 0, PEEK_REMOVE)) {
    if (m.message == MSG_SYS_KEY_DOWN) sysKeys.push_back(m.wParam);
  }
  // E is missing because it opened the Edit popup. Q is the mnemonic of none of File, Edit and
  // Align, so it comes through as a system key after Alt itself.
  EXPECT_EQ(sysKeys, (std::vector<uint16_t>{KEY_ALT, 'Q'}));
}

TEST_F(MenuTest, EnablingByPositionCommandAndBarAndChangingText) {
  // The result is the previous state: 1 for enabled, 0 for greyed, -1 when no such item exists.
  EXPECT_EQ(EnableMenuItem(1, 2, MENU_BY_POSITION, true), 0);  // was greyed
  EXPECT_TRUE(GetMenuItemState(1, 2).enabled);
  EXPECT_EQ(EnableMenuItem(0, 101, MENU_BY_COMMAND, false), 1);
  EXPECT_FALSE(GetMenuItemState(0, 0).enabled);
  EXPECT_EQ(EnableMenuItem(0, 999, MENU_BY_COMMAND, false), -1);
  EXPECT_EQ(EnableMenuItem(0, 9, MENU_BY_POSITION, false), -1);

  EXPECT_TRUE(IsMenuCommandGrayed(301));  // its popup is greyed
  EXPECT_EQ(EnableMenuItem(MENU_BAR, 2, MENU_BY_POSITION, true), 0);
  EXPECT_FALSE(IsMenuCommandGrayed(301));
  EXPECT_EQ(EnableMenuItem(MENU_BAR, 1, MENU_BY_POSITION, false), 1);
  EXPECT_TRUE(IsMenuCommandGrayed(204));
  EXPECT_TRUE(GetMenuItemState(1, 3).enabled);  // the item keeps its own state
  // An unknown command also answers false, so false does not prove that the item exists.
  EXPECT_FALSE(IsMenuCommandGrayed(999));

  // Text goes in as Windows-1252 and is read back as UTF-8, so the single byte C9 must come out as
  // a two-byte character. The command number stays 103, and the item is then chosen by its new
  // label.
  ASSERT_TRUE(SetMenuItemText(103, "&Close CAF\xC9.VZ"));  // Windows-1252 E acute
  EXPECT_EQ(GetMenuItemState(0, 2).text, "&Close CAF\u00C9.VZ");
  EXPECT_FALSE(SetMenuItemText(999, "x"));
  ASSERT_TRUE(ChooseMenuItem(0, "Close CAF\u00C9.VZ"));
  RunUntilIdle();
  ASSERT_EQ(Commands().size(), 1u);
  EXPECT_EQ(Commands()[0].wParam, 103);
}

TEST_F(MenuTest, AcceleratorsMatchKeyAndModifiersExactly) {
  struct Case {
    uint8_t key;
    uint8_t modifier;
    int command;  // 0: none
  } cases[] = {
      {KEY_F11, 0, 204},       {KEY_DELETE, KEY_SHIFT, 202}, {KEY_BACKSPACE, KEY_ALT, 201},
      {KEY_F11, KEY_SHIFT, 0}, {KEY_DELETE, KEY_CONTROL, 0}, {KEY_BACKSPACE, 0, 0},
  };
  // Shift+F11 must not fire the plain F11 entry, and plain Backspace must not fire the Alt entry:
  // a missing or an extra modifier both rule out a match.
  for (const Case& c : cases) {
    Log().clear();
    Press(c.key, c.modifier);
    int taken = RunMainLoop();
    std::vector<Got> got = Commands();
    if (c.command == 0) {
      EXPECT_EQ(taken, 0) << int(c.key);
      EXPECT_TRUE(got.empty()) << int(c.key);
      continue;
    }
    EXPECT_EQ(taken, 1) << int(c.key);
    ASSERT_EQ(got.size(), 1u) << int(c.key);
    EXPECT_EQ(got[0].wParam, c.command);
    // A command chosen from the menu carries 0 here, so the frame can tell the two sources apart.
    EXPECT_EQ(got[0].lParam, MakeLong(0, 1));
    // The command reads the modifiers as they are while it runs.
    EXPECT_EQ(got[0].shift, c.modifier == KEY_SHIFT);
  }
}

TEST_F(MenuTest, AcceleratorsOfGreyedItemsOrPopupsAreSwallowed) {
  Press(KEY_DELETE);  // 203 is greyed
  Press(KEY_F5);      // 301's popup is greyed
  // Both keys count as taken although no command is sent; otherwise Delete would go on to the
  // frame as a plain key.
  EXPECT_EQ(RunMainLoop(), 2);
  EXPECT_TRUE(Commands().empty());
  EnableMenuItem(MENU_BAR, 2, MENU_BY_POSITION, true);
  Press(KEY_F5);
  EXPECT_EQ(RunMainLoop(), 1);
  ASSERT_EQ(Commands().size(), 1u);
  EXPECT_EQ(Commands()[0].wParam, 301);
}

TEST_F(MenuTest, MessageBoxShowsWhatItWasGivenAndAnswersTheButtonClicked) {
  struct Case {
    uint16_t style;
    const char* click;
    int16_t answer;
    int icon;
    std::vector<std::string> buttons;
    const char* defaultButton;
  } cases[] = {
      {BOX_OK | BOX_ICONWARNING, "OK", ANSWER_OK, BOX_ICONWARNING, {"OK"}, "OK"},
      {BOX_YESNO | BOX_ICONQUESTION, "Yes", ANSWER_YES, BOX_ICONQUESTION, {"Yes", "No"}, "Yes"},
      {BOX_YESNO | BOX_DEFBUTTON2, "No", ANSWER_NO, 0, {"Yes", "No"}, "No"},
      {BOX_YESNOCANCEL | BOX_DEFBUTTON3,
       "Cancel",
       ANSWER_CANCEL,
       0,
       {"Yes", "No", "Cancel"},
       "Cancel"},
  };
  for (const Case& c : cases) {
    ClearHostMessageBoxes();
    // The answer must be arranged before the call, since ShowMessageBox returns only once the box
    // has been answered.
    AnswerNextMessageBox(c.click);
    EXPECT_EQ(ShowMessageBox("Replace CAF\xC9?\nReally.", "Confirm", c.style), c.answer);
    ASSERT_EQ(HostMessageBoxes().size(), 1u);
    const HostMessageBox& b = HostMessageBoxes()[0];
    EXPECT_EQ(b.caption, "Confirm");
    EXPECT_EQ(b.text, "Replace CAF\u00C9?\nReally.");
    EXPECT_EQ(b.icon, c.icon);
    EXPECT_EQ(b.buttons, c.buttons);
    EXPECT_EQ(b.defaultButton, c.defaultButton);
  }
  // Keys reach the program again once the box is gone, without a click first.
  EXPECT_TRUE(FrameHasKeyboardFocus());
  // Nobody can see a box offscreen: without an answer its default button answers.
  EXPECT_EQ(ShowMessageBox("Sure?", "Confirm", BOX_YESNO | BOX_DEFBUTTON2), ANSWER_NO);
  EXPECT_TRUE(ShownMessageBoxes().empty());  // the recording service stood aside
}

// A box waits for its answer without taking processor time: the wait blocks until
// the host has input, as a user who reads the box takes seconds to answer.
TEST_F(MenuTest, OpenMessageBoxTakesNoProcessorTimeWhileItWaits) {
  // Counts the processor time of all the process's threads, so work done by a helper thread would
  // show as well.
  auto cpuSeconds = [] {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
  };
  auto wallSeconds = [] {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
  };
  AnswerNextMessageBoxAfter("OK", 2000);
  double cpu = cpuSeconds(), wall = wallSeconds();
  EXPECT_EQ(ShowMessageBox("Waiting.", "Idle", BOX_OK), ANSWER_OK);
  cpu = cpuSeconds() - cpu;
  wall = wallSeconds() - wall;
  EXPECT_GE(wall, 2.0);
  // With a wait of 2 s the limit is 0.04 s, which a loop that polls without sleeping would far
  // exceed.
  EXPECT_LT(cpu, 0.02 * wall) << cpu << " s of processor time in " << wall << " s";
}

// The user message is posted before the window is invalidated, yet the paint must be handled
// first, while the box is open. Handling the posted message there would let the program's own work
// run in the middle of the ShowMessageBox call.
TEST_F(MenuTest, MessageBoxRepaintsWindowsBehindItAndKeepsOtherMessagesQueued) {
  PostMessage(frame, MSG_USER, 7, 0);
  InvalidateRect(frame, nullptr, true);
  AnswerNextMessageBox("OK");
  ShowMessageBox("Alert text", "Alert", BOX_ICONWARNING);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].message, MSG_PAINT);
  RunUntilIdle();
  ASSERT_EQ(Log().size(), 2u);
  EXPECT_EQ(Log()[1].message, MSG_USER);
}

}  // namespace
