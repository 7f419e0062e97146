/*
 * Checks how nodes come into being on a page, how a block copy gets resources of its own, and how
 * those are released. A test prepares a template and passes it to CreateNode; the results are read
 * back through block fields and handles. Polygon vertices go in twice, first for the template's
 * bounds and then for the stored geometry. The copying tests start from ByteCopy, whose result
 * shares handles with its source until CopyNodeResources has run. Wedge angles, hooks and the
 * allocation failure count outlast a call, so the tests that change them set them back.
 */
#include <cstring>
#include <initializer_list>

#include "tests/objects/nodes_fixture.h"

namespace {

// Looks through the four consecutive slots from SEL_HISTORY on; which of them holds the node makes
// no difference.
bool InHistory(BlockNum stub, BlockNum node) {
  for (int i = 0; i < 4; ++i)
    if (GetBlockField(stub, SEL_HISTORY + i) == node) return true;
  return false;
}

// The bounds are 30 x 40 points, so the centre is (15, 20), not the average of the vertices. Tests
// pass a local copy, which leaves this constant usable as the expected value afterwards.
const NodeVertex kTriangle[] = {{Pt(0), Pt(0)}, {Pt(30), Pt(10)}, {Pt(10), Pt(40)}};

using NodeCreateTest = NodesTest;

TEST_F(NodeCreateTest, EachTemplateGivesItsSlotsAndGeometry) {
  struct Case {
    NodeTemplateKind kind;
    int32_t shape;
    int32_t rectOutline;
    double width, height;
    int32_t paramA, paramB;
  } cases[] = {
      {TEMPLATE_BOX, SHAPE_BOX, 1, 40, 40, 0, 0},
      {TEMPLATE_ELLIPSE, SHAPE_ELLIPSE, 0, 40, 40, 0, 0},
      {TEMPLATE_ROUNDED_BOX, SHAPE_ROUNDED_BOX, 1, 40, 40, Pt(10), Pt(10)},
      {TEMPLATE_WEDGE, SHAPE_WEDGE, 0, 40, 40, 0, 270},
      {TEMPLATE_LABEL, SHAPE_BOX, 1, 20, 20, 0, 0},
  };
  BlockNum list = PageStub(page_, NODE_STUB);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    NodeTemplate* t = PrepareNodeTemplate(c.kind);
    t->centerX = Pt(-230);
    t->centerY = Pt(-300);
    BlockNum node = CreateNode(&pageDefaults, page_, t, 0, 0, nullptr, 0);
    ASSERT_NE(node, 0);
    // Nodes are appended, so the new one comes last although those of the earlier cases are still
    // in the list.
    EXPECT_EQ(LastChild(list), node);
    EXPECT_TRUE(InHistory(list, node));
    EXPECT_EQ(GetBlockField(node, SEL_KIND), KIND_NODE);
    EXPECT_EQ(GetBlockField(node, SEL_SHAPE), c.shape);
    EXPECT_EQ(GetBlockField(node, SEL_RECT_OUTLINE), c.rectOutline);
    EXPECT_EQ(GetBlockField(node, SEL_LINE_PATTERN), LINE_SOLID);
    EXPECT_EQ(GetBlockField(node, SEL_LINE_THICKNESS), THICKNESS_QUARTER);
    EXPECT_EQ(GetBlockField(node, SEL_PEN_MODE), PEN_COPY);
    EXPECT_EQ(GetBlockField(node, SEL_FILL_PATTERN), 0);
    EXPECT_EQ(GetBlockField(node, SEL_WIDTH), Pt(c.width));
    EXPECT_EQ(GetBlockField(node, SEL_HEIGHT), Pt(c.height));
    EXPECT_EQ(GetBlockField(node, SEL_SHAPE_PARAM_A), c.paramA);
    EXPECT_EQ(GetBlockField(node, SEL_SHAPE_PARAM_B), c.paramB);
    // Rect lists top, left, bottom, right, so the vertical centre comes first: a 40-point box
    // gives {-320, -250, -280, -210}, the 20-point label {-310, -240, -290, -220}.
    int16_t half = static_cast<int16_t>(c.width / 2);
    Rect expected = {static_cast<int16_t>(-300 - half), static_cast<int16_t>(-230 - half),
                     static_cast<int16_t>(-300 + half), static_cast<int16_t>(-230 + half)};
    EXPECT_EQ(RectOf(node), expected);
  }
  EXPECT_EQ(DefaultAttributes.kind, 0);  // initialised by the first creation
}

