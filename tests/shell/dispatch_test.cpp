// The dispatcher: menu commands and their routing, clicks in page windows that are
// not in front, the tool and its cancelling, keys, closing page windows and the
// cursor shapes of idle events.
#include <utility>
#include <vector>

#include "editor/events.h"
#include "resources/commands.h"
#include "tests/shell/shell_fixture.h"

namespace {

constexpr int kQtKeyBackspace = 0x01000003;

using Command = std::pair<int16_t, int16_t>;  // number, group
std::vector<Command> g_commands;
// The current page as each event reached the dispatcher: what the event before it
// left behind.
std::vector<BlockNum> g_pageOnArrival;

void RecordCommand(int16_t command, int16_t group) {
  g_commands.emplace_back(command, group);
}

void RecordEvent(const InputEvent&) {
  g_pageOnArrival.push_back(currentPage);
}

class DispatchTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    g_commands.clear();
    g_pageOnArrival.clear();
    commandObserver = RecordCommand;
    eventObserver = RecordEvent;
  }

  void TearDown() override {
    commandObserver = nullptr;
    eventObserver = nullptr;
    ShellTest::TearDown();
  }

  // Two pages, each in its own window; the second window is in front and overlaps
  // the first one's lower right part.
  void OpenTwoPages() {
    page1_ = NewPage(1);
    page2_ = NewPage(2);
    back_ = OpenPageWindow(0, page1_, "First", 40, 40, 400, 300);
    front_ = OpenPageWindow(1, page2_, "Second", 300, 200, 400, 300);
    ASSERT_NE(back_, nullptr);
    ASSERT_NE(front_, nullptr);
    ASSERT_TRUE(Run());
    g_commands.clear();
    g_pageOnArrival.clear();
  }

  // A point of a window's client area in the frame's client coordinates.
  static WinPoint InFrame(const WindowRecord* record, int16_t x, int16_t y) {
    return ClientToParent(record->window, {x, y});
  }

  // The page the dispatcher saw current after the last input: as the next event
  // arrived, or now when no event followed.
  static BlockNum PageAfterInput(size_t eventsBefore) {
    if (g_pageOnArrival.size() > eventsBefore + 1) return g_pageOnArrival[eventsBefore + 1];
    return currentPage;
  }

  // The close box (a double click on the system-menu box) or the system menu's
  // Close.
  void CloseByUser(const WindowRecord* record, bool bySystemMenu) {
    WindowLayout layout = GetWindowLayout(record->window);
    WinRect outer = GetWindowRectInParent(record->window);
    int x = outer.left + (layout.sysMenuBox.left + layout.sysMenuBox.right) / 2;
    int y = outer.top + (layout.sysMenuBox.top + layout.sysMenuBox.bottom) / 2;
    TestClick(x, y);
    if (bySystemMenu) {
      ASSERT_TRUE(Run());
      ASSERT_TRUE(IsSystemMenuOpen());
      ASSERT_TRUE(ChooseSystemMenuItem("Close"));
    } else {
      TestClick(x, y);
    }
    ASSERT_TRUE(Run());
  }

  static void TypeKey(int qtKey, uint32_t scanCode, const char* text) {
    TestHostKey(qtKey, 0, scanCode, text, true);
    TestHostKey(qtKey, 0, scanCode, nullptr, false);
  }

  BlockNum page1_ = 0;
  BlockNum page2_ = 0;
  WindowRecord* back_ = nullptr;
  WindowRecord* front_ = nullptr;
};

TEST_F(DispatchTest, UnknownMenuCommandShowsOneAlertAndRunsNothing) {
  DoMenuCommand(999);
  std::vector<std::pair<std::string, std::string>> boxes;
  for (const HostMessageBox& box : HostMessageBoxes())
    boxes.emplace_back(box.caption, box.text);
  for (const ShownMessageBox& box : ShownMessageBoxes())
    boxes.emplace_back(box.caption, box.text);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, "Alert");
  EXPECT_EQ(boxes[0].second, "Illegal Menu Command");
  EXPECT_TRUE(g_commands.empty());
}

