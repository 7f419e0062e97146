// The Show Page and Print Preview window in the running editor: chosen from the
// menus, what it shows mapped onto its client area, its title, page clicks blocked
// while it is up; and pictures of object subtrees.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "editor/state.h"
#include "editor/windows.h"
#include "objects/nodes.h"
#include "print/print.h"
#include "render/render.h"
#include "tests/shell/shell_fixture.h"
#include "text/text.h"

namespace {

constexpr int16_t kFileMenu = 0;
constexpr int16_t kPageMenu = 4;

class PageViewTest : public ShellTest {
 protected:
  void SetUp() override {
    ForgetSelectionMarks();  // an earlier editor's, in this process
    ShellTest::SetUp();
    page_ = ShowNewPage(&record_);
    ASSERT_NE(page_, 0);
    Coord w, h;
    PrinterPageSize(&w, &h);
    pageWidth_ = CoordToInt(w);
    pageHeight_ = CoordToInt(h);
  }

  void TearDown() override { ShellTest::TearDown(); }

  // A box centred on (x, y) with a 1-unit solid outline and the fill.
  BlockNum Box(int x, int y, int w, int h, int16_t fill = FILL_NONE) {
    NodeTemplate t = {};
    t.attributes.kind = KIND_NODE;
    t.attributes.linePattern = LINE_SOLID;
    t.attributes.lineThickness = CoordFromInt(1);
    t.attributes.fillPattern = fill;
    t.shape = SHAPE_BOX;
    t.centerX = CoordFromInt(x);
    t.centerY = CoordFromInt(y);
    t.width = CoordFromInt(w);
    t.height = CoordFromInt(h);
    return CreateNode(nullptr, page_, &t, 0, 0, nullptr, 0);
  }

  PixelBuffer View() { return GrabWindowClient(pageViewRecord.window); }

  // Where a page point of `area` lands when the area fills the view's client area.
  struct Mapping {
    Rect area;
    int width, height;
    int X(int h) const { return (h - area.left) * width / (area.right - area.left); }
    int Y(int v) const { return (v - area.top) * height / (area.bottom - area.top); }
  };
  Mapping MappingOf(const Rect& area) const {
    WinRect client = GetClientRect(pageViewRecord.window);
    return {area, client.right, client.bottom};
  }

  static bool Black(const PixelBuffer& b, int x, int y) { return (b.At(x, y) & 0xFFFFFF) == 0; }
  static bool White(const PixelBuffer& b, int x, int y) {
    return (b.At(x, y) & 0xFFFFFF) == 0xFFFFFF;
  }
  // A one-pixel line may land a pixel either side of where the mapping rounds it.
  static bool BlackNear(const PixelBuffer& b, int x, int y, bool alongX) {
    for (int d = -1; d <= 1; ++d) {
      int px = alongX ? x + d : x, py = alongX ? y : y + d;
      if (px >= 0 && py >= 0 && px < b.width && py < b.height && Black(b, px, py)) return true;
    }
    return false;
  }

  // The window system's Close command for the view (its system menu); then the
  // pointer moves back over the page window.
  void CloseView() {
    PostMessage(pageViewRecord.window, MSG_SYS_COMMAND, SYSCMD_CLOSE, 0);
    ASSERT_TRUE(Run());
    WinPoint p = ClientToParent(record_->window, {20, 20});
    TestMouse(MOUSE_MOVE, p.x, p.y);
    ASSERT_TRUE(Run());
  }