TEST_F(NodeCreateTest, ScaledPageStoresPageUnits) {
  BlockNum page = MakePage(512, 128);
  NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_BOX);
  BlockNum node = CreateNode(&pageDefaults, page, t, 0, 0, nullptr, 0);
  ASSERT_NE(node, 0);
  // Scale 256 is 1:1, so 512 and 128 are factors of 2 and 0.5, and the 40-point box is stored as
  // 80 x 20. Thickness follows the horizontal factor: 0.25 x 2 = 0.5.
  EXPECT_EQ(GetBlockField(node, SEL_WIDTH), Pt(80));
  EXPECT_EQ(GetBlockField(node, SEL_HEIGHT), Pt(20));
  EXPECT_EQ(GetBlockField(node, SEL_LINE_THICKNESS), Pt(0.5));
}

TEST_F(NodeCreateTest, WedgeArcWrapsNegativeAngles) {
  wedgeStartAngle = 300;
  wedgeEndAngle = 90;
  NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_WEDGE);
  EXPECT_EQ(t->shapeParamA, 300);
  // The second parameter is the arc from start to end, not the end angle: 90 - 300 = -210, and a
  // full turn added gives 150.
  EXPECT_EQ(t->shapeParamB, 150);
  // The wedge row of the template test expects these values of the globals, start 0 and arc 270.
  wedgeStartAngle = 0;
  wedgeEndAngle = 270;
}

TEST_F(NodeCreateTest, PolygonTemplateTakesItsVerticesBounds) {
  NodeVertex v[3];
  std::memcpy(v, kTriangle, sizeof v);
  NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_POLYGON, 3, v);
  EXPECT_EQ(t->width, Pt(30));
  EXPECT_EQ(t->height, Pt(40));
  EXPECT_EQ(t->centerX, Pt(15));
  EXPECT_EQ(t->centerY, Pt(20));
  BlockNum node = CreateNode(&pageDefaults, page_, t, 0, 3, v, 0);
  ASSERT_NE(node, 0);
  Rect bounds = NodeRect(node);
  EXPECT_EQ(bounds, (Rect{0, 0, 40, 30}));
}

TEST_F(NodeCreateTest, AutoPlaceMovesPolygonVerticesWithTheCentre) {
  // The hook shifts the centre by 1 << 20, which is 32 points at 32768 units to the point.
  SetNodeHooks({[](const PageDefaults*, BlockNum, NodeTemplate* t) { t->centerX += 1 << 20; },
                nullptr, nullptr, nullptr, nullptr});
  NodeVertex v[3];
  std::memcpy(v, kTriangle, sizeof v);
  NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_POLYGON, 3, v);
  // The fourth argument, 0 in the other tests, asks for the placing hook.
  BlockNum node = CreateNode(&pageDefaults, page_, t, 1, 3, v, 0);
  // Cleared before the assertion, since a failing ASSERT_NE returns at once and would leave the
  // hook installed.
  SetNodeHooks({});
  ASSERT_NE(node, 0);
  // Left and right go from 0 and 30 to 32 and 62; top and bottom stay.
  EXPECT_EQ(NodeRect(node), (Rect{0, 32, 40, 62}));
}

TEST_F(NodeCreateTest, FailedGeometryDestroysTheBlock) {
  NodeVertex v[3];
  std::memcpy(v, kTriangle, sizeof v);
  NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_POLYGON, 3, v);
  BlockNum list = PageStub(page_, NODE_STUB);
  MemFailNextAllocs(1);  // the block itself comes from the store; the vertex array fails
  EXPECT_EQ(CreateNode(&pageDefaults, page_, t, 0, 3, v, 0), 0);
  // Cancels a failure that was not used up, so that it cannot hit the checks below.
  MemFailNextAllocs(0);
  EXPECT_EQ(FirstChild(list), 0);
  EXPECT_NE(Shown().find("Cannot allocate node head."), std::string::npos) << Shown();
}

TEST_F(NodeCreateTest, PageWithoutNodeListCannotTakeANode) {
  // Built by hand with the page kind but no node stub, so there is no list to put a node in.
  BlockNum bare = NewBlock(RootStub(PAGE_LIST), POS_LAST);
  SetBlockField(bare, SEL_KIND, KIND_PAGE);
  EXPECT_EQ(CreateNode(&pageDefaults, bare, PrepareNodeTemplate(TEMPLATE_BOX), 0, 0, nullptr, 0),
            0);
  EXPECT_NE(Shown().find("Cannot allocate node."), std::string::npos) << Shown();
}

// A byte copy of a block as duplication makes it, then its own resources.
BlockNum ByteCopy(BlockNum source) {
  BlockNum copy = NewBlock(ParentOf(source), POS_LAST);
  StructureBlock image;
  ReadBlockSlots(source, SLOTS_ALL, &image);
  // Slots 0 to 5 stay as NewBlock set them; the source's values there are not taken over.
  WriteBlockSlots(copy, SLOTS_6_27, &image.slots[6]);
  // These fields take the source's handles themselves, not copies of what they refer to. Releasing
  // the source at this point would leave the copy with dead handles.
  SetBlockField(copy, SEL_TEXT, GetBlockField(source, SEL_TEXT));
  SetBlockField(copy, SEL_GEOMETRY, GetBlockField(source, SEL_GEOMETRY));
  SetBlockField(copy, SEL_GEOMETRY2, GetBlockField(source, SEL_GEOMETRY2));
  return copy;
}

