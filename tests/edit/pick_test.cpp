// Picking with the Select command (the spacebar hiding objects), Next Object, Bring
// Forward and hiding substructure, through the MakeUp menu.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "edit/edit.h"
#include "editor/windows.h"
#include "objects/nodes.h"
#include "render/render.h"
#include "resources/commands.h"
#include "tests/shell/scripted_user.h"
#include "tests/shell/shell_fixture.h"

namespace {

// Drives the picking commands as a user would: the fixture opens a page, a test puts boxes on it
// and makes one current, then chooses a menu item and supplies the keys or clicks that the waiting
// command reads. Those steps are only queued until the scripted user plays them, so their order in
// the queue decides what the command sees. The results are read from the current object, the block
// flags and the sibling order of the page's node list.
constexpr int16_t kMakeUpMenu = 3;

class PickTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SetPrinterPageSize(CoordFromInt(576), CoordFromInt(756));
    page_ = ShowNewPage(&record_);
    ASSERT_NE(page_, 0);
    list_ = PageStub(page_, NODE_STUB);
    user_.Attach(record_);
  }

  void TearDown() override {
    user_.Detach();
    ShellTest::TearDown();
  }

  // The fixed 40 x 30 size keeps boxes 100 apart clear of each other: centred at x = 0 a box spans
  // -20 to 20, at x = 100 it spans 80 to 120.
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

  // Chooses the MakeUp item with the pointer resting on the page's origin, then gives
  // the steps `script` adds while its command runs.
  void Choose(const char* item, int16_t command, const std::function<void()>& script) {
    // Outside the window the pick would scroll the page while it waits.
    user_.Move(0, 0);
    user_.Do(std::string("choose ") + item,
             [item] { EXPECT_TRUE(ChooseMenuItem(kMakeUpMenu, item)); });
    // Must follow the menu step and precede the script: it ties the steps queued next to the time
    // when the chosen command is the running one.
    user_.During(item, [command] { return runningCommand == command; });
    script();
    EXPECT_TRUE(user_.Play());
  }
  // The press the pick ends on; the release comes once it has ended, the steps after
  // it at any moment.
  void Click(int h, int v) { user_.Press(h, v).AnyMoment().Release(h, v); }
  void Space() { user_.Key(' ', 0, " "); }

  // Siblings run from back to front, so a later entry covers an earlier one.
  std::vector<BlockNum> Order() const {
    std::vector<BlockNum> order;
    for (BlockNum b = FirstChild(list_); b; b = NextSibling(b))
      order.push_back(b);
    return order;
  }
  // Either flag alone counts as hidden.
  static bool Hidden(BlockNum b) {
    return GetBlockField(b, SEL_FLAGS) & (FLAG_HIDDEN | FLAG_MARKED);
  }

  BlockNum page_ = 0;
  BlockNum list_ = 0;
  WindowRecord* record_ = nullptr;
  ScriptedUser user_;
};

TEST_F(PickTest, SelectPicksWhatTheSpacebarUncovers) {
  BlockNum below = AddBox(0, 0);
  BlockNum above = AddBox(0, 0);
  BlockNum other = AddBox(100, 0);
  // A third box starts as current, so the pick has to change the selection for the test to pass.
  Select(other);
  Choose("Select", CMD_SELECT, [this] {
    // The pointer already rests on the origin, over both boxes, so the key hides the upper one and
    // the click reaches the lower.
    Space();
    Click(0, 0);
  });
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
  // No click follows: the last key press itself has to end the command, or the script would not
  // finish.
  Choose("Select", CMD_SELECT, [this] {
    for (int i = 0; i < 31; ++i)
      Space();
  });
  EXPECT_EQ(currentObject, other);
  for (BlockNum b : stack)
    EXPECT_FALSE(Hidden(b));
  // Lets pending repainting finish before the pixels are compared; cleared flags alone would not
  // prove that the boxes were drawn again.
  ASSERT_TRUE(Run());
  EXPECT_EQ(GrabWindowClient(record_->window).pixels, before.pixels);
}

TEST_F(PickTest, EscapeOrAPressOnNothingSelectsNothing) {
  BlockNum node = AddBox(0, 0);
  Select(node);
  for (bool escape : {true, false}) {
    Choose("Select", CMD_SELECT, [&] {
      if (escape)
        user_.KeyDown(HOST_KEY_ESCAPE, 0, "\x1b");
      else
        Click(200, 200);
    });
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
  Choose("Bring Forward", CMD_BRING_FORWARD, [this] { Click(100, 0); });
  // From a, b, c the current node moves just behind b in the list, not to its end.
  EXPECT_EQ(Order(), (std::vector<BlockNum>{b, a, c}));
  // Picking the current node itself changes nothing.
  Choose("Bring Forward", CMD_BRING_FORWARD, [this] { Click(0, 0); });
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
  // Comparing with the whole mask requires both bits; a plain non-zero test would pass with one.
  EXPECT_EQ(GetBlockField(regions, SEL_FLAGS) & both, both);
  ASSERT_TRUE(ChooseMenuItem(kMakeUpMenu, "Show Substructure"));
  ASSERT_TRUE(Run());
  EXPECT_EQ(GetBlockField(regions, SEL_FLAGS) & both, 0);
}

}  // namespace
