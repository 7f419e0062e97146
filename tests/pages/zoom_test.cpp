// Blowup, Reduce and Cleanup from the Page menu: the scale's limits and the greyed
// items, the status bar's percentage, the stored geometry scaled and back, the view
// kept on the same content, Page Attributes at another scale, and automatic
// scrolling to a newly current object.
#include <cstring>
#include <string>
#include <vector>

#include "editor/preferences.h"
#include "editor/status.h"
#include "editor/windows.h"
#include "objects/objects.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "render/render.h"
#include "resources/commands.h"
#include "tests/pages/pages_fixture.h"

namespace {

constexpr int kQtF6 = 0x01000035;

// Each test starts with one page already shown in a window, and the helpers read the scale, the
// window and the stored slots back from that page. No test calls the zoom code directly: it goes
// through the Page menu, so the greyed state of the items counts as well.
class ZoomTest : public PagesTest {
 protected:
  // The default attributes are set before the page is made. The ASSERT at the end keeps a test
  // body from running at all when there is no page, so the helpers may rely on page_ being a real
  // block.
  void SetUp() override {
    PagesTest::SetUp();
    InitDefaultAttributes();
    page_ = MakePages(1)[0];
    ASSERT_NE(page_, 0);
  }

  // Chooses the item and then lets Run handle it, so the effect can be checked as soon as this
  // returns. A failed ASSERT leaves only this helper, not the calling test, which goes on with its
  // next line.
  void Page(const char* item) {
    ASSERT_TRUE(ChooseMenuItem(kPageMenu, item));
    ASSERT_TRUE(Run());
  }
  // A box made with Ctrl+F6 at the automatic place.
  BlockNum CtrlF6() {
    // Control goes down before F6 and comes up after it, as on a real keyboard. The box is then
    // found as the last child of the page's node stub, so this holds only while new nodes are
    // added at the end.
    TestHostKey(HOST_KEY_CONTROL, HOST_CONTROL, 0, nullptr, true);
    TestHostKey(kQtF6, HOST_CONTROL, 0, nullptr, true);
    TestHostKey(kQtF6, HOST_CONTROL, 0, nullptr, false);
    TestHostKey(HOST_KEY_CONTROL, 0, 0, nullptr, false);
    EXPECT_TRUE(Run());
    return LastChild(PageStub(page_, NODE_STUB));
  }
  int32_t Scale() const { return GetBlockField(page_, SEL_SCALE_X); }
  WindowRecord* Window() const { return PageWindowOf(page_); }

  // Copies all BLOCK_SLOTS values of a block, so two states can be compared in one go. The copy is
  // indexed by selector, which lets a test blank a single field before comparing.
  static std::vector<int32_t> Slots(BlockNum b) {
    StructureBlock r;
    ReadBlockSlots(b, SLOTS_ALL, &r);
    return std::vector<int32_t>(r.slots, r.slots + BLOCK_SLOTS);
  }
  // Shared edges count as inside, so a rectangle contains itself.
  static bool Contains(const Rect& outer, const Rect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
  }