TEST_F(DispatchTest, MenuCommandsAreRoutedByHundreds) {
  struct Case {
    int16_t command;
    int16_t group;
  };
  // The last one is a menu's own number, which goes to that menu.
  const Case cases[] = {{CMD_SAVE_TEXT, 2},
                        {CMD_CUT, 3},
                        {CMD_BOX, 4},
                        {CMD_ADJUST, 5},
                        {CMD_BLOWUP, 6},
                        {CMD_FORM, 7},
                        {CMD_FIT_BOX_TO_TEXT, 8},
                        {CMD_ALIGN_HORIZONTAL, 9},
                        {5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    g_commands.clear();
    SetDiagramChanged(false);
    DoMenuCommand(c.command);
    ASSERT_EQ(g_commands.size(), 1u);
    EXPECT_EQ(g_commands[0].first, c.command);
    EXPECT_EQ(g_commands[0].second, c.group);
    EXPECT_EQ(DiagramChanged, c.group > 2);
    EXPECT_EQ(runningCommand, 0);
  }
}

TEST_F(DispatchTest, ClickInWindowBehindMakesItsPageCurrentAndNothingElse) {
  OpenTwoPages();
  SetMode(TOOL_BOX);
  WinPoint p = InFrame(back_, 20, 20);
  size_t before = g_pageOnArrival.size();
  TestClick(p.x, p.y);
  ASSERT_TRUE(Run());
  ASSERT_GT(g_pageOnArrival.size(), before);
  EXPECT_EQ(PageAfterInput(before), page1_);
  EXPECT_TRUE(g_commands.empty());
  EXPECT_EQ(GetMode(), TOOL_BOX);
  EXPECT_TRUE(DiagramChanged);
}

TEST_F(DispatchTest, ToolLastsUntilTheNextCommand) {
  OpenTwoPages();
  SetMode(TOOL_BOX);
  ASSERT_TRUE(ChooseMenuItem(6, "Turn On"));
  ASSERT_TRUE(Run());
  ASSERT_EQ(g_commands.size(), 1u);
  EXPECT_EQ(g_commands[0], Command(CMD_TEXT_TURN_ON, 8));
  EXPECT_EQ(GetMode(), 0);
  EXPECT_EQ(RememberedMode, 0);
}

TEST_F(DispatchTest, EscapeCancelsTheTool) {
  OpenTwoPages();
  SetMode(TOOL_BOX);
  TypeKey(HOST_KEY_ESCAPE, 9, "\x1b");
  ASSERT_TRUE(Run());
  EXPECT_EQ(GetMode(), 0);
  EXPECT_EQ(RememberedMode, 0);
  EXPECT_TRUE(g_commands.empty());
}

TEST_F(DispatchTest, BackspaceWithoutTextEditingClearsTheObject) {
  OpenTwoPages();
  TypeKey(kQtKeyBackspace, 22, "\b");
  ASSERT_TRUE(Run());
  ASSERT_EQ(g_commands.size(), 1u);
  EXPECT_EQ(g_commands[0], Command(CMD_CLEAR, 3));
}

// Closing the front page window makes the page of the next window current.
class DispatchCloseTest : public DispatchTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DispatchCloseTest, ClosingFrontWindowMakesNextPageCurrent) {
  OpenTwoPages();
  size_t before = g_pageOnArrival.size();
  ASSERT_NO_FATAL_FAILURE(CloseByUser(front_, GetParam()));
  ASSERT_GT(g_pageOnArrival.size(), before);
  EXPECT_EQ(PageAfterInput(before), page1_);
  EXPECT_TRUE(DiagramChanged);
  EXPECT_TRUE(g_commands.empty());
}

INSTANTIATE_TEST_SUITE_P(Dispatch, DispatchCloseTest, ::testing::Bool());

TEST_F(DispatchTest, ClosingTheLastPageWindowRunsFileClose) {
  BlockNum page = NewPage(1);
  WindowRecord* only = OpenPageWindow(0, page, "Only");
  ASSERT_NE(only, nullptr);
  ASSERT_TRUE(Run());
  g_commands.clear();
  ASSERT_NO_FATAL_FAILURE(CloseByUser(only, false));
  ASSERT_EQ(g_commands.size(), 1u);
  EXPECT_EQ(g_commands[0], Command(CMD_CLOSE, 2));
}

TEST_F(DispatchTest, IdleEventSetsTheCursorShape) {
  OpenTwoPages();
  WinPoint inside = InFrame(front_, 100, 100);
  struct Case {
    const char* name;
    int16_t tool;
    bool group;
    bool text;
    WinPoint at;
    int16_t shape;
  };
  const Case cases[] = {
      {"no tool", 0, false, false, inside, CURSOR_CROSS_HAIR},
      {"group mode", 0, true, false, inside, CURSOR_GROUP},
      {"group mode, text display", 0, true, true, inside, CURSOR_GROUP_TEXT},
      {"box tool", TOOL_BOX, false, false, inside, TOOL_BOX},
      {"page tool keeps the cursor", CMD_SHOW_PAGE, false, false, inside, CURSOR_BUSY},
      {"outside every window", TOOL_BOX, false, false, {1000, 740}, CURSOR_ARROW},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearMode();
    if (c.tool) SetMode(c.tool);
    SetGroupMode(c.group);
    SetTextMode(c.text);
    SetCursorShape(CURSOR_BUSY);
    // The move as the frame's window procedure receives it: its client area is global.
    MakeEvent(frameWindow, MSG_MOUSE_MOVE, 0, MakeLong(c.at.x, c.at.y));
    DispatchEvent();
    EXPECT_EQ(CurrentCursorShape(), c.shape);
  }
}

TEST_F(DispatchTest, MouseOverContentShowsTheCrossHair) {
  OpenTwoPages();
  SetCursorShape(CURSOR_ARROW);
  WinPoint p = InFrame(front_, 120, 80);
  TestMouse(MOUSE_MOVE, p.x, p.y);
  ASSERT_TRUE(Run());
  EXPECT_EQ(CurrentCursorShape(), CURSOR_CROSS_HAIR);
}

}  // namespace
