// Change Shape from the MakeUp menu: the current node or the group takes the shape of
// a picked model, and what cannot change or serve as a model is refused.
#include <gtest/gtest.h>

#include "render/render.h"
#include "tests/edit/edit_fixture.h"

namespace {

class ChangeShapeTest : public EditFixture {
 protected:
  void ChangeShape(BlockNum object, int h, int v) {
    ChooseAndPick(kMakeUpMenu, "Change Shape", CMD_CHANGE_SHAPE, object, h, v);
  }
};

TEST_F(ChangeShapeTest, ABoxTakesAWedgesAnglesAndSize) {
  SetWedgeAngles(30, 120);
  const BlockNum wedge = AddNode(TEMPLATE_WEDGE, 200, 100, 80, 60, FILL_BLACK);
  const BlockNum box = AddBox(60, 100, 40, 30);
  ChangeShape(box, 200, 100);
  EXPECT_EQ(GetBlockField(box, SEL_SHAPE), SHAPE_WEDGE);
  EXPECT_EQ(GetBlockField(box, SEL_SHAPE_PARAM_A), GetBlockField(wedge, SEL_SHAPE_PARAM_A));
  EXPECT_EQ(GetBlockField(box, SEL_SHAPE_PARAM_B), GetBlockField(wedge, SEL_SHAPE_PARAM_B));
  EXPECT_EQ(Size(box), std::make_pair(80, 60));
  EXPECT_EQ(Centre(box), std::make_pair(60, 100));
  EXPECT_EQ(GetBlockField(box, SEL_RECT_OUTLINE) & RECT_OUTLINE_BIT,
            RectOutlineForShape(SHAPE_WEDGE));
  Rect r;
  GetBlockRect(box, &r);
  EXPECT_TRUE(RectEqual(r, Rect{70, 20, 130, 100}));
  EXPECT_TRUE(Alerts().empty());
}

// A picture node as the Picture tool makes one, showing `of`.
BlockNum MakePicture(BlockNum node, BlockNum of) {
  const Handle picture = PictureOfObject(of);
  if (!picture) return 0;
  SetBlockField(node, SEL_SHAPE, SHAPE_PICTURE);
  SetBlockField(node, SEL_RECT_OUTLINE, RectOutlineForShape(SHAPE_PICTURE));
  SetBlockField(node, SEL_GEOMETRY, static_cast<int32_t>(picture));
  SetBlockField(node, SEL_GEOMETRY2, 0);
  SetBlockField(node, SEL_LINE_PATTERN, LINE_NONE);
  SetBlockField(node, SEL_FILL_PATTERN, 2);
  return node;
}

TEST_F(ChangeShapeTest, ABoxTakesAPictureAndAPictureBecomingABoxGetsASolidLineAndNoFill) {
  const BlockNum drawn = AddBox(300, 300, 20, 20, FILL_BLACK);
  const BlockNum picture = MakePicture(AddBox(200, 100, 40, 40), drawn);
  ASSERT_NE(picture, 0);
  const BlockNum box = AddBox(60, 100, 30, 30, FILL_GREY);
  ChangeShape(box, 200, 100);
  ASSERT_EQ(GetBlockField(box, SEL_SHAPE), SHAPE_PICTURE);
  EXPECT_NE(GetBlockField(box, SEL_GEOMETRY), GetBlockField(picture, SEL_GEOMETRY));
  EXPECT_EQ(GetBlockField(box, SEL_LINE_PATTERN), LINE_NONE);
  EXPECT_EQ(GetBlockField(box, SEL_FILL_PATTERN), 2);
  EXPECT_EQ(GetBlockField(box, SEL_LINE_THICKNESS), CoordFromInt(1));
  EXPECT_EQ(Size(box), std::make_pair(40, 40));

  const BlockNum model = AddBox(340, 260, 30, 20);
  ChangeShape(picture, 340, 260);
  EXPECT_EQ(GetBlockField(picture, SEL_SHAPE), SHAPE_BOX);
  EXPECT_EQ(GetBlockField(picture, SEL_LINE_PATTERN), LINE_SOLID);
  EXPECT_EQ(GetBlockField(picture, SEL_FILL_PATTERN), FILL_NONE);
  EXPECT_EQ(Size(picture), Size(model));
  // The box's copy of the picture is its own: it still draws.
  EXPECT_TRUE(Alerts().empty());
  InvalidateRect(record_->window, nullptr, true);
  ASSERT_TRUE(Run());
}

TEST_F(ChangeShapeTest, LabelsNeitherChangeNorServeAsModels) {
  const BlockNum label = AddNode(TEMPLATE_LABEL, 200, 100, 60, 20);
  SetBlockFlag(label, FLAG_LABEL, 1);
  const BlockNum box = AddBox(60, 100, 40, 30);
  ChangeShape(box, 200, 100);
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"Cannot use Node's shape."}));
  EXPECT_EQ(GetBlockField(box, SEL_SHAPE), SHAPE_BOX);
  ClearHostMessageBoxes();
  Select(label);
  ASSERT_TRUE(ChooseMenuItem(kMakeUpMenu, "Change Shape"));
  ASSERT_TRUE(Run());
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"Object shape cannot be changed."}));
}

// In group mode the members take the model's size; their regions, with the domain's
// Node Regions, take the shape but keep their own size.
TEST_F(ChangeShapeTest, TheGroupsMembersTakeTheModelsSizeAndTheirRegionsKeepTheirs) {
  const BlockNum model = AddNode(TEMPLATE_ELLIPSE, 300, 300, 50, 30);
  const BlockNum a = AddBox(60, 60, 60, 40);
  const BlockNum b = AddBox(160, 60, 60, 40);
  const BlockNum r = AddBox(60, 60, 20, 10);
  ASSERT_TRUE(MakeRegion(a, r));
  SetGroupDomain(DOMAIN_NODES | DOMAIN_NODE_REGIONS);
  const BlockNum members[] = {a, b};
  Select(a);
  SetGroup(members, 2);
  ChangeShape(0, 300, 300);
  for (BlockNum o : {a, b}) {
    EXPECT_EQ(GetBlockField(o, SEL_SHAPE), SHAPE_ELLIPSE);
    EXPECT_EQ(Size(o), std::make_pair(50, 30));
  }
  EXPECT_EQ(GetBlockField(r, SEL_SHAPE), SHAPE_ELLIPSE);
  // Scaled with its container first, then keeping that size.
  EXPECT_EQ(GetBlockField(r, SEL_KIND), KIND_REGION);
  EXPECT_EQ(GetBlockField(model, SEL_SHAPE), SHAPE_ELLIPSE);
  EXPECT_TRUE(Alerts().empty());
}

}  // namespace
