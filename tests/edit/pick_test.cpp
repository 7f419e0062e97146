// Picking with the Select command (the spacebar hiding objects), Next Object, Bring
// Forward and hiding substructure, through the MakeUp menu.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

#include "edit/edit.h"
#include "editor/windows.h"
#include "objects/nodes.h"
#include "platform/queue.h"
#include "render/render.h"
#include "tests/shell/shell_fixture.h"

namespace {

constexpr int16_t kMakeUpMenu = 3;

// The user's input while a command picks: each step runs from the queue's clock
// once everything before it has been taken and the command runs.
std::vector<std::function<void()>> g_steps;
size_t g_next = 0;
bool g_acting = false;
int16_t g_command = 0;  // the command the steps wait for
uint32_t g_lastStep = 0;
constexpr uint32_t kGiveUpMs = 3000;  // a loop that never ends is cancelled

uint32_t ScriptClock() {
  static const auto start = std::chrono::steady_clock::now();
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  if (!g_acting && g_next < g_steps.size() && QueuedMessageCount() == 0 &&
      runningCommand == g_command) {
    g_acting = true;
    const std::function<void()> step = g_steps[g_next++];
    step();
    g_acting = false;
    g_lastStep = static_cast<uint32_t>(now.count());
  } else if (!g_acting && g_next == g_steps.size() && runningCommand == g_command &&
             now.count() - g_lastStep > kGiveUpMs) {
    g_acting = true;
    TestHostKey(0x01000000, 0, 0, "\x1b", true);
    g_acting = false;
    g_lastStep = static_cast<uint32_t>(now.count());
  }
  return static_cast<uint32_t>(now.count());
}

class PickTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SetPrinterPageSize(CoordFromInt(576), CoordFromInt(756));
    page_ = ShowNewPage(&record_);
    ASSERT_NE(page_, 0);
    list_ = PageStub(page_, NODE_STUB);
    g_steps.clear();
    g_next = 0;
    SetQueueClock(ScriptClock);
  }

  void TearDown() override {
    SetQueueClock(nullptr);
    g_steps.clear();
    ShellTest::TearDown();
  }

  BlockNum AddBox(int x, int y) {
    NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_BOX);
    t->centerX = CoordFromInt(x);
    t->centerY = CoordFromInt(y);
    t->width = CoordFromInt(40);
    t->height = CoordFromInt(30);
    t->attributes.linePattern = LINE_SOLID;
    t->attributes.lineThickness = CoordFromInt(1);
    return CreateNode(&pageDefaults, page_, t, 0, 0, nullptr, 2);
  }

  void Select(BlockNum node) {
    SetCurrentObject(node, 0);
    ASSERT_TRUE(Run());
  }

  void Mouse(MouseAction action, int h, int v) const {
    const Rect& a = record_->port.portArea;
    const WinPoint p = ClientToParent(
        record_->window, {static_cast<int16_t>(h - a.left), static_cast<int16_t>(v - a.top)});
    TestMouse(action, p.x, p.y);
  }
  void Click(int h, int v) {
    g_steps.push_back([=, this] { Mouse(MOUSE_PRESS, h, v); });
    g_steps.push_back([=, this] { Mouse(MOUSE_RELEASE, h, v); });
  }
  void Space() {
    g_steps.push_back([] {
      TestHostKey(' ', 0, 0, " ", true);
      TestHostKey(' ', 0, 0, " ", false);
    });
  }
  void Point(int h, int v) {
    g_steps.push_back([=, this] { Mouse(MOUSE_MOVE, h, v); });
  }

  // Chooses the MakeUp item and runs it with the steps given so far.
  void Choose(const char* item, int16_t command) {
    g_command = command;
    ASSERT_TRUE(ChooseMenuItem(kMakeUpMenu, item));
    ASSERT_TRUE(Run());
    EXPECT_EQ(g_next, g_steps.size());
  }

  std::vector<BlockNum> Order() const {
    std::vector<BlockNum> order;
    for (BlockNum b = FirstChild(list_); b; b = NextSibling(b))
      order.push_back(b);
    return order;
  }
  static bool Hidden(BlockNum b) {
    return GetBlockField(b, SEL_FLAGS) & (FLAG_HIDDEN | FLAG_MARKED);
  }

  BlockNum page_ = 0;
  BlockNum list_ = 0;
  WindowRecord* record_ = nullptr;
};