  BlockNum page_ = 0;
};

// A stored scale of 256 is 100 %. Blowup doubles it up to 1024 and Reduce halves it down to 64,
// and the stored geometry has to follow without drifting.
TEST_F(ZoomTest, BlowupAndReduceStopAtTheirLimitsAndScaleTheStoredGeometry) {
  BlockNum box = CtrlF6();
  ASSERT_NE(box, 0);
  const std::vector<int32_t> before = Slots(box);
  const Coord width = GetBlockField(page_, SEL_WIDTH);
  const Coord height = GetBlockField(page_, SEL_HEIGHT);
  // Doubled and halved back: every slot as it was, the Rect in slots 4-5 too.
  Page("Blowup");
  Page("Reduce");
  EXPECT_EQ(Slots(box), before);

  // The table starts from 256, where the Blowup and Reduce above left the page. Two Blowups reach
  // 1024, and two more must change nothing; four Reduces reach 64, and a fifth changes nothing.
  // Both axes carry the same scale throughout.
  struct Step {
    const char* item;
    int32_t scale;
    bool blowupGreyed;
    bool reduceGreyed;
  } steps[] = {
      {"Blowup", 512, false, false}, {"Blowup", 1024, true, false}, {"Blowup", 1024, true, false},
      {"Blowup", 1024, true, false}, {"Reduce", 512, false, false}, {"Reduce", 256, false, false},
      {"Reduce", 128, false, false}, {"Reduce", 64, false, true},   {"Reduce", 64, false, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.item) + " to " + std::to_string(s.scale));
    Page(s.item);
    EXPECT_EQ(Scale(), s.scale);
    EXPECT_EQ(GetBlockField(page_, SEL_SCALE_Y), s.scale);
    EXPECT_EQ(IsMenuCommandGrayed(CMD_BLOWUP), s.blowupGreyed);
    EXPECT_EQ(IsMenuCommandGrayed(CMD_REDUCE), s.reduceGreyed);
    // Sizes, centre, thickness and the border follow the scale.
    EXPECT_EQ(GetBlockField(box, SEL_WIDTH), CoordFromInt(40) / 256 * s.scale);
    // Dividing by 256 before multiplying keeps the product small. At scale 512 a centre of -300 is
    // expected at -600, and at 64 it is expected at -75.
    EXPECT_EQ(GetBlockField(box, SEL_CENTER_Y), CoordFromInt(-300) / 256 * s.scale);
    EXPECT_EQ(GetBlockField(box, SEL_LINE_THICKNESS), THICKNESS_QUARTER / 256 * s.scale);
    EXPECT_EQ(GetBlockField(page_, SEL_WIDTH), width / 256 * s.scale);
  }
  // Back from 25 %: the stored Coord values are exact (the whole-unit Rect is not).
  Page("Blowup");
  Page("Blowup");
  EXPECT_EQ(Scale(), 256);
  // The selectors double as indexes into the saved slots. The loop covers only this range instead
  // of comparing whole blocks, because the Rect was rounded on the way through 25 %.
  for (int16_t selector = SEL_KIND; selector <= SEL_WIDTH; ++selector)
    EXPECT_EQ(GetBlockField(box, selector), before[selector]) << selector;
  EXPECT_EQ(GetBlockField(page_, SEL_WIDTH), width);
  EXPECT_EQ(GetBlockField(page_, SEL_HEIGHT), height);
}

// The status bar pieces drawn in black, in the system font, on white, into an image
// the size of the bar's.
PixelBuffer Drawn(const char* label, const char* percent) {
  // The grabbed bar gives only the size of the image; none of its pixels reach the expected
  // result.
  PixelBuffer bar = GrabWindowClient(statusRecord.window);
  DcHandle dc = CreateBitmapDc(static_cast<int16_t>(bar.width), static_cast<int16_t>(bar.height));
  SelectObject(dc, GetStockObject(STOCK_SYSTEM_FONT));
  SetTextColor(dc, COLOR_BLACK);
  SetBkMode(dc, BK_TRANSPARENT);
  TextMetrics tm = {};
  GetTextMetrics(dc, &tm);
  const int16_t n = static_cast<int16_t>(strlen(label));
  TextOut(dc, 420, 1, label, n);
  // The percentage follows directly on the label. The measured extent includes the font's
  // overhang, which is taken off again so that the second text starts where the first one's
  // advance ends.
  TextOut(dc, static_cast<int16_t>(420 + GetTextExtent(dc, label, n).x - tm.overhang), 1, percent,
          static_cast<int16_t>(strlen(percent)));
  int w = 0, h = 0, stride = 0;
  const uint32_t* pixels = DcPixels(dc, &w, &h, &stride);
  PixelBuffer out;
  out.width = w;
  out.height = h;
  // Rows lie stride pixels apart, which need not equal the width, so the image is copied pixel by
  // pixel into a tight buffer, with the top byte set to opaque. This has to happen before the DC
  // is deleted.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      out.pixels.push_back(pixels[y * stride + x] | 0xFF000000u);
  DeleteDc(dc);
  return out;
}

// Compares colour only and ignores the top byte. Images of different sizes never match, but a left
// column at or beyond the width leaves nothing to compare and gives true.
bool SameFromColumn(const PixelBuffer& a, const PixelBuffer& b, int left) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int y = 0; y < a.height; ++y)
    for (int x = left; x < a.width; ++x)
      if ((a.At(x, y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF)) return false;
  return true;
}

