// Alignment through the Align menu, the references picked with the mouse on the
// page: every command once, against a node and against the page border, the two
// that take a second reference, the group in group mode and remembered with Shift,
// and the picks that end without a reference.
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
constexpr int kKeyF4 = 0x01000033;

using Centre = std::pair<int, int>;

// A box: its centre and size in points.
struct Box {
  int x;
  int y;
  int w;
  int h;
};

// What the user does while a reference is picked: a press on R, on S, on the page
// border, on an empty place, or Escape.
enum class Pick { kR, kS, kBorder, kNothing, kEscape };

// Whom the command aligns: the current object, the group in group mode, or the
// group remembered after Ungroup, with Shift held.
enum class Form { kCurrent, kGroupMode, kRememberedGroup };

// R: left 90, right 110, top 45, bottom 55.
constexpr Box kR = {100, 50, 20, 10};
constexpr Box kS = {200, 150, 20, 10};
// The objects aligned, the first one current: 40 x 30 boxes.
constexpr Box kObjects[] = {{0, 150, 40, 30}, {-150, 250, 40, 30}, {150, 250, 40, 30}};
constexpr Centre kStart = {0, 150};
// Small references where the numbers are those of one line.
constexpr Box kAtOrigin = {0, 0, 6, 6};

struct AlignCase {
  const char* name;
  const char* item;  // as the Align menu shows it
  int16_t command;
  std::vector<Pick> picks;
  // The aligned objects' centres afterwards, one for each object aligned.
  std::vector<Centre> expected;
  Form form = Form::kCurrent;
  Box r = kR;
  Box s = kS;
};

