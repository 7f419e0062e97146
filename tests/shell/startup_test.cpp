// The editor starting and ending: the frame with its menu bar and status bar, the
// hidden auxiliary windows, the menus with no diagram, the About box, Exit and the
// frame's close box, and a FIFO where WIN.INI should be.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/menu.h"
#include "resources/commands.h"
#include "resources/resources.h"
#include "tests/platform/fifo_watchdog.h"
#include "tests/shell/dialog_layout.h"
#include "tests/shell/shell_fixture.h"

namespace {

using StartupTest = ShellTest;

TEST_F(StartupTest, FrameHasTitleMenuAndHiddenAuxiliaryWindows) {
  EXPECT_EQ(Title(frameWindow), "Trelliform");
  EXPECT_EQ(MenuItemCount(MENU_BAR), 8);
  for (const WindowRecord* r : {&spareRecord, &structureRecord, &pageViewRecord}) {
    ASSERT_NE(r->window, 0);
    EXPECT_FALSE(IsWindowVisible(r->window));
    EXPECT_EQ(WindowImageBytes(r->window), 0);  // no pixels until first used
  }
  // The frame behind them shows only white, which needs no image of its own.
  EXPECT_EQ(WindowImageBytes(frameWindow), 0);
  EXPECT_EQ(GrabFrame().At(500, 400), 0xFFFFFFFFu);
  EXPECT_EQ(Title(spareRecord.window), "PM");
  EXPECT_EQ(Title(pageViewRecord.window), "Page");
  // The first status drawing made the status bar across the top.
  ASSERT_NE(statusRecord.window, 0);
  EXPECT_TRUE(IsWindowVisible(statusRecord.window));
  WinRect status = GetWindowRectInParent(statusRecord.window);
  EXPECT_EQ(status.top, 0);
  EXPECT_EQ(status.bottom, STATUS_HEIGHT);
  EXPECT_EQ(status.right, 1024);
  // An empty diagram: the root and its four stubs, no page.
  EXPECT_EQ(CountChildren(BLOCK_ROOT), 4);
  EXPECT_EQ(FirstChild(RootStub(PAGE_LIST)), 0);
  EXPECT_EQ(currentPage, 0);
}

TEST_F(StartupTest, WithNoDiagramOnlyTheDocumentFreeCommandsCanBeUsed) {
  for (int16_t menu = 1; menu < 8; ++menu) {
    EXPECT_FALSE(GetMenuItemState(MENU_BAR, menu).enabled) << menu;
    EXPECT_FALSE(IsMenuPopupOpen(menu));
  }
  // A greyed popup does not open for the user.
  EXPECT_FALSE(ChooseMenuItem(1, "Undo"));
  const std::vector<int16_t> usable = {CMD_NEW,         CMD_OPEN, CMD_PAGE_SETUP,
                                       CMD_PREFERENCES, CMD_EXIT, CMD_ABOUT};
  int16_t count = MenuItemCount(0);
  for (int16_t i = 0; i < count; ++i) {
    MenuItemState item = GetMenuItemState(0, i);
    if (item.separator) continue;
    bool expected = std::find(usable.begin(), usable.end(), item.command) != usable.end();
    EXPECT_EQ(item.enabled, expected) << item.command;
  }
}

TEST_F(StartupTest, AboutBoxShowsItsFourLines) {
  std::vector<std::string> lines;
  AnswerNextDialog({[&](DialogHandle) {
    for (uint16_t control : {10, 11, 12, 13}) {
      TestDialogItem item;
      ReadTestDialogItem(control, &item);
      lines.push_back(item.text);
    }
    TestClickDialogItem(ABOUT_CLOSE_BUTTON);
  }});
  ASSERT_TRUE(ChooseMenuItem(0, "About Trelliform..."));
  ASSERT_TRUE(Run());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind("Available Memory   : ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[0].back(), 'K');
  EXPECT_EQ(lines[1], "Objects in Diagram : 5");  // the root and its four stubs
  EXPECT_EQ(lines[2], "Objects on Page    : 0");
  EXPECT_EQ(lines[3], "Cache Size         : " + std::to_string(CacheSlotCount()));
}

TEST_F(StartupTest, AboutBoxLinesUpTheColonsOfItsLinesAndCutsNone) {
  // The lines line their colons up with blanks: the box shows them where they fall.
  std::vector<int> colons;
  std::vector<std::string> faults;
  AnswerNextDialog({[&](DialogHandle) {
    for (uint16_t control : {10, 11, 12, 13}) {
      TestDialogItem item;
      ReadTestDialogItem(control, &item);
      colons.push_back(TestDialogTextX(control, static_cast<int>(item.text.find(':'))));
    }
    TestDialogLayout layout;
    if (ReadTestDialogLayout(&layout)) faults = dialog_layout::Faults(layout);
    TestClickDialogItem(ABOUT_CLOSE_BUTTON);
  }});
  ASSERT_TRUE(ChooseMenuItem(0, "About Trelliform..."));
  ASSERT_TRUE(Run());
  ASSERT_EQ(colons.size(), 4u);
  EXPECT_GT(colons[0], 0);
  for (int x : colons)
    EXPECT_EQ(x, colons[0]);
  EXPECT_EQ(faults, std::vector<std::string>{});
}

TEST_F(StartupTest, ExitEndsTheProgram) {
  ASSERT_TRUE(ChooseMenuItem(0, "Exit"));
  EXPECT_FALSE(Run());
  EXPECT_EQ(exitCode_, 0);
}

// A termination signal (the desktop or `kill` ending the editor) closes the frame
// as its close box does.
TEST_F(StartupTest, ATerminationSignalClosesTheFrame) {
  raise(SIGTERM);
  bool running = true;
  for (int i = 0; i < 200 && running; ++i) {
    running = Run();
    if (running) usleep(10000);
  }
  EXPECT_FALSE(running);
  EXPECT_EQ(exitCode_, 0);
}

TEST_F(StartupTest, TheFramesCloseBoxEndsTheProgram) {
  TestCloseFrame();
  EXPECT_FALSE(Run());
  EXPECT_EQ(exitCode_, 0);
}

// A FIFO where WIN.INI should be is read as no WIN.INI, without waiting for a
// writer: the start-up finishes with the defaults and says that no printer is named.
TEST(StartupWinIni, AFifoIsTakenAsNoWinIni) {
  TempDir drive;
  ScopedEnv drives("ZOZADI_DRIVES", "C=" + drive.path());
  ScopedEnv windir("ZOZADI_WINDIR", nullptr);
  std::filesystem::create_directories(drive / "WINDOWS");
  ASSERT_EQ(mkfifo((drive / "WINDOWS/WIN.INI").c_str(), 0600), 0);
  FifoWatchdog watchdog(drive / "WINDOWS/WIN.INI");
  ClearHostMessageBoxes();
  bool second = false;
  ASSERT_TRUE(StartEditor("", &second, true, 800, 600));
  int code = -1;
  EXPECT_TRUE(RunEditorUntilIdle(&code));
  EXPECT_TRUE(startDone);
  EXPECT_FALSE(watchdog.Unblocked()) << "WIN.INI was opened waiting for a writer";
  ASSERT_EQ(HostMessageBoxes().size(), 1u);
  EXPECT_EQ(HostMessageBoxes()[0].text, "No printer specified in WIN.INI");
  StopEditorForTests();
  ClearHostMessageBoxes();
}

}  // namespace

namespace {

// A second editor with the same drive map stops at once and silently; its own
// drive map makes it independent (then it would start, so it is not run here).
TEST_F(StartupTest, ASecondInstanceStopsSilently) {
  std::string command = "QT_QPA_PLATFORM=offscreen timeout 20 " VEZEZE_PROGRAM " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
    output.append(buffer, n);
  int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(output, "");
}

// Start-up with less free memory than `reqmem` asks for: message 149, then the
// frame is destroyed and the program ends.
TEST(StartupMemory, TooLittleMemoryEndsTheProgramWithItsMessage) {
  TempDir drive;
  ScopedEnv drives("ZOZADI_DRIVES", "C=" + drive.path());
  WriteFile(drive / "WINDOWS/WIN.INI",
            "[windows]\r\ndevice=PDF,PDF,FILE:\r\n[Zozadi]\r\nreqmem=2000000\r\n");
  ClearHostMessageBoxes();
  bool second = false;
  ASSERT_TRUE(StartEditor("", &second, true, 800, 600));
  int code = -1;
  EXPECT_FALSE(RunEditorUntilIdle(&code));
  EXPECT_EQ(code, 0);
  ASSERT_EQ(HostMessageBoxes().size(), 1u);
  EXPECT_EQ(HostMessageBoxes()[0].caption, "Alert");
  EXPECT_EQ(HostMessageBoxes()[0].text, "There is insufficient memory to run Zozadi!");
  EXPECT_FALSE(startDone);
  StopEditorForTests();
  ClearHostMessageBoxes();
}

}  // namespace