  BlockNum page_ = 0;
  WindowRecord* record_ = nullptr;
  int pageWidth_ = 0, pageHeight_ = 0;
};

TEST_F(PageViewTest, ShowPageShowsTheBorderAtThePageScale) {
  // The page at 200 %, its border doubled with it; the box is made at that scale.
  SetBlockField(page_, SEL_SCALE_X, 512);
  SetBlockField(page_, SEL_SCALE_Y, 512);
  SetBlockField(page_, SEL_WIDTH, 2 * GetBlockField(page_, SEL_WIDTH));
  SetBlockField(page_, SEL_HEIGHT, 2 * GetBlockField(page_, SEL_HEIGHT));
  ASSERT_NE(Box(200, 0, 100, 100), 0);  // stored 200 x 200: (100, -100) to (300, 100)

  ASSERT_TRUE(ChooseMenuItem(kPageMenu, "Show Page"));
  ASSERT_TRUE(Run());
  EXPECT_TRUE(IsWindowVisible(pageViewRecord.window));
  EXPECT_EQ(TopWindow(), &pageViewRecord);
  EXPECT_EQ(Title(pageViewRecord.window), "Show Page");

  const int w = pageWidth_, h = pageHeight_;  // doubled, halved again: the border's half
  const Mapping m = MappingOf({static_cast<int16_t>(-h), static_cast<int16_t>(-w),
                               static_cast<int16_t>(h), static_cast<int16_t>(w)});
  const PixelBuffer b = View();
  // The border runs along the window's edges.
  EXPECT_TRUE(Black(b, 0, m.height / 3));
  EXPECT_TRUE(Black(b, m.width - 1, m.height / 3));
  EXPECT_TRUE(Black(b, m.width / 3, 0));
  EXPECT_TRUE(Black(b, m.width / 3, m.height - 1));
  EXPECT_TRUE(White(b, 3, m.height / 3));
  // The box where the mapping puts it, empty inside.
  EXPECT_TRUE(BlackNear(b, m.X(100), m.Y(0), true));
  EXPECT_TRUE(BlackNear(b, m.X(300), m.Y(0), true));
  EXPECT_TRUE(BlackNear(b, m.X(200), m.Y(-100), false));
  EXPECT_TRUE(White(b, m.X(200), m.Y(0)));
  EXPECT_TRUE(White(b, m.X(90), m.Y(0)));
  EXPECT_FALSE(pageViewDrawing);

  // A paint request leaves what was drawn.
  InvalidateRect(pageViewRecord.window, nullptr, true);
  ASSERT_TRUE(Run());
  EXPECT_EQ(View().pixels, b.pixels);
}

// Texts are greeked in the Show Page window: grey bars where the page window shows
// black letters.
TEST_F(PageViewTest, ShowPageDrawsTextsAsGreyBars) {
  const BlockNum box = Box(0, 0, 300, 200);
  ASSERT_NE(box, 0);
  const Handle record = TextForObject(box);
  ASSERT_NE(record, 0u);
  const std::string text = "Greeked words\rin two lines";
  SetTextSelection(0, 0, record);
  ASSERT_TRUE(TextInsert(reinterpret_cast<const uint8_t*>(text.data()),
                         static_cast<int16_t>(text.size()), record));
  InvalidateRect(record_->window, nullptr, true);
  ASSERT_TRUE(Run());
  const auto count = [](const PixelBuffer& b, WinRect r, bool grey) {
    int n = 0;
    for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, b.height); ++y)
      for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, b.width); ++x) {
        const uint32_t p = b.At(x, y) & 0xFFFFFF;
        n += grey ? (p != 0xFFFFFF && p != 0) : (p == 0);
      }
    return n;
  };
  const Rect& area = record_->port.portArea;
  const PixelBuffer page = GrabWindowClient(record_->window);
  const WinRect inPage = {
      static_cast<int16_t>(-140 - area.left), static_cast<int16_t>(-90 - area.top),
      static_cast<int16_t>(140 - area.left), static_cast<int16_t>(90 - area.top)};
  EXPECT_GT(count(page, inPage, false), 50);
  EXPECT_EQ(count(page, inPage, true), 0);

  ASSERT_TRUE(ChooseMenuItem(kPageMenu, "Show Page"));
  ASSERT_TRUE(Run());
  const Mapping m =
      MappingOf({static_cast<int16_t>(-pageHeight_ / 2), static_cast<int16_t>(-pageWidth_ / 2),
                 static_cast<int16_t>(pageHeight_ / 2), static_cast<int16_t>(pageWidth_ / 2)});
  const WinRect inView = {static_cast<int16_t>(m.X(-140)), static_cast<int16_t>(m.Y(-90)),
                          static_cast<int16_t>(m.X(140)), static_cast<int16_t>(m.Y(90))};
  const PixelBuffer view = View();
  EXPECT_GT(count(view, inView, true), 10);
  EXPECT_EQ(count(view, inView, false), 0);
}