const AlignCase kCases[] = {
    {"Horizontal", "Horizontal", CMD_ALIGN_HORIZONTAL, {Pick::kR}, {{0, 50}}},
    {"Vertical", "Vertical", CMD_ALIGN_VERTICAL, {Pick::kR}, {{100, 150}}},
    {"LeftToLeft", "Left to Left", CMD_ALIGN_LEFT_TO_LEFT, {Pick::kR}, {{110, 150}}},
    // A 40-point box against a 20-point box at x = 100: 100 + 10 + 20.
    {"LeftToRight", "Left to Right", CMD_ALIGN_LEFT_TO_RIGHT, {Pick::kR}, {{130, 150}}},
    {"RightToLeft", "Right to Left", CMD_ALIGN_RIGHT_TO_LEFT, {Pick::kR}, {{70, 150}}},
    {"RightToRight", "Right to Right", CMD_ALIGN_RIGHT_TO_RIGHT, {Pick::kR}, {{90, 150}}},
    {"TopToTop", "Top to Top", CMD_ALIGN_TOP_TO_TOP, {Pick::kR}, {{0, 60}}},
    {"TopToBottom", "Top to Bottom", CMD_ALIGN_TOP_TO_BOTTOM, {Pick::kR}, {{0, 70}}},
    {"BottomToTop", "Bottom to Top", CMD_ALIGN_BOTTOM_TO_TOP, {Pick::kR}, {{0, 30}}},
    {"BottomToBottom", "Bottom to Bottom", CMD_ALIGN_BOTTOM_TO_BOTTOM, {Pick::kR}, {{0, 40}}},
    {"Center", "Center", CMD_ALIGN_CENTER, {Pick::kR}, {{100, 50}}},
    // Halfway from R to S, and as far beyond S as S is from R.
    {"Between", "Between", CMD_ALIGN_BETWEEN, {Pick::kR, Pick::kS}, {{150, 100}}},
    {"Projection", "Projection", CMD_ALIGN_PROJECTION, {Pick::kR, Pick::kS}, {{300, 250}}},
    // The page border stands for the page (576 x 756, centred on the origin).
    {"CenterOnPageBorder", "Center", CMD_ALIGN_CENTER, {Pick::kBorder}, {{0, 0}}},
    {"LeftToLeftOfPageBorder",
     "Left to Left",
     CMD_ALIGN_LEFT_TO_LEFT,
     {Pick::kBorder},
     {{-268, 150}}},
    // The group's members in list order: each halfway from the one before it to S,
    // or continuing the line R, S at its step.
    {"BetweenWithAGroup",
     "Between",
     CMD_ALIGN_BETWEEN,
     {Pick::kR, Pick::kS},
     {{8, 0}, {12, 0}, {14, 0}},
     Form::kGroupMode,
     kAtOrigin,
     {16, 0, 6, 6}},
    {"ProjectionWithAGroup",
     "Projection",
     CMD_ALIGN_PROJECTION,
     {Pick::kR, Pick::kS},
     {{20, 0}, {30, 0}, {40, 0}},
     Form::kGroupMode,
     kAtOrigin,
     {10, 0, 6, 6}},
    {"TopToTopWithAGroup",
     "Top to Top",
     CMD_ALIGN_TOP_TO_TOP,
     {Pick::kR},
     {{0, 60}, {-150, 60}, {150, 60}},
     Form::kGroupMode},
    // Shift aligns the group remembered after Ungroup, not the current object alone.
    {"ShiftWithARememberedGroup",
     "Left to Left",
     CMD_ALIGN_LEFT_TO_LEFT,
     {Pick::kR},
     {{110, 150}, {110, 250}, {110, 250}},
     Form::kRememberedGroup},
    // Shift with no group remembered aligns the current object.
    {"ShiftWithoutAGroup",
     "Center",
     CMD_ALIGN_CENTER,
     {Pick::kR},
     {{100, 50}},
     Form::kRememberedGroup},
    // Picks that end without a reference change nothing.
    {"EscapeWhilePicking", "Center", CMD_ALIGN_CENTER, {Pick::kEscape}, {kStart}},
    {"PressOnNothing", "Center", CMD_ALIGN_CENTER, {Pick::kNothing}, {kStart}},
    {"EscapeWhilePickingTheSecond",
     "Between",
     CMD_ALIGN_BETWEEN,
     {Pick::kR, Pick::kEscape},
     {kStart}},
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

  BlockNum AddBox(const Box& b) {
    NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_BOX);
    t->centerX = CoordFromInt(b.x);
    t->centerY = CoordFromInt(b.y);
    t->width = CoordFromInt(b.w);
    t->height = CoordFromInt(b.h);
    t->attributes.linePattern = LINE_SOLID;
    t->attributes.lineThickness = CoordFromInt(1);
    return CreateNode(&pageDefaults, page_, t, 0, 0, nullptr, 2);
  }

  // Makes the first object current and, for the group forms, Shift-clicks the
  // others into a group with it; the remembered group is then ungrouped (F4) and
  // the first object clicked current again.
  void Prepare(const AlignCase& c, const std::vector<BlockNum>& objects) {
    SetCurrentObject(objects[0], 0);
    ASSERT_TRUE(Run());
    if (c.form == Form::kCurrent || objects.size() == 1) return;
    for (size_t i = 1; i < objects.size(); ++i)
      user_.Pause().Click(kObjects[i].x, kObjects[i].y, HOST_SHIFT);
    // F4 ungroups; the pointer moves first without Shift, which the clicks held.
    if (c.form == Form::kRememberedGroup) {
      user_.Pause().Move(kObjects[0].x, kObjects[0].y).Key(kKeyF4);
      user_.Pause().Click(kObjects[0].x, kObjects[0].y).Pause();
    }
    ASSERT_TRUE(user_.Play());
    ASSERT_EQ(GroupMemberCount(), static_cast<int16_t>(objects.size()));
    for (size_t i = 0; i < objects.size(); ++i)
      ASSERT_EQ(GroupMember(static_cast<int16_t>(i)), objects[i]);
    ASSERT_EQ(groupMode, c.form == Form::kGroupMode);
    if (c.form == Form::kRememberedGroup) {
      ASSERT_EQ(currentObject, objects[0]);
    }
  }

  // The page point a pick presses on.
  static std::pair<int, int> Where(const AlignCase& c, Pick p) {
    switch (p) {
      case Pick::kR:
        return {c.r.x, c.r.y};
      case Pick::kS:
        return {c.s.x, c.s.y};
      case Pick::kBorder:
        return {-288, 0};  // the left side of the border, on the horizontal axis
      default:
        return {-150, 100};
    }
  }

  // Chooses the Align item with the pointer resting on the page's origin (Shift held
  // for a remembered group), then gives the picks while the command runs; the
  // release of a press comes once the pick has taken it.
  void Choose(const AlignCase& c) {
    const char* item = c.item;
    const int16_t command = c.command;
    const bool shift = c.form == Form::kRememberedGroup;
    user_.Move(0, 0);
    if (shift) user_.KeyDown(HOST_KEY_SHIFT, HOST_SHIFT);
    user_.Do(std::string("choose ") + item,
             [item] { EXPECT_TRUE(ChooseMenuItem(kAlignMenu, item)); });
    if (shift) user_.AnyMoment().KeyUp(HOST_KEY_SHIFT);
    user_.During(item, [command] { return runningCommand == command; });
    for (Pick p : c.picks) {
      if (p == Pick::kEscape) {
        user_.KeyDown(HOST_KEY_ESCAPE, 0, "\x1b");
        continue;
      }
      const auto [h, v] = Where(c, p);
      // The pointer comes to rest on it first, so that the pick highlights it.
      user_.Move(h, v).Press(h, v).AnyMoment().Release(h, v);
      user_.During(item, [command] { return runningCommand == command; });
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

TEST_P(AlignTest, MovesTheObjectsAgainstThePickedReferences) {
  const AlignCase& c = GetParam();
  std::vector<BlockNum> objects;
  for (size_t i = 0; i < c.expected.size(); ++i)
    objects.push_back(AddBox(kObjects[i]));
  const BlockNum r = AddBox(c.r);
  const BlockNum s = AddBox(c.s);
  Prepare(c, objects);
  Choose(c);

  const bool moved = c.expected[0] != Centre(kObjects[0].x, kObjects[0].y);
  for (size_t i = 0; i < objects.size(); ++i) {
    EXPECT_EQ(CentreOf(objects[i]), c.expected[i]) << "object " << i;
    // The drawn box follows its centre.
    Rect box;
    GetBlockRect(objects[i], &box);
    EXPECT_EQ(box.left, c.expected[i].first - kObjects[i].w / 2);
    EXPECT_EQ(box.top, c.expected[i].second - kObjects[i].h / 2);
  }
  EXPECT_EQ(CentreOf(r), Centre(c.r.x, c.r.y));
  EXPECT_EQ(CentreOf(s), Centre(c.s.x, c.s.y));

  // Nothing is left where the boxes were, nor of the references' highlights: the
  // window shows what a repaint of the whole page shows, and the marks (handles or
  // the group's) are those drawn afresh.
  ASSERT_TRUE(Run());
  const PixelBuffer left = GrabWindowClient(record_->window);
  SetSelectionShown(0);
  ASSERT_TRUE(Run());
  const PixelBuffer bare = GrabWindowClient(record_->window);
  EXPECT_NE(bare.pixels, left.pixels);  // the marks were there
  InvalidateRect(record_->window, nullptr, true);
  ASSERT_TRUE(Run());
  EXPECT_EQ(GrabWindowClient(record_->window).pixels, bare.pixels);
  SetSelectionShown(1);
  ShowSelection(currentObject, 1);  // as the next idle moment does
  ASSERT_TRUE(Run());
  EXPECT_EQ(GrabWindowClient(record_->window).pixels, left.pixels);

  // What Undo Alignment plays back: the centres before and after, in list order.
  if (!moved) {
    EXPECT_EQ(undoRecord.type, UNDO_NONE);
    EXPECT_TRUE(undoRecord.before.empty());
    return;
  }
  EXPECT_EQ(undoRecord.type, UNDO_ALIGNMENT);
  ASSERT_EQ(undoRecord.before.size(), objects.size());
  ASSERT_EQ(undoRecord.after.size(), objects.size());
  for (size_t i = 0; i < objects.size(); ++i) {
    const RecordedPosition& b = undoRecord.before[i];
    const RecordedPosition& a = undoRecord.after[i];
    EXPECT_EQ(b.object, objects[i]);
    EXPECT_EQ(Centre(CoordToInt(b.x), CoordToInt(b.y)), Centre(kObjects[i].x, kObjects[i].y));
    EXPECT_EQ(a.object, objects[i]);
    EXPECT_EQ(a.x, GetBlockField(objects[i], SEL_CENTER_X));
    EXPECT_EQ(a.y, GetBlockField(objects[i], SEL_CENTER_Y));
  }
  // Outside group mode the current object is recorded in its list's history.
  if (c.form != Form::kGroupMode) {
    EXPECT_EQ(GetBlockField(ParentOf(objects[0]), SEL_HISTORY), objects[0]);
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, AlignTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AlignCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
