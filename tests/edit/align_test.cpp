// Alignment through the Align menu, the references picked with the mouse on the
// page: every command once, against a node and against the page border, the two
// that take a second reference, and the picks that end without one.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "edit/edit.h"
#include "editor/windows.h"
#include "objects/nodes.h"
#include "platform/keyboard.h"
#include "render/render.h"
#include "resources/commands.h"
#include "tests/shell/scripted_user.h"
#include "tests/shell/shell_fixture.h"

namespace {

constexpr int16_t kAlignMenu = 7;

using Centre = std::pair<int, int>;

// A step of the user while a reference is picked: a press at a page point, or
// Escape (both at zero).
struct Pick {
  int h;
  int v;
  bool escape;
};
constexpr Pick kEscape = {0, 0, true};

// R is a 20 x 10 box at (100, 50): left 90, right 110, top 45, bottom 55. S is a
// 20 x 10 box at (200, 150). A, the object aligned, is a 40 x 30 box at (0, 150).
constexpr Pick kOnR = {100, 50, false};
constexpr Pick kOnS = {200, 150, false};
constexpr Pick kOnNothing = {-150, 100, false};
// The page border (576 x 756 points, centred on the origin) where its left side
// crosses the horizontal axis.
constexpr Pick kOnLeftBorder = {-288, 0, false};
constexpr Centre kStart = {0, 150};

struct AlignCase {
  const char* name;
  const char* item;  // as the Align menu shows it
  int16_t command;
  std::vector<Pick> picks;
  Centre expected;     // A's centre afterwards
  bool shift = false;  // held while the item is chosen
};

const AlignCase kCases[] = {
    {"Horizontal", "Horizontal", CMD_ALIGN_HORIZONTAL, {kOnR}, {0, 50}},
    {"Vertical", "Vertical", CMD_ALIGN_VERTICAL, {kOnR}, {100, 150}},
    {"LeftToLeft", "Left to Left", CMD_ALIGN_LEFT_TO_LEFT, {kOnR}, {110, 150}},
    // A 40-point box against a 20-point box at x = 100: 100 + 10 + 20.
    {"LeftToRight", "Left to Right", CMD_ALIGN_LEFT_TO_RIGHT, {kOnR}, {130, 150}},
    {"RightToLeft", "Right to Left", CMD_ALIGN_RIGHT_TO_LEFT, {kOnR}, {70, 150}},
    {"RightToRight", "Right to Right", CMD_ALIGN_RIGHT_TO_RIGHT, {kOnR}, {90, 150}},
    {"TopToTop", "Top to Top", CMD_ALIGN_TOP_TO_TOP, {kOnR}, {0, 60}},
    {"TopToBottom", "Top to Bottom", CMD_ALIGN_TOP_TO_BOTTOM, {kOnR}, {0, 70}},
    {"BottomToTop", "Bottom to Top", CMD_ALIGN_BOTTOM_TO_TOP, {kOnR}, {0, 30}},
    {"BottomToBottom", "Bottom to Bottom", CMD_ALIGN_BOTTOM_TO_BOTTOM, {kOnR}, {0, 40}},
    {"Center", "Center", CMD_ALIGN_CENTER, {kOnR}, {100, 50}},
    // Halfway from R to S, and as far beyond S as S is from R.
    {"Between", "Between", CMD_ALIGN_BETWEEN, {kOnR, kOnS}, {150, 100}},
    {"Projection", "Projection", CMD_ALIGN_PROJECTION, {kOnR, kOnS}, {300, 250}},
    // The page border stands for the page: its centre is the page's.
    {"CenterOnPageBorder", "Center", CMD_ALIGN_CENTER, {kOnLeftBorder}, {0, 0}},
    {"LeftToLeftOfPageBorder",
     "Left to Left",
     CMD_ALIGN_LEFT_TO_LEFT,
     {kOnLeftBorder},
     {-268, 150}},
    // Shift with no group remembered aligns the current object.
    {"ShiftWithoutAGroup", "Center", CMD_ALIGN_CENTER, {kOnR}, {100, 50}, true},
    // Picks that end without a reference change nothing.
    {"EscapeWhilePicking", "Center", CMD_ALIGN_CENTER, {kEscape}, kStart},
    {"PressOnNothing", "Center", CMD_ALIGN_CENTER, {kOnNothing}, kStart},
    {"EscapeWhilePickingTheSecond", "Between", CMD_ALIGN_BETWEEN, {kOnR, kEscape}, kStart},
};

void PrintTo(const AlignCase& c, std::ostream* os) {
  *os << c.name;
}

class AlignTest : public ShellTest, public ::testing::WithParamInterface<AlignCase> {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SetPrinterPageSize(CoordFromInt(576), CoordFromInt(756));
    page_ = ShowNewPage(&record_);
    ASSERT_NE(page_, 0);
    user_.Attach(record_);
  }