// Two Blowups take 256 to 1024, which is 400 %; three Reduces then give 128, which is 50 %. The
// comparison starts at column 400, just left of the text at 420, so whatever the bar shows further
// left does not matter.
TEST_F(ZoomTest, TheStatusBarShowsTheNewScale) {
  Page("Blowup");
  Page("Blowup");
  EXPECT_TRUE(
      SameFromColumn(GrabWindowClient(statusRecord.window), Drawn("Page Scale: ", "400%"), 400));
  Page("Reduce");
  Page("Reduce");
  Page("Reduce");
  EXPECT_TRUE(
      SameFromColumn(GrabWindowClient(statusRecord.window), Drawn("Page Scale: ", "50%"), 400));
}

TEST_F(ZoomTest, BlowupKeepsTheContentOfTheViewsCentreInView) {
  const Rect view = Window()->port.portArea;
  const int cx = (view.left + view.right) / 2, cy = (view.top + view.bottom) / 2;
  Page("Blowup");
  // Doubling the scale moves the content at (cx, cy) to (2cx, 2cy). A square reaching 300 units
  // each way from that point must lie wholly in the new view, so the view need not be centred on
  // it exactly. The Rect is filled in the order top, left, bottom, right.
  const Rect kept = {static_cast<int16_t>(2 * cy - 300), static_cast<int16_t>(2 * cx - 300),
                     static_cast<int16_t>(2 * cy + 300), static_cast<int16_t>(2 * cx + 300)};
  EXPECT_TRUE(Contains(Window()->port.portArea, kept));
}

// With the Rect zeroed, Cleanup has to work it out again from the box's other stored geometry, and
// must arrive at the one the box was made with. The cursor must end up in the shape it had before.
TEST_F(ZoomTest, CleanupRederivesTheNodesAndMarksThePage) {
  BlockNum box = CtrlF6();
  Rect made;
  GetBlockRect(box, &made);
  SetBlockRect(box, Rect{0, 0, 0, 0});  // as a diagram file leaves it
  EXPECT_EQ(GetBlockField(page_, SEL_PAGE_CLEANED), 0);
  const int16_t cursor = CurrentCursorShape();
  Page("Cleanup");
  EXPECT_EQ(GetBlockField(page_, SEL_PAGE_CLEANED), 1);
  Rect now;
  GetBlockRect(box, &now);
  EXPECT_TRUE(RectEqual(now, made));
  EXPECT_EQ(CurrentCursorShape(), cursor);
}

// Nodes whose edges lie at odd coordinates, of every kind of geometry, joined by
// connectors; shown in the page window.
struct OddPage {
  std::vector<BlockNum> nodes, connectors;
};
OddPage MakeOddPage(BlockNum page) {
  OddPage made;
  const struct {
    NodeTemplateKind kind;
    int x, y, w, h;
  } nodes[] = {
      {TEMPLATE_BOX, -101, -151, 40, 30},      {TEMPLATE_ELLIPSE, 37, -97, 50, 34},
      {TEMPLATE_ROUNDED_BOX, -63, 61, 44, 38}, {TEMPLATE_BOX, 111, 83, 60, 22},
      {TEMPLATE_POLYGON, -181, 25, 0, 0},
  };
  for (const auto& n : nodes) {
    NodeVertex v[8];
    // Only the polygon takes its shape from vertices; the other kinds pass a count of 0 and set
    // centre and size in the template instead. The array holds eight vertices, so the polygon
    // sides in effect must not exceed that.
    const int16_t count =
        n.kind == TEMPLATE_POLYGON
            ? RegularPolygonVertices(CoordFromInt(n.x), CoordFromInt(n.y), CoordFromInt(23), v)
            : 0;
    NodeTemplate* t = PrepareNodeTemplate(n.kind, count, v);
    if (n.kind != TEMPLATE_POLYGON) {
      t->centerX = CoordFromInt(n.x);
      t->centerY = CoordFromInt(n.y);
      t->width = CoordFromInt(n.w);
      t->height = CoordFromInt(n.h);
    }
    t->attributes.linePattern = LINE_SOLID;
    t->attributes.lineThickness = CoordFromInt(1);
    t->attributes.fillPattern = FILL_NONE;
    made.nodes.push_back(CreateNode(&pageDefaults, page, t, 0, count, v, 2));
  }
  // Joins each node to the next, so five nodes give four connectors. Writing i + 1 < size avoids
  // the unsigned wrap that size - 1 would have on an empty list.
  for (size_t i = 0; i + 1 < made.nodes.size(); ++i)
    made.connectors.push_back(
        CreateConnector(&pageDefaults, page, made.nodes[i], made.nodes[i + 1]));
  return made;
}

