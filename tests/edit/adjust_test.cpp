// Adjusting nodes by their handles through the mouse and the MakeUp menu: the
// rubber-band tracker with its modifiers, turning over, the minimum size and
// cancelling; resizing about the centre; moving the pointer; the geometry setters.
#include <gtest/gtest.h>

#include "edit/edit.h"
#include "editor/cursors.h"
#include "editor/windows.h"
#include "objects/nodes.h"
#include "platform/keyboard.h"
#include "platform/window_input.h"
#include "render/render.h"
#include "tests/shell/node_maker.h"
#include "tests/shell/scripted_user.h"
#include "tests/shell/shell_fixture.h"

namespace {

constexpr int kHostKeyF12 = 0x0100003B;  // Adjust's accelerator
constexpr int16_t kAdjustingCursor = 500;

bool Adjusting() {
  return CurrentCursorShape() == kAdjustingCursor;
}

struct Geometry {
  int cx, cy, w, h;  // whole units
};

class AdjustFixture : public ShellTest {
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
    SetKeyToggled(KEY_CAPS_LOCK, false);
    ShellTest::TearDown();
  }

  // A node centred at (x, y), w x h, made current.
  BlockNum AddNode(NodeTemplateKind kind, int x, int y, int w, int h) {
    NodeTemplate* t = PlaceTemplate(kind, x, y, w, h);
    t->attributes.linePattern = LINE_SOLID;
    BlockNum node = CreateNode(&pageDefaults, page_, t, 0, 0, nullptr, 2);
    SetCurrentObject(node, 0);
    EXPECT_TRUE(Run());
    return node;
  }

  // The frame client point of a page point (h, v).
  WinPoint At(int h, int v) const { return user_.At(h, v); }

  static void ExpectGeometry(BlockNum node, Geometry g) {
    EXPECT_EQ(GetBlockField(node, SEL_CENTER_X), CoordFromInt(g.cx));
    EXPECT_EQ(GetBlockField(node, SEL_CENTER_Y), CoordFromInt(g.cy));
    EXPECT_EQ(GetBlockField(node, SEL_WIDTH), CoordFromInt(g.w));
    EXPECT_EQ(GetBlockField(node, SEL_HEIGHT), CoordFromInt(g.h));
    // The drawable rect follows the stored centre and size.
    Rect r;
    GetBlockRect(node, &r);
    EXPECT_EQ(r.left, g.cx - g.w / 2);
    EXPECT_EQ(r.right, g.cx + g.w / 2);
    EXPECT_EQ(r.top, g.cy - g.h / 2);
    EXPECT_EQ(r.bottom, g.cy + g.h / 2);
  }

  BlockNum page_ = 0;
  WindowRecord* record_ = nullptr;
  ScriptedUser user_;
};

using AdjustTest = AdjustFixture;
using TrackTest = AdjustFixture;

// A 40 x 20 box centred on (0, 0): left -20, top -10, right 20, bottom 10.
constexpr int kHandleH[8] = {-20, 0, 20, 20, 20, 0, -20, -20};
constexpr int kHandleV[8] = {-10, -10, -10, 0, 10, 10, 10, 0};

TEST_F(AdjustTest, EachHandleMovesItsOwnEdges) {
  BlockNum box = AddNode(TEMPLATE_BOX, 0, 0, 40, 20);
  // Every handle dragged by (6, 4): corners move two edges, mid-edge handles one.
  const Geometry after[8] = {
      {3, 2, 34, 16}, {0, 2, 40, 16}, {3, 2, 46, 16}, {3, 0, 46, 20},
      {3, 2, 46, 24}, {0, 2, 40, 24}, {3, 2, 34, 24}, {3, 0, 34, 20},
  };
  for (int handle = 0; handle < 8; ++handle) {
    SCOPED_TRACE(handle);
    SetObjectGeometry(box, 0, 0, CoordFromInt(40), CoordFromInt(20), 1);
    ASSERT_TRUE(Run());
    EXPECT_EQ(HandleAt(box, {static_cast<int16_t>(kHandleV[handle]),
                             static_cast<int16_t>(kHandleH[handle])}),
              handle);
    ASSERT_TRUE(
        user_.Pause()
            .Drag(kHandleH[handle], kHandleV[handle], kHandleH[handle] + 6, kHandleV[handle] + 4)
            .Play());
    ExpectGeometry(box, after[handle]);
    EXPECT_EQ(currentObject, box);
    EXPECT_FALSE(TestBlockFlag(box, FLAG_MARKED));
  }
}