  void TearDown() override {
    user_.Detach();
    ShellTest::TearDown();
  }

  BlockNum AddBox(int x, int y, int w, int h) {
    NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_BOX);
    t->centerX = CoordFromInt(x);
    t->centerY = CoordFromInt(y);
    t->width = CoordFromInt(w);
    t->height = CoordFromInt(h);
    t->attributes.linePattern = LINE_SOLID;
    t->attributes.lineThickness = CoordFromInt(1);
    return CreateNode(&pageDefaults, page_, t, 0, 0, nullptr, 2);
  }

  void Select(BlockNum node) {
    SetCurrentObject(node, 0);
    ASSERT_TRUE(Run());
  }

  // Chooses the Align item with the pointer resting on the page's origin, then gives
  // the picks while the command runs; the release of a press comes once the pick
  // has taken it.
  void Choose(const char* item, int16_t command, const std::vector<Pick>& picks,
              bool shift = false) {
    user_.Move(0, 0);
    if (shift) user_.KeyDown(HOST_KEY_SHIFT, HOST_SHIFT);
    user_.Do(std::string("choose ") + item,
             [item] { EXPECT_TRUE(ChooseMenuItem(kAlignMenu, item)); });
    if (shift) user_.AnyMoment().KeyUp(HOST_KEY_SHIFT);
    user_.During(item, [command] { return runningCommand == command; });
    for (const Pick& p : picks) {
      if (p.escape) {
        user_.KeyDown(HOST_KEY_ESCAPE, 0, "\x1b");
      } else {
        // The pointer comes to rest on it first, so that the pick highlights it.
        user_.Move(p.h, p.v).Press(p.h, p.v).AnyMoment().Release(p.h, p.v);
        user_.During(item, [command] { return runningCommand == command; });
      }
    }
    user_.AnyMoment();
    EXPECT_TRUE(user_.Play());
  }

  static Centre CentreOf(BlockNum node) {
    return {CoordToInt(GetBlockField(node, SEL_CENTER_X)),
            CoordToInt(GetBlockField(node, SEL_CENTER_Y))};
  }

  BlockNum page_ = 0;
  WindowRecord* record_ = nullptr;
  ScriptedUser user_;
};

TEST_P(AlignTest, MovesTheCurrentNodeAgainstThePickedReference) {
  const AlignCase& c = GetParam();
  const BlockNum a = AddBox(kStart.first, kStart.second, 40, 30);
  const BlockNum r = AddBox(100, 50, 20, 10);
  const BlockNum s = AddBox(200, 150, 20, 10);
  Select(a);
  Choose(c.item, c.command, c.picks, c.shift);

  EXPECT_EQ(CentreOf(a), c.expected);
  EXPECT_EQ(CentreOf(r), Centre(100, 50));
  EXPECT_EQ(CentreOf(s), Centre(200, 150));
  EXPECT_EQ(currentObject, a);
  // The drawn box follows its centre.
  Rect box;
  GetBlockRect(a, &box);
  EXPECT_EQ(box.left, c.expected.first - 20);
  EXPECT_EQ(box.top, c.expected.second - 15);

  // Nothing is left where the box was, nor of the reference's highlight: the
  // window shows what a repaint of the whole page shows.
  SetSelectionShown(0);
  ASSERT_TRUE(Run());
  const PixelBuffer shown = GrabWindowClient(record_->window);
  InvalidateRect(record_->window, nullptr, true);
  ASSERT_TRUE(Run());
  EXPECT_EQ(GrabWindowClient(record_->window).pixels, shown.pixels);

  // What Undo Alignment plays back: the centres before and after.
  if (c.expected == kStart) {
    EXPECT_EQ(undoRecord.type, UNDO_NONE);
    EXPECT_TRUE(undoRecord.before.empty());
    return;
  }
  EXPECT_EQ(undoRecord.type, UNDO_ALIGNMENT);
  ASSERT_EQ(undoRecord.before.size(), 1u);
  ASSERT_EQ(undoRecord.after.size(), 1u);
  EXPECT_EQ(undoRecord.before[0].object, a);
  EXPECT_EQ(undoRecord.before[0].x, CoordFromInt(kStart.first));
  EXPECT_EQ(undoRecord.before[0].y, CoordFromInt(kStart.second));
  EXPECT_EQ(undoRecord.after[0].object, a);
  EXPECT_EQ(undoRecord.after[0].x, CoordFromInt(c.expected.first));
  EXPECT_EQ(undoRecord.after[0].y, CoordFromInt(c.expected.second));
  EXPECT_EQ(GetBlockField(ParentOf(a), SEL_HISTORY), a);
}

INSTANTIATE_TEST_SUITE_P(Commands, AlignTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AlignCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