TEST_F(ZoomTest, CleanupMovesNothingAtFullScaleNorAfterReduceAndBlowup) {
  // Five sides, through the Regular Polygon Attributes dialog.
  AnswerNextDialog({[](DialogHandle) {
    EXPECT_TRUE(TestClickDialogItem(8));
    EXPECT_TRUE(TestClickDialogItem(1));
  }});
  // The dialog's answer is queued before the item is chosen, since it has to be waiting when the
  // dialog opens. The polygon in MakeOddPage depends on the number of sides set here.
  ASSERT_TRUE(ChooseMenuItem(2, "Set Polygon Attributes..."));
  ASSERT_TRUE(Run());
  const OddPage made = MakeOddPage(page_);
  for (BlockNum b : made.nodes)
    ASSERT_NE(b, 0);
  for (BlockNum c : made.connectors)
    ASSERT_NE(c, 0);
  ASSERT_TRUE(Run());
  WindowHandle window = Window()->window;
  const PixelBuffer fresh = GrabWindowClient(window);
  Page("Cleanup");
  EXPECT_TRUE(GrabWindowClient(window).pixels == fresh.pixels) << "a fresh page's Cleanup";

  Page("Reduce");
  Page("Blowup");
  // A second reference image is taken after zooming, because the rounded Rects may draw
  // differently from the fresh page. What is required is that Cleanup itself changes no pixel of
  // it.
  const PixelBuffer zoomed = GrabWindowClient(window);
  Page("Cleanup");
  EXPECT_TRUE(GrabWindowClient(window).pixels == zoomed.pixels) << "Cleanup after zooming";
}

TEST_F(ZoomTest, PageAttributesAtAnotherScaleKeepTheStoredValues) {
  // A border that no whole number of points shows exactly.
  SetBlockField(page_, SEL_WIDTH, CoordFromInt(576) + 12345);
  // Together with the odd width, this gives values that the dialog can show only rounded.
  // Confirming it without an edit must not write the rounded figures back.
  SetBlockField(page_, SEL_HEIGHT, CoordFromInt(756) - 777);
  Page("Blowup");
  std::vector<int32_t> before = Slots(page_);
  // The name is compared as text, copied out before the dialog runs, because its slot is left out
  // of the comparison below.
  char name[64];
  PageName(page_, name, sizeof name);
  AnswerNextDialog({[](DialogHandle) { TestClickDialogItem(1); }});
  Page("Attributes...");
  std::vector<int32_t> after = Slots(page_);
  // The name's handle may be a new one; the name itself is the same.
  before[SEL_PAGE_NAME] = after[SEL_PAGE_NAME] = 0;
  EXPECT_EQ(after, before);
  char again[64];
  PageName(page_, again, sizeof again);
  EXPECT_STREQ(again, name);
}

TEST_F(ZoomTest, AutomaticScrollingBringsANewCurrentObjectIntoView) {
  // A node beyond the bottom-right of the view.
  const Rect view = Window()->port.portArea;
  NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_BOX);
  t->centerX = CoordFromInt(view.right + 100);
  t->centerY = CoordFromInt(view.bottom + 100);
  BlockNum far = CreateNode(&pageDefaults, page_, t, 0, 0, nullptr, 0);
  ASSERT_NE(far, 0);
  Rect bounds;
  // The bounds are in the same page coordinates as portArea, so scrolling does not change them and
  // they can be compared with the view afterwards.
  ObjectBounds(far, &bounds);

  SetCurrentObject(far, 0);  // the preference is off
  EXPECT_TRUE(RectEqual(Window()->port.portArea, view));
  // Clears the current object so that the next calls make the node newly current again; otherwise
  // there would be no change to scroll for.
  SetCurrentObject(0, 0);
  SetPreference(Preference::AutomaticScrolling, 1);
  SetCurrentObject(far, 0x0001);  // suppressed
  EXPECT_TRUE(RectEqual(Window()->port.portArea, view));
  // With the preference on and bit 0x0001 clear, the view must move until the whole node is inside
  // it.
  SetCurrentObject(far, 0x0002);
  EXPECT_TRUE(Contains(Window()->port.portArea, bounds));
}

}  // namespace