TEST_F(PageViewTest, ShownSmallFilledShapesKeepEveryOutlineSide) {
  // A page four times the view's size each way, so Show Page shows it at 25 %.
  const WinRect client = GetClientRect(pageViewRecord.window);
  SetPrintSettingsWord(PRINT_DEVICE_WORD, PRINT_DEVICE_WORD_OWN);
  SetPrintSettingsWord(PRINT_PRINTABLE_RECT, 0);
  SetPrintSettingsWord(PRINT_PRINTABLE_RECT + 2, 0);
  SetPrintSettingsWord(PRINT_PRINTABLE_RECT + 4, static_cast<int16_t>(4 * client.bottom));
  SetPrintSettingsWord(PRINT_PRINTABLE_RECT + 6, static_cast<int16_t>(4 * client.right));
  // White-filled boxes, ellipses and rounded boxes whose edges fall on every place
  // within a pixel.
  const int32_t shapes[] = {SHAPE_BOX, SHAPE_ELLIPSE, SHAPE_ROUNDED_BOX};
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) {
      const BlockNum b = Box(-1400 + i * 351, -1000 + j * 241, 41 + i % 4, 43 + j % 4, FILL_WHITE);
      ASSERT_NE(b, 0);
      SetBlockField(b, SEL_SHAPE, shapes[(i + j) % 3]);
      SetBlockField(b, SEL_SHAPE_PARAM_A, CoordFromInt(12));
      SetBlockField(b, SEL_SHAPE_PARAM_B, CoordFromInt(12));
    }
  }
  ASSERT_TRUE(ChooseMenuItem(kPageMenu, "Show Page"));
  ASSERT_TRUE(Run());
  const Mapping m =
      MappingOf({static_cast<int16_t>(-2 * client.bottom), static_cast<int16_t>(-2 * client.right),
                 static_cast<int16_t>(2 * client.bottom), static_cast<int16_t>(2 * client.right)});
  const PixelBuffer b = View();
  // The outline's pixels run along the first and last column and row of each shape's
  // box, at the middle of each side.
  int boxes = 0, lost = 0;
  for (BlockNum n = FirstChild(PageStub(page_, NODE_STUB)); n; n = NextSibling(n), ++boxes) {
    Rect r;
    GetBlockRect(n, &r);
    const int x = m.X((r.left + r.right) / 2), y = m.Y((r.top + r.bottom) / 2);
    const bool sides[] = {BlackNear(b, x, m.Y(r.top), false), BlackNear(b, m.X(r.left), y, true),
                          BlackNear(b, x, m.Y(r.bottom - 1), false),
                          BlackNear(b, m.X(r.right - 1), y, true)};
    for (bool inked : sides)
      lost += inked ? 0 : 1;
  }
  EXPECT_EQ(boxes, 64);
  EXPECT_EQ(lost, 0) << "sides without ink, of " << 4 * boxes;

  // Filled black, the insides are still filled.
  for (BlockNum n = FirstChild(PageStub(page_, NODE_STUB)); n; n = NextSibling(n))
    SetBlockField(n, SEL_FILL_PATTERN, FILL_BLACK);
  ShowPageView(1);
  const PixelBuffer black = View();
  int unfilled = 0;
  for (BlockNum n = FirstChild(PageStub(page_, NODE_STUB)); n; n = NextSibling(n)) {
    Rect r;
    GetBlockRect(n, &r);
    unfilled += Black(black, m.X((r.left + r.right) / 2), m.Y((r.top + r.bottom) / 2)) ? 0 : 1;
  }
  EXPECT_EQ(unfilled, 0);
}

TEST_F(PageViewTest, PrintPreviewShowsTheObjectsBoundsWhenScaledToFit) {
  ASSERT_NE(Box(-100, -50, 60, 40), 0);  // (-130, -70) to (-70, -30)
  ASSERT_NE(Box(80, 60, 40, 40), 0);     // (60, 40) to (100, 80)
  SetOutputForm(FORM_SCALE_TO_FIT);
  ASSERT_TRUE(ChooseMenuItem(kFileMenu, "Print Preview"));
  ASSERT_TRUE(Run());
  EXPECT_EQ(Title(pageViewRecord.window), "Print Preview");
  EXPECT_TRUE(pageClicksBlocked);
  EXPECT_FALSE(previewUnscaledFont);

  const Mapping m = MappingOf({-70, -130, 80, 100});
  PixelBuffer b = View();
  // The first box's left and top edges on the window's first column and row, the
  // second's right and bottom edges on its last.
  EXPECT_TRUE(Black(b, 0, m.Y(-50)));
  EXPECT_TRUE(Black(b, m.X(-100), 0));
  EXPECT_TRUE(Black(b, m.width - 1, m.Y(60)));
  EXPECT_TRUE(Black(b, m.X(80), m.height - 1));
  // No page border: the window's edges are white away from the boxes.
  EXPECT_TRUE(White(b, 0, m.Y(60)));
  EXPECT_TRUE(White(b, m.X(80), 0));
  EXPECT_TRUE(White(b, m.width - 1, m.Y(-50)));
  CloseView();

  // Printed as it is, the preview shows the whole unscaled page: the border again.
  SetOutputForm(FORM_NORMAL);
  ASSERT_TRUE(ChooseMenuItem(kFileMenu, "Print Preview"));
  ASSERT_TRUE(Run());
  b = View();
  EXPECT_TRUE(Black(b, 0, b.height / 3));
  EXPECT_TRUE(Black(b, b.width / 3, 0));
  EXPECT_TRUE(Black(b, b.width - 1, b.height / 3));
  const Mapping page =
      MappingOf({static_cast<int16_t>(-pageHeight_ / 2), static_cast<int16_t>(-pageWidth_ / 2),
                 static_cast<int16_t>(pageHeight_ / 2), static_cast<int16_t>(pageWidth_ / 2)});
  EXPECT_TRUE(BlackNear(b, page.X(-130), page.Y(-50), true));
}