TEST_F(NodeCreateTest, CopyGetsItsOwnHandlesAndReleaseFreesThem) {
  NodeVertex v[3];
  std::memcpy(v, kTriangle, sizeof v);
  BlockNum node =
      CreateNode(&pageDefaults, page_, PrepareNodeTemplate(TEMPLATE_POLYGON, 3, v), 0, 3, v, 0);
  ASSERT_NE(node, 0);
  GiveText(node, "hello");
  // Set to nonzero values first; otherwise the checks that the copy has them cleared would prove
  // nothing.
  SetBlockField(node, SEL_SUBPAGE, page_);
  SetBlockField(node, SEL_PORT_OF, node);
  SetBlockFlag(node, FLAG_TEXT_PARENT, 1);
  // Three bytes without a terminating zero, hence the size check and memcmp further down.
  ASSERT_NE(AttachBlockData(node, 3), 0u);
  std::memcpy(LockBlockData(node), "abc", 3);
  UnlockBlockData(node);

  BlockNum copy = ByteCopy(node);
  ASSERT_TRUE(CopyNodeResources(node, copy));
  EXPECT_EQ(GetBlockField(copy, SEL_SUBPAGE), 0);
  EXPECT_EQ(GetBlockField(copy, SEL_PORT_OF), 0);
  EXPECT_FALSE(TestBlockFlag(copy, FLAG_TEXT_PARENT));
  for (int16_t sel :
       std::initializer_list<int16_t>{SEL_GEOMETRY, SEL_GEOMETRY2, SEL_TEXT, SEL_DATA}) {
    SCOPED_TRACE(sel);
    EXPECT_NE(GetBlockField(copy, sel), 0);
    EXPECT_NE(GetBlockField(copy, sel), GetBlockField(node, sel));
  }
  // Read before the release, which sets both fields to 0.
  Handle oldOutline = static_cast<Handle>(GetBlockField(node, SEL_GEOMETRY));
  Handle oldArray = static_cast<Handle>(GetBlockField(node, SEL_GEOMETRY2));
  ReleaseNodeResources(node);
  EXPECT_FALSE(IsLiveHandle(oldOutline));
  EXPECT_FALSE(IsLiveHandle(oldArray));
  EXPECT_EQ(GetBlockField(node, SEL_GEOMETRY), 0);
  EXPECT_EQ(GetBlockField(node, SEL_GEOMETRY2), 0);
  ASSERT_TRUE(ReleaseBlock(node, 0));

  // The copy's handles outlive the source's.
  EXPECT_EQ(NodeRect(copy), (Rect{0, 0, 40, 30}));
  EXPECT_EQ(TextOf(copy), "hello");
  ASSERT_EQ(BlockDataSize(copy), 3u);
  EXPECT_EQ(std::memcmp(LockBlockData(copy), "abc", 3), 0);
  UnlockBlockData(copy);
  const auto* array = static_cast<const NodeVertex*>(
      HandleAddress(static_cast<Handle>(GetBlockField(copy, SEL_GEOMETRY2))));
  // Index 3 is the closing vertex: the first one, repeated after the three given.
  EXPECT_EQ(array[3].x, kTriangle[0].x);
  EXPECT_EQ(array[3].y, kTriangle[0].y);
}

TEST_F(NodeCreateTest, PictureCopyAndReleaseOwnTheRecord) {
  BlockNum node =
      CreateNode(&pageDefaults, page_, PrepareNodeTemplate(TEMPLATE_BOX), 0, 0, nullptr, 0);
  // The box is turned into a picture by hand: the shape is changed and SEL_GEOMETRY is given the
  // handle of a record.
  SetBlockField(node, SEL_SHAPE, SHAPE_PICTURE);
  Handle record = AllocHandle(sizeof(PictureRecord));
  auto* pic = static_cast<PictureRecord*>(HandleAddress(record));
  *pic = {};
  pic->frame = {1, 2, 3, 4};
  SetBlockField(node, SEL_GEOMETRY, static_cast<int32_t>(record));

  BlockNum copy = ByteCopy(node);
  ASSERT_TRUE(CopyNodeResources(node, copy));
  Handle copied = static_cast<Handle>(GetBlockField(copy, SEL_GEOMETRY));
  EXPECT_NE(copied, record);
  // A picture's rectangle is its record's frame, so this shows that the contents came across to
  // the new handle.
  EXPECT_EQ(NodeRect(copy), (Rect{1, 2, 3, 4}));
  ReleaseNodeResources(node);
  EXPECT_FALSE(IsLiveHandle(record));
  EXPECT_EQ(GetBlockField(node, SEL_GEOMETRY), 0);
  EXPECT_TRUE(IsLiveHandle(copied));
}

}  // namespace
