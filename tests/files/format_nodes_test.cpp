// Nodes in diagram files: a node of every shape, each with attributes of its own,
// saved and opened again with the same slots and the same geometry.
#include <cstring>
#include <vector>

#include "editor/windows.h"
#include "graphics/port.h"
#include "objects/objects.h"
#include "pages/pages_internal.h"
#include "resources/commands.h"
#include "tests/files/format_fixture.h"

namespace {

class FormatNodesTest : public FormatTest {
 protected:
  void SetUp() override {
    FormatTest::SetUp();
    ResetPageSettings();
  }

  // What must come back: slots 6..27 and the geometry the slots stand for.
  struct Saved {
    std::vector<int32_t> slots;
    Rect rect;
    std::vector<int32_t> vertices;  // polygon: the vertex array
    std::vector<uint8_t> outline;   // polygon: the outline record
    Rect pictureFrame;
    uint16_t pictureSize;
  };
  static Saved Take(BlockNum node) {
    Saved s = {};
    s.slots.resize(22);
    ReadBlockSlots(node, SLOTS_6_27, s.slots.data());
    s.rect = NodeRect(node);
    if (GetBlockField(node, SEL_SHAPE) == SHAPE_POLYGON) {
      auto v = static_cast<Handle>(GetBlockField(node, SEL_GEOMETRY2));
      auto o = static_cast<Handle>(GetBlockField(node, SEL_GEOMETRY));
      if (IsLiveHandle(v)) {
        const auto* p = static_cast<const int32_t*>(HandleAddress(v));
        s.vertices.assign(p, p + HandleSize(v) / 4);
      }
      if (IsLiveHandle(o)) {
        const auto* p = static_cast<const uint8_t*>(HandleAddress(o));
        s.outline.assign(p, p + HandleSize(o));
      }
    }
    if (GetBlockField(node, SEL_SHAPE) == SHAPE_PICTURE) {
      auto h = static_cast<Handle>(GetBlockField(node, SEL_GEOMETRY));
      if (IsLiveHandle(h)) {
        const auto* r = static_cast<const PictureRecord*>(HandleAddress(h));
        s.pictureFrame = r->frame;
        s.pictureSize = r->size;
      }
    }
    return s;
  }
  static void ExpectSame(const Saved& a, const Saved& b) {
    EXPECT_EQ(a.slots, b.slots);
    EXPECT_TRUE(RectEqual(a.rect, b.rect));
    EXPECT_EQ(a.vertices, b.vertices);
    EXPECT_EQ(a.outline, b.outline);
    EXPECT_TRUE(RectEqual(a.pictureFrame, b.pictureFrame));
    EXPECT_EQ(a.pictureSize, b.pictureSize);
  }