TEST_F(PageViewTest, PageClicksAreBlockedUntilTheViewIsClosed) {
  BlockNum box = Box(0, 0, 100, 100);
  ASSERT_NE(box, 0);
  ASSERT_TRUE(ChooseMenuItem(kPageMenu, "Show Page"));
  ASSERT_TRUE(Run());
  ASSERT_TRUE(pageClicksBlocked);
  // The view covers the page windows; moved aside, the page window shows again.
  MoveWindow(pageViewRecord.window, 900, 600, 100, 100);
  ASSERT_TRUE(Run());

  const Point inside = {static_cast<int16_t>(-record_->port.portArea.top + 10),
                        static_cast<int16_t>(-record_->port.portArea.left + 10)};
  const WinPoint at = ClientToParent(record_->window, {inside.h, inside.v});
  TestClick(at.x, at.y);
  ASSERT_TRUE(Run());
  EXPECT_EQ(currentObject, 0);
  EXPECT_EQ(TopWindow(), &pageViewRecord);

  CloseView();
  EXPECT_FALSE(pageClicksBlocked);
  EXPECT_FALSE(IsWindowVisible(pageViewRecord.window));
  EXPECT_EQ(TopWindow(), record_);
  TestClick(at.x, at.y);
  ASSERT_TRUE(Run());
  EXPECT_EQ(currentObject, box);
}

TEST_F(PageViewTest, DoubleClickOnItsSystemMenuBoxClosesTheView) {
  ASSERT_TRUE(ChooseMenuItem(kPageMenu, "Show Page"));
  ASSERT_TRUE(Run());
  ASSERT_TRUE(IsWindowVisible(pageViewRecord.window));
  const WinRect outer = GetWindowRectInParent(pageViewRecord.window);
  const WinRect box = GetWindowLayout(pageViewRecord.window).sysMenuBox;
  const int x = outer.left + (box.left + box.right) / 2;
  const int y = outer.top + (box.top + box.bottom) / 2;
  TestClick(x, y);
  TestClick(x, y);
  ASSERT_TRUE(Run());
  EXPECT_FALSE(IsWindowVisible(pageViewRecord.window));
  EXPECT_FALSE(pageClicksBlocked);
}

TEST_F(PageViewTest, PictureOfASubtreeIsFramedByItsBoundsAndDrawsIt) {
  BlockNum a = Box(-100, -50, 60, 40);  // (-130, -70) to (-70, -30)
  BlockNum b = Box(80, 60, 40, 40);     // (60, 40) to (100, 80)
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  Handle picture = PictureOfObject(PageStub(page_, NODE_STUB));
  ASSERT_NE(picture, 0);
  const auto* record = static_cast<const PictureRecord*>(HandleAddress(picture));
  EXPECT_TRUE(RectEqual(record->frame, Rect{-70, -130, 80, 100}));
  EXPECT_EQ(record->width, 230);
  EXPECT_EQ(record->height, 150);

  // Drawn into a cleared window at half size, from the page origin.
  SelectPort(&record_->port);
  const Rect& area = record_->port.portArea;
  EraseRectShape(area);
  PictureDraw(picture, {0, 0, 75, 115});
  const PixelBuffer px = GrabWindowClient(record_->window);
  auto X = [&](int h) { return h - area.left; };
  auto Y = [&](int v) { return v - area.top; };
  // The first box's outline now runs from (0, 0) to (30, 20), the second's from
  // (95, 55) to (115, 75).
  EXPECT_TRUE(Black(px, X(0), Y(10)));
  EXPECT_TRUE(Black(px, X(15), Y(0)));
  EXPECT_TRUE(White(px, X(15), Y(10)));
  EXPECT_TRUE(Black(px, X(95), Y(65)));
  EXPECT_TRUE(Black(px, X(105), Y(55)));
  EXPECT_TRUE(White(px, X(60), Y(40)));
  EXPECT_TRUE(White(px, X(-5), Y(10)));
  PictureKill(picture);
}

}  // namespace
