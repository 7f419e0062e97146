// Palette pages through the mouse: a click on a palette page's node picks up a copy
// (the node inverted, the palette tool chosen, the clipboard kept behind it), each
// click on the front page drops a copy there at that page's scale, and Escape or a
// command ends the pick-up without dropping anything.
#include <gtest/gtest.h>

#include <string>

#include "edit/edit.h"
#include "editor/cursors.h"
#include "editor/windows.h"
#include "objects/nodes.h"
#include "render/render.h"
#include "resources/commands.h"
#include "tests/shell/scripted_user.h"
#include "tests/shell/shell_fixture.h"

namespace {

class PaletteTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SetPrinterPageSize(CoordFromInt(576), CoordFromInt(756));
    palette_ = ShowNewPage(&paletteWindow_);
    ASSERT_NE(palette_, 0);
    SetBlockFlag(palette_, FLAG_PALETTE_PAGE, 1);
    SetBlockField(palette_, SEL_SCALE_X, 512);
    SetBlockField(palette_, SEL_SCALE_Y, 512);
    page_ = ShowNewPage(&pageWindow_);
    ASSERT_NE(page_, 0);
    SetBlockField(page_, SEL_SCALE_X, 128);
    SetBlockField(page_, SEL_SCALE_Y, 128);
    // Side by side: the palette on the left, the page in front on the right.
    MoveWindow(paletteWindow_->window, 0, 0, 300, 600);
    MoveWindow(pageWindow_->window, 320, 0, 600, 600);
    ASSERT_TRUE(Run());
    ASSERT_EQ(TopWindow(), pageWindow_);
    const Rect& a = paletteWindow_->port.portArea;
    centre_ = {static_cast<int16_t>((a.top + a.bottom) / 2),
               static_cast<int16_t>((a.left + a.right) / 2)};
    node_ = AddEllipse();
    ASSERT_NE(node_, 0);
    ASSERT_TRUE(Run());
    user_.Attach(pageWindow_);
  }

  void TearDown() override {
    user_.Detach();
    ShellTest::TearDown();
  }

  // An ellipse of 40 x 30 at 100 % (80 x 60 on the 200 % palette) in the middle of
  // its window, with its own attributes and a text.
  BlockNum AddEllipse() {
    NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_ELLIPSE);
    t->centerX = CoordFromInt(centre_.h);
    t->centerY = CoordFromInt(centre_.v);
    t->width = CoordFromInt(40);
    t->height = CoordFromInt(30);
    t->attributes.linePattern = LINE_SOLID;
    t->attributes.lineThickness = CoordFromInt(2);
    t->attributes.fillPattern = FILL_GREY;
    const BlockNum node = CreateNode(&pageDefaults, palette_, t, 0, 0, nullptr, 2);
    if (!node) return 0;
    Rect r;
    GetBlockRect(node, &r);
    Handle text = NewTextRecord(r, r);
    if (!text) return 0;
    SetBlockField(node, SEL_TEXT, static_cast<int32_t>(text));
    const std::string bytes = "Start";
    TextInsert(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int16_t>(bytes.size()),
               text);
    return node;
  }

  // A click in the palette window at one of its page points.
  bool ClickPalette(Point p) {
    const Rect& a = paletteWindow_->port.portArea;
    const WinPoint at = ClientToParent(paletteWindow_->window, {static_cast<int16_t>(p.h - a.left),
                                                                static_cast<int16_t>(p.v - a.top)});
    TestClick(at.x, at.y);
    return Run();
  }

  int PageNodeCount() const {
    int n = 0;
    for (BlockNum b = FirstChild(PageStub(page_, NODE_STUB)); b; b = NextSibling(b))
      ++n;
    return n;
  }

  static std::string Text(BlockNum node) {
    auto h = static_cast<Handle>(GetBlockField(node, SEL_TEXT));
    if (!h || !IsLiveHandle(h)) return "<none>";
    return std::string(reinterpret_cast<const char*>(TextBytes(h)),
                       static_cast<size_t>(TextLength(h)));
  }

  // Whether the palette window shows the pixel at a page point inverted: black where
  // the grey fill's pattern leaves white and the other way round cannot be told
  // apart, so the white margin just outside the ellipse's corner is looked at.
  bool CornerInverted() {
    EXPECT_TRUE(Run());
    const PixelBuffer shown = GrabWindowClient(paletteWindow_->window);
    const Rect& a = paletteWindow_->port.portArea;
    Rect r;
    ObjectBounds(node_, &r);
    // The top-left corner of the bounds lies outside the ellipse: white on the page.
    return (shown.At(r.left + 1 - a.left, r.top + 1 - a.top) & 0xFFFFFF) == 0;
  }

  BlockNum palette_ = 0, page_ = 0, node_ = 0;
  WindowRecord* paletteWindow_ = nullptr;
  WindowRecord* pageWindow_ = nullptr;
  Point centre_{};
  ScriptedUser user_;
};