  // A picture node framing (top, left)-(top + 30, left + 40), a black square inside.
  static BlockNum AddPicture(BlockNum page, int16_t top, int16_t left) {
    WindowRecord* record = &PageWindowTable[GetBlockField(page, SEL_PAGE_WINDOW) - 1];
    SelectPort(&record->port);
    const Rect frame = {top, left, static_cast<int16_t>(top + 30), static_cast<int16_t>(left + 40)};
    Handle picture = PictureOpen(frame);
    if (!picture) return 0;
    UseFillPattern(1);
    PaintRectShape({static_cast<int16_t>(top + 5), static_cast<int16_t>(left + 5),
                    static_cast<int16_t>(top + 15), static_cast<int16_t>(left + 15)});
    PictureClose();
    // A copy: the box template itself is shared by every later box.
    NodeTemplate t = *PrepareNodeTemplate(TEMPLATE_BOX);
    t.shape = SHAPE_PICTURE;
    t.centerX = CoordFromInt(left + 20);
    t.centerY = CoordFromInt(top + 15);
    t.width = CoordFromInt(40);
    t.height = CoordFromInt(30);
    BlockNum node = CreateNode(&pageDefaults, page, &t, 0, 0, nullptr, 0);
    SetBlockField(node, SEL_GEOMETRY, static_cast<int32_t>(picture));
    return node;
  }
};

TEST_F(FormatNodesTest, NodesOfEveryShapeSurviveSaveAndOpen) {
  BlockNum page = NewPageCommand();
  ASSERT_NE(page, 0);
  Run();
  // Each made at the automatic place, then given attributes of its own.
  struct Made {
    int16_t tool;
    int32_t line, fill, flags;
    Coord thickness;
    uint8_t logic;
  } made[] = {
      {TOOL_BOX, LINE_DASHED, FILL_FORWARD, FLAG_NOT_SELECTABLE, CoordFromInt(2), PEN_XOR},
      {TOOL_ROUNDED_BOX, LINE_DOTTED, FILL_GREY, 0, THICKNESS_QUARTER, PEN_OR},
      {TOOL_ELLIPSE, LINE_SOLID, FILL_BLACK, 0, CoordFromInt(1), PEN_COPY},
      {TOOL_REGULAR_POLYGON, LINE_DASH_DOT, FILL_DIAGONAL_CROSS, 0, CoordFromInt(4), PEN_INVERT},
      {TOOL_WEDGE, LINE_NONE, FILL_WHITE, 0, THICKNESS_QUARTER, PEN_COPY},
  };
  std::vector<BlockNum> nodes;
  for (const Made& m : made) {
    BlockNum node = CreateWithoutMouse(m.tool);
    ASSERT_NE(node, 0) << m.tool;
    SetBlockField(node, SEL_LINE_PATTERN, m.line);
    SetBlockField(node, SEL_FILL_PATTERN, m.fill);
    SetBlockField(node, SEL_LINE_THICKNESS, m.thickness);
    SetBlockField(node, SEL_PEN_MODE, m.logic);
    SetBlockFlag(node, m.flags, 1);
    SetBlockField(node, SEL_TEXT_DX, CoordFromInt(3) + 5);
    nodes.push_back(node);
  }
  // A polygon drawn freely, its vertices off whole units.
  NodeVertex drawn[4] = {{CoordFromInt(100) + 77, CoordFromInt(-50)},
                         {CoordFromInt(160), CoordFromInt(-20) + 3},
                         {CoordFromInt(130) - 9, CoordFromInt(40)},
                         {CoordFromInt(90), CoordFromInt(10) + 1}};
  nodes.push_back(CreateNode(&pageDefaults, page, PrepareNodeTemplate(TEMPLATE_POLYGON, 4, drawn),
                             0, 4, drawn, 0));
  nodes.push_back(AddPicture(page, -100, 50));
  // A label: a box with the label flags.
  NodeTemplate* label = PrepareNodeTemplate(TEMPLATE_LABEL);
  label->centerX = CoordFromInt(-40);
  label->centerY = CoordFromInt(120);
  BlockNum l = CreateNode(&pageDefaults, page, label, 0, 0, nullptr, 0);
  SetBlockFlag(l, int32_t{FLAG_NO_OUTLINE} | FLAG_LABEL | FLAG_LABEL_TEXT, 1);
  nodes.push_back(l);
  for (BlockNum n : nodes)
    ASSERT_NE(n, 0);
  ASSERT_EQ(GetBlockField(nodes[3], SEL_SHAPE), SHAPE_POLYGON);

  std::vector<Saved> before;
  for (BlockNum n : nodes)
    before.push_back(Take(n));
  ASSERT_EQ(Save("NODES.DSD"), 1);
  ASSERT_EQ(Open("NODES.DSD"), 0);
  EXPECT_EQ(Alerts(), "");
  // The page came back in a window and was cleaned up as it was shown.
  ASSERT_EQ(currentPage, page);
  EXPECT_NE(PageWindowOf(page), nullptr);
  EXPECT_EQ(GetBlockField(page, SEL_PAGE_CLEANED), 1);
  for (size_t i = 0; i < nodes.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectSame(Take(nodes[i]), before[i]);
  }
}

}  // namespace