TEST_F(AdjustTest, HandlesAreHitWithinFiveUnitsOutsideGroupMode) {
  BlockNum box = AddNode(TEMPLATE_BOX, 0, 0, 40, 20);
  struct Case {
    int dh, dv, handle;
  };
  for (Case c : {Case{5, 5, 4}, Case{-5, 0, 4}, Case{6, 0, -1}, Case{0, 6, -1}}) {
    SCOPED_TRACE(c.dh * 100 + c.dv);
    EXPECT_EQ(HandleAt(box, {static_cast<int16_t>(10 + c.dv), static_cast<int16_t>(20 + c.dh)}),
              c.handle);
  }
  SetGroupMode(true);
  EXPECT_EQ(HandleAt(box, {10, 20}), -1);
}

TEST_F(TrackTest, TopLeftDraggedPastBottomRightTurnsOverAndGoesOnWithHandle4) {
  BlockNum box = AddNode(TEMPLATE_BOX, 0, 0, 40, 20);
  // Past the opposite corner, then further: the edges that follow the pointer
  // now are the right and bottom ones.
  ASSERT_TRUE(user_.Press(-20, -10)
                  .During("adjusting", Adjusting)
                  .Move(30, 16)
                  .Move(40, 24)
                  .Release(40, 24)
                  .Play());
  ExpectGeometry(box, {30, 17, 20, 14});
}

TEST_F(TrackTest, ACollapsedRectIsWidenedToTwoUnits) {
  BlockNum box = AddNode(TEMPLATE_BOX, 0, 0, 40, 20);
  struct Case {
    int toH;
    Geometry after;
  };
  // The right edge onto the left one, and to one unit beside it.
  for (Case c : {Case{-20, {-20, 0, 2, 20}}, Case{-19, {-19, 0, 2, 20}}}) {
    SCOPED_TRACE(c.toH);
    SetObjectGeometry(box, 0, 0, CoordFromInt(40), CoordFromInt(20), 1);
    ASSERT_TRUE(Run());
    ASSERT_TRUE(user_.Pause().Drag(20, 0, c.toH, 0).Play());
    ExpectGeometry(box, c.after);
  }
}

TEST_F(TrackTest, CapsLockKeepsTheRatioAndHoldsMidEdgeHandles) {
  BlockNum box = AddNode(TEMPLATE_BOX, 0, 0, 40, 20);
  SetKeyToggled(KEY_CAPS_LOCK, true);
  // Handle 4 to make it 80 wide: the height follows the width, 80 x 40.
  ASSERT_TRUE(user_.Drag(20, 10, 60, 12).Play());
  ExpectGeometry(box, {20, 10, 80, 40});
  // The right edge's handle does nothing while the ratio is kept.
  ASSERT_TRUE(user_.Drag(60, 10, 90, 10).Play());
  ExpectGeometry(box, {20, 10, 80, 40});
}

TEST_F(TrackTest, ShiftMovesTheRectAndCtrlKeepsOneAxis) {
  BlockNum box = AddNode(TEMPLATE_BOX, 0, 0, 40, 20);
  struct Case {
    uint32_t mods;
    Geometry after;
  };
  for (Case c :
       {Case{HOST_SHIFT, {16, 7, 40, 20}}, Case{HOST_SHIFT | HOST_CONTROL, {16, 0, 40, 20}},
        Case{HOST_CONTROL, {8, 0, 56, 20}}}) {
    SCOPED_TRACE(c.mods);
    SetObjectGeometry(box, 0, 0, CoordFromInt(40), CoordFromInt(20), 1);
    ASSERT_TRUE(Run());
    ASSERT_TRUE(user_.Pause().Drag(20, 10, 36, 17, c.mods).Play());
    ExpectGeometry(box, c.after);
  }
}

TEST_F(TrackTest, CtrlMeasuresTheMotionFromWhereItWasPressed) {
  BlockNum box = AddNode(TEMPLATE_BOX, 0, 0, 40, 20);
  // Free to (30, 20); with Ctrl from there by (3, 12): only the vertical part.
  ASSERT_TRUE(user_.Press(20, 10)
                  .During("adjusting", Adjusting)
                  .Move(30, 20)
                  .KeyDown(HOST_KEY_CONTROL, HOST_CONTROL)
                  .Move(33, 32, HOST_CONTROL)
                  .Release(33, 32, HOST_CONTROL)
                  .Play());
  ExpectGeometry(box, {5, 11, 50, 42});
}