TEST_F(PaletteTest, APickedNodeIsDroppedAtTheClickAtThePagesScale) {
  // Something already in the object clipboard stays there behind the pick-up.
  const BlockNum held = NewBlock(RootStub(CUT_COPY_STUB), POS_LAST);
  ASSERT_NE(held, 0);
  ASSERT_FALSE(CornerInverted());

  ASSERT_TRUE(ClickPalette(centre_));
  EXPECT_EQ(GetMode(), TOOL_PALETTE_DROP);
  EXPECT_EQ(PickedSource, node_);
  ASSERT_NE(PickedObject, 0);
  EXPECT_EQ(FirstChild(RootStub(CUT_COPY_STUB)), PickedObject);
  EXPECT_EQ(NextSibling(PickedObject), held);
  // Kept at 100 %.
  EXPECT_EQ(GetBlockField(PickedObject, SEL_WIDTH), CoordFromInt(40));
  EXPECT_TRUE(CornerInverted());
  // The palette window stayed behind; the palette cursor over the page.
  EXPECT_EQ(TopWindow(), pageWindow_);
  ASSERT_TRUE(user_.Move(30, 40).Play());
  EXPECT_EQ(CurrentCursorShape(), TOOL_PALETTE_DROP);

  // Two drops: each a copy centred on its click, at 50 %.
  ASSERT_TRUE(user_.Click(30, 40).Pause().Click(-50, 10).Play());
  ASSERT_EQ(PageNodeCount(), 2);
  const BlockNum first = FirstChild(PageStub(page_, NODE_STUB));
  const BlockNum second = NextSibling(first);
  for (BlockNum copy : {first, second}) {
    EXPECT_EQ(GetBlockField(copy, SEL_SHAPE), GetBlockField(node_, SEL_SHAPE));
    EXPECT_EQ(GetBlockField(copy, SEL_WIDTH), CoordFromInt(20));
    EXPECT_EQ(GetBlockField(copy, SEL_HEIGHT), CoordFromInt(15));
    EXPECT_EQ(GetBlockField(copy, SEL_LINE_PATTERN), LINE_SOLID);
    EXPECT_EQ(GetBlockField(copy, SEL_FILL_PATTERN), FILL_GREY);
    // Line thickness scales with the page: 4 on the palette is 1 at 50 %.
    EXPECT_EQ(GetBlockField(copy, SEL_LINE_THICKNESS), CoordFromInt(1));
    EXPECT_EQ(Text(copy), "Start");
    EXPECT_NE(GetBlockField(copy, SEL_TEXT), GetBlockField(node_, SEL_TEXT));
    // The text's box went with the copy.
    const auto* text = static_cast<const TextRecord*>(
        HandleAddress(static_cast<Handle>(GetBlockField(copy, SEL_TEXT))));
    Rect box;
    GetBlockRect(copy, &box);
    ASSERT_NE(text, nullptr);
    EXPECT_GE(text->view.left, box.left);
    EXPECT_LE(text->view.right, box.right);
    EXPECT_GE(text->view.top, box.top);
    EXPECT_LE(text->view.bottom, box.bottom);
  }
  EXPECT_EQ(GetBlockField(first, SEL_CENTER_X), CoordFromInt(30));
  EXPECT_EQ(GetBlockField(first, SEL_CENTER_Y), CoordFromInt(40));
  EXPECT_EQ(GetBlockField(second, SEL_CENTER_X), CoordFromInt(-50));
  EXPECT_EQ(currentObject, second);
  // The palette node itself is unchanged.
  EXPECT_EQ(GetBlockField(node_, SEL_WIDTH), CoordFromInt(80));

  // Escape ends it: the highlight goes, the clipboard is what it was.
  ASSERT_TRUE(user_.Escape().Play());
  EXPECT_EQ(GetMode(), 0);
  EXPECT_EQ(PickedObject, 0);
  EXPECT_EQ(PickedSource, 0);
  EXPECT_EQ(FirstChild(RootStub(CUT_COPY_STUB)), held);
  EXPECT_EQ(NextSibling(held), 0);
  EXPECT_FALSE(CornerInverted());
}

TEST_F(PaletteTest, EscapeOrACommandDropsNothing) {
  ASSERT_TRUE(ClickPalette(centre_));
  ASSERT_NE(PickedObject, 0);
  ASSERT_TRUE(user_.Escape().Pause().Click(30, 40).Play());
  EXPECT_EQ(PageNodeCount(), 0);
  EXPECT_EQ(FirstChild(RootStub(CUT_COPY_STUB)), 0);

  // A menu command ends a pick-up too.
  ASSERT_TRUE(ClickPalette(centre_));
  ASSERT_NE(PickedObject, 0);
  ASSERT_TRUE(ChooseMenuItem(2, "Box"));
  ASSERT_TRUE(Run());
  EXPECT_EQ(PickedObject, 0);
  EXPECT_EQ(GetMode(), TOOL_BOX);
  EXPECT_FALSE(CornerInverted());
}

TEST_F(PaletteTest, AClickBesideThePalettesNodesPicksNothing) {
  ASSERT_TRUE(ClickPalette({static_cast<int16_t>(centre_.h + 100), centre_.v}));
  EXPECT_EQ(PickedObject, 0);
  EXPECT_EQ(GetMode(), 0);
  EXPECT_EQ(FirstChild(RootStub(CUT_COPY_STUB)), 0);
  ASSERT_TRUE(user_.Pause().Click(30, 40).Play());
  EXPECT_EQ(PageNodeCount(), 0);
}

}  // namespace