TEST_F(PickTest, SelectPicksWhatTheSpacebarUncovers) {
  BlockNum below = AddBox(0, 0);
  BlockNum above = AddBox(0, 0);
  BlockNum other = AddBox(100, 0);
  Select(other);
  Point(0, 0);
  Space();
  Click(0, 0);
  Choose("Select", 501);
  EXPECT_EQ(currentObject, below);
  EXPECT_EQ(GetBlockField(list_, SEL_HISTORY), below);
  EXPECT_FALSE(Hidden(above));
}

TEST_F(PickTest, TheThirtyFirstHideEndsWithNothingSelectedAndShowsAllAgain) {
  std::vector<BlockNum> stack;
  for (int i = 0; i < 31; ++i)
    stack.push_back(AddBox(0, 0));
  BlockNum other = AddBox(100, 0);
  Select(other);
  const PixelBuffer before = GrabWindowClient(record_->window);
  Point(0, 0);
  for (int i = 0; i < 31; ++i)
    Space();
  Choose("Select", 501);
  EXPECT_EQ(currentObject, other);
  for (BlockNum b : stack)
    EXPECT_FALSE(Hidden(b));
  ASSERT_TRUE(Run());
  EXPECT_EQ(GrabWindowClient(record_->window).pixels, before.pixels);
}

TEST_F(PickTest, EscapeOrAPressOnNothingSelectsNothing) {
  BlockNum node = AddBox(0, 0);
  Select(node);
  for (bool escape : {true, false}) {
    g_steps.clear();
    g_next = 0;
    Point(0, 0);
    if (escape)
      g_steps.push_back([] { TestHostKey(0x01000000, 0, 0, "\x1b", true); });
    else
      Click(200, 200);
    Choose("Select", 501);
    EXPECT_EQ(currentObject, node);
  }
}

TEST_F(PickTest, NextObjectGoesOnAndStopsAtTheLastNode) {
  BlockNum first = AddBox(0, 0);
  BlockNum last = AddBox(100, 0);
  Select(first);
  ASSERT_TRUE(ChooseMenuItem(kMakeUpMenu, "Next Object"));
  ASSERT_TRUE(Run());
  EXPECT_EQ(currentObject, last);
  NextObject();
  EXPECT_EQ(currentObject, last);
  PreviousObject();
  EXPECT_EQ(currentObject, first);
}

TEST_F(PickTest, BringForwardPutsTheCurrentNodeAfterThePickedOne) {
  BlockNum a = AddBox(0, 0);
  BlockNum b = AddBox(100, 0);
  BlockNum c = AddBox(200, 0);
  Select(a);
  Click(100, 0);
  Choose("Bring Forward", 512);
  EXPECT_EQ(Order(), (std::vector<BlockNum>{b, a, c}));
  // Picking the current node itself changes nothing.
  g_steps.clear();
  g_next = 0;
  Click(0, 0);
  Choose("Bring Forward", 512);
  EXPECT_EQ(Order(), (std::vector<BlockNum>{b, a, c}));
}

TEST_F(PickTest, HideAndShowSubstructureFlagTheRegionList) {
  BlockNum node = AddBox(0, 0);
  BlockNum regions = NewBlock(node, POS_FIRST);
  BlockNum region = NewBlock(regions, POS_LAST);
  SetBlockField(region, SEL_KIND, KIND_REGION);
  Select(node);
  const int32_t both = FLAG_MARKED | FLAG_NOT_SELECTABLE;
  ASSERT_TRUE(ChooseMenuItem(kMakeUpMenu, "Hide Substructure"));
  ASSERT_TRUE(Run());
  EXPECT_EQ(GetBlockField(regions, SEL_FLAGS) & both, both);
  ASSERT_TRUE(ChooseMenuItem(kMakeUpMenu, "Show Substructure"));
  ASSERT_TRUE(Run());
  EXPECT_EQ(GetBlockField(regions, SEL_FLAGS) & both, 0);
}

}  // namespace