TEST_F(TrackTest, EscapeOrADoubleClickCancelsAndTheScreenIsAsBefore) {
  BlockNum box = AddNode(TEMPLATE_BOX, 0, 0, 40, 20);
  ASSERT_TRUE(user_.Move(100, 100).Play());
  const PixelBuffer before = GrabWindowClient(record_->window);
  PixelBuffer during;

  // Escape while dragging handle 4 far out, the outline on the screen.
  ASSERT_TRUE(user_.Press(20, 10)
                  .During("adjusting", Adjusting)
                  .Move(60, 50)
                  .Do("look at the outline", [&] { during = GrabWindowClient(record_->window); })
                  .Do("escape, then release",
                      [&] {
                        TestHostKey(HOST_KEY_ESCAPE, 0, 0, "\x1b", true);
                        TestMouse(MOUSE_RELEASE, At(60, 50).x, At(60, 50).y);
                      })
                  .Play());
  ExpectGeometry(box, {0, 0, 40, 20});
  EXPECT_NE(during.pixels, before.pixels);
  EXPECT_EQ(GrabWindowClient(record_->window).pixels, before.pixels);

  // A double click on the handle: the second press's track ends at once, and the
  // drag after it changes nothing.
  ASSERT_TRUE(user_.Pause().Move(20, 10).Click(20, 10).Drag(20, 10, 60, 50).Play());
  ExpectGeometry(box, {0, 0, 40, 20});
  ASSERT_TRUE(user_.Move(100, 100).Play());
  EXPECT_EQ(GrabWindowClient(record_->window).pixels, before.pixels);
}

TEST_F(AdjustTest, AdjustGrowsAboutTheCentreFromTheBottomRightCorner) {
  BlockNum box = AddNode(TEMPLATE_BOX, 0, 0, 40, 20);
  WinPoint warped{};
  // Offscreen the pointer's jump is virtual: the host's positions after it are taken
  // relative to where the host's pointer stood.
  const WinPoint host = At(100, 100);
  const WinPoint beside = {static_cast<int16_t>(host.x + 10), static_cast<int16_t>(host.y + 6)};
  // The pointer stands on the corner (20, 10); moved from there by (10, 6) the
  // rect grows by as much on every side.
  ASSERT_TRUE(user_.Move(host)
                  .Key(kHostKeyF12)
                  .During("adjusting", Adjusting)
                  .Do("note the pointer", [&] { warped = GetCursorPos(); })
                  .Move(beside)
                  .Press(beside)
                  .AnyMoment()
                  .Release(host)
                  .Play());
  const WinPoint corner = ClientToScreen(frameWindow, At(20, 10));
  EXPECT_EQ(warped.x, corner.x);
  EXPECT_EQ(warped.y, corner.y);
  ExpectGeometry(box, {0, 0, 60, 32});
}

// The outline that follows the pointer is the polygon's own, mapped into the rect:
// a triangle's top edge is its apex alone, where a box would have a whole edge.
TEST_F(AdjustTest, APolygonIsTrackedByItsOwnOutline) {
  NodeVertex v[3] = {{CoordFromInt(-20), CoordFromInt(10)},
                     {CoordFromInt(20), CoordFromInt(10)},
                     {CoordFromInt(0), CoordFromInt(-10)}};
  NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_POLYGON, 3, v);
  t->attributes.linePattern = LINE_SOLID;
  BlockNum triangle = CreateNode(&pageDefaults, page_, t, 0, 3, v, 2);
  ASSERT_NE(triangle, 0);
  SetCurrentObject(triangle, 0);
  ASSERT_TRUE(Run());
  PixelBuffer during;
  const WinPoint host = At(100, 100);
  ASSERT_TRUE(user_.Move(host).Play());
  ShowSelection(triangle, 0);
  const PixelBuffer before = GrabWindowClient(record_->window);
  // From the corner (20, 10) by (10, 6): the rect grows to (-30, -16)-(30, 16).
  ASSERT_TRUE(user_.Key(kHostKeyF12)
                  .During("adjusting", Adjusting)
                  .Move({static_cast<int16_t>(host.x + 10), static_cast<int16_t>(host.y + 6)})
                  .Do("look at the outline", [&] { during = GrabWindowClient(record_->window); })
                  .KeyDown(HOST_KEY_ESCAPE, 0, "\x1b")
                  .AnyMoment()
                  .KeyUp(HOST_KEY_ESCAPE, 0, "\x1b")
                  .Play());
  const Rect& area = record_->port.portArea;
  auto changed = [&](int h, int vv) {
    return during.At(h - area.left, vv - area.top) != before.At(h - area.left, vv - area.top);
  };
  int topEdge = 0, apex = 0, slant = 0;
  for (int h = -30; h <= -6; ++h)
    topEdge += changed(h, -16);
  for (int h = -2; h <= 2; ++h)
    apex += changed(h, -16) || changed(h, -15);
  for (int dv = -1; dv <= 1; ++dv)
    slant += changed(-15, dv) || changed(-16, dv) || changed(-14, dv);  // the left side's middle
  EXPECT_EQ(topEdge, 0);
  EXPECT_GT(apex, 0);
  EXPECT_GT(slant, 0);
  EXPECT_EQ(GetBlockField(triangle, SEL_WIDTH), CoordFromInt(40));  // cancelled
  EXPECT_EQ(GetBlockField(triangle, SEL_HEIGHT), CoordFromInt(20));
  ShowSelection(triangle, 0);
  EXPECT_EQ(GrabWindowClient(record_->window).pixels, before.pixels);
}

TEST_F(AdjustTest, MovePointerToBringsThePointIntoViewFirst) {
  const Rect view = record_->port.portArea;
  const Point far = {static_cast<int16_t>(view.bottom + 200), static_cast<int16_t>(view.left + 50)};
  MovePointerTo(far);
  const Rect& now = record_->port.portArea;
  EXPECT_GE(far.v + 10, now.top);
  EXPECT_LE(far.v + 10, now.bottom);
  const WinPoint client = {static_cast<int16_t>(far.h - now.left),
                           static_cast<int16_t>(far.v - now.top)};
  const WinPoint screen = ClientToScreen(record_->window, client);
  EXPECT_EQ(GetCursorPos().x, screen.x);
  EXPECT_EQ(GetCursorPos().y, screen.y);
}

TEST_F(AdjustTest, LabelsAreNotAdjusted) {
  BlockNum label = AddNode(TEMPLATE_LABEL, 0, 0, 40, 20);
  SetBlockFlag(label, FLAG_LABEL, 1);
  ASSERT_TRUE(user_.Drag(20, 10, 50, 30).Pause().Play());
  ExpectGeometry(label, {0, 0, 40, 20});
  const WinPoint pointer = GetCursorPos();
  AdjustObject(label, -1);
  EXPECT_EQ(GetCursorPos().x, pointer.x);  // not even the pointer moved
  ExpectGeometry(label, {0, 0, 40, 20});
}

TEST_F(AdjustTest, MoveObjectToCarriesAPolygonsVerticesAndSetsTheDisplacement) {
  NodeVertex v[3] = {{CoordFromInt(0), CoordFromInt(-10)},
                     {CoordFromInt(10), CoordFromInt(10)},
                     {CoordFromInt(-10), CoordFromInt(10)}};
  NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_POLYGON, 3, v);
  BlockNum polygon = CreateNode(&pageDefaults, page_, t, 0, 3, v, 2);
  ASSERT_NE(polygon, 0);
  MoveObjectTo(polygon, CoordFromInt(30), CoordFromInt(5));
  EXPECT_EQ(lastDisplacementX, CoordFromInt(30));
  EXPECT_EQ(lastDisplacementY, CoordFromInt(5));
  const auto* moved =
      static_cast<const NodeVertex*>(HandleAddress(GetBlockField(polygon, SEL_GEOMETRY2)));
  ASSERT_NE(moved, nullptr);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(moved[i].x, v[i % 3].x + CoordFromInt(30));
    EXPECT_EQ(moved[i].y, v[i % 3].y + CoordFromInt(5));
  }
  const Rect outline = NodeRect(polygon);
  EXPECT_EQ(outline.left, 20);
  EXPECT_EQ(outline.bottom, 15);
  // Setting what is there already moves nothing.
  SetObjectGeometry(polygon, GetBlockField(polygon, SEL_CENTER_X),
                    GetBlockField(polygon, SEL_CENTER_Y), GetBlockField(polygon, SEL_WIDTH),
                    GetBlockField(polygon, SEL_HEIGHT), 1);
  EXPECT_EQ(lastDisplacementX, 0);
  EXPECT_EQ(lastDisplacementY, 0);
}

}  // namespace
