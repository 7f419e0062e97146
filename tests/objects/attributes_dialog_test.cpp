// Set Attributes from the Create menu: what the Attributes dialog shows for an object
// or for future objects, its rules between the choices, and what OK, Cancel and
// Reset leave in the object and in the attributes of new objects.
#include <cstring>
#include <string>
#include <vector>

#include "editor/windows.h"
#include "objects/objects.h"
#include "tests/objects/dialog_steps.h"
#include "tests/pages/pages_fixture.h"

namespace {

constexpr int16_t kCreateMenu = 2;

// Takes whole points only, so a fraction is made from the result: Pt(1) / 2 is half a point, while
// an argument of 0.5 would be cut to 0.
Coord Pt(int32_t points) {
  return CoordFromInt(points);
}

// Starts a test with one new page and the start attributes. A test adds nodes with AddBox, answers
// the dialog through SetAttributes, then compares snapshots from Attributes with the node's slots
// and the global DefaultAttributes.
class AttrDialogTest : public PagesTest {
 protected:
  // DefaultAttributes is global and some tests change it through the dialog, so it is set back
  // here before the page is made. A page number of 0 means no page, and Window() and AddBox could
  // not work with it.
  void SetUp() override {
    PagesTest::SetUp();
    InitDefaultAttributes();
    page_ = MakePages(1)[0];
    ASSERT_NE(page_, 0);
  }

  // A box (or another node) from its template, made current, at the page scale given (256 =
  // 100 %), in the middle of the window.
  BlockNum AddBox(int32_t scale = 256, NodeTemplateKind kind = TEMPLATE_BOX) {
    // The scale is put on the page before the node is made, because the new node's size and line
    // follow it. It stays there afterwards, so a later AddBox() without an argument sets the page
    // back to 256.
    SetBlockField(page_, SEL_SCALE_X, scale);
    SetBlockField(page_, SEL_SCALE_Y, scale);
    NodeTemplate* t = PrepareNodeTemplate(kind);
    const Rect& area = Window()->port.portArea;
    // The window's middle in pixels is taken as whole points, which puts the node where the pixel
    // test can sample it.
    t->centerX = Pt((area.left + area.right) / 2);
    t->centerY = Pt((area.top + area.bottom) / 2);
    BlockNum node = CreateNode(&pageDefaults, page_, t, 0, 0, nullptr, 2);
    EXPECT_NE(node, 0);
    // The dialog works on the current object, so the new node has to be it before the menu item is
    // chosen.
    SetCurrentObject(node, 0x0001);
    EXPECT_TRUE(Run());
    return node;
  }

  // Set Attributes... answered by the steps.
  void SetAttributes(std::vector<DialogStep> steps) {
    // The answers are queued before the menu item is chosen, since the dialog takes them when it
    // opens. A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
    AnswerNextDialog(std::move(steps));
    ASSERT_TRUE(ChooseMenuItem(kCreateMenu, "Set Attributes..."));
    ASSERT_TRUE(Run());
  }

  // The page keeps the number of its window counted from 1, so number 1 is entry 0 of the table. A
  // page without a window would index before the table.
  WindowRecord* Window() const {
    return &PageWindowTable[GetBlockField(page_, SEL_PAGE_WINDOW) - 1];
  }

  // Reads the attribute slots in one go into a record returned by value, so a snapshot taken
  // before a dialog is not touched by what the dialog does.
  static AttributeRecord Attributes(BlockNum node) {
    AttributeRecord r;
    ReadBlockSlots(node, SLOTS_6_11, &r);
    return r;
  }

  BlockNum page_ = 0;
};

// Both ends are included and entry i belongs to control first + i: for 70 to 75 there are six
// entries, and entry 3 is control 73. It reads the open dialog, so it has to be called from a
// step.
std::vector<bool> EnabledOf(uint16_t first, uint16_t last) {
  std::vector<bool> enabled;
  for (uint16_t id = first; id <= last; ++id)
    enabled.push_back(Shown(id).enabled);
  return enabled;
}

// Compares the bytes of the whole record, so a change to a field that a test does not name is
// found too.
bool SameRecord(const AttributeRecord& a, const AttributeRecord& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The dialog offers a few fixed thicknesses, so what it checks may differ from what is stored. OK
// without a click on a thickness must keep the stored value: 3 points shows as 4 and has to stay
// 3.
TEST_F(AttrDialogTest, ThicknessShowsTheNextTableValueAndAnUntouchedOneStaysExact) {
  struct Case {
    const char* name;
    int32_t scale;
    Coord stored;  // 0: as the template made it
    uint16_t shown;
    const char* text;
  };
  // The stored thickness is first taken back to 100 %: half a point at 200 % is .25, and at 150 %
  // a third of a point, still shown as .25. Unscaled, half a point shows as 1, 3 points as 4, and
  // 20 points, beyond the last choice, as that last one, 16.
  const Case cases[] = {
      {"default box at 200 %", 512, 0, 90, ".25"},
      {"0.5 point at 150 %", 384, Pt(1) / 2, 90, ".25"},
      {"0.5 point", 256, Pt(1) / 2, 91, "1"},
      {"3 points", 256, Pt(3), 93, "4"},
      {"20 points", 256, Pt(20), 97, "16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BlockNum node = AddBox(c.scale);
    if (c.stored) SetBlockField(node, SEL_LINE_THICKNESS, c.stored);
    const AttributeRecord before = Attributes(node);
    // Starts at 0, which is no control in the table, so a step that never ran fails the comparison
    // below.
    uint16_t shown = 0;
    std::string text;
    SetAttributes({[&](DialogHandle) {
                     EXPECT_EQ(TestDialogCaption(), "Attributes");
                     shown = CheckedAmong(90, 97);
                     text = Shown(shown).text;
                   },
                   Click(1)});
    EXPECT_EQ(shown, c.shown);
    // The label is padded with blanks on the left, which are skipped here. A label with nothing
    // but blanks would make substr throw.
    EXPECT_EQ(text.substr(text.find_first_not_of(' ')), c.text);
    EXPECT_TRUE(SameRecord(Attributes(node), before));
  }
  // The template's 0.25 point at 200 %: 80 x 80 points with a 0.5-point line.
  BlockNum node = FirstChild(PageStub(page_, NODE_STUB));
  // The nodes of the earlier cases are still on the page, so the first child is the box made at
  // 512 by the first case.
  EXPECT_EQ(GetBlockField(node, SEL_WIDTH), Pt(80));
  EXPECT_EQ(GetBlockField(node, SEL_HEIGHT), Pt(80));
  EXPECT_EQ(GetBlockField(node, SEL_LINE_THICKNESS), Pt(1) / 2);
}

// Choosing 4 points moves the check from dotted (72) to solid (71) and disables 72 to 75. Going
// back to 1 point enables them again but does not bring dotted back, so OK stores a solid line.
TEST_F(AttrDialogTest, ThickLinesAreSolidAndThinOnesFreeTheBrokenLinesAgain) {
  BlockNum node = AddBox();
  SetBlockField(node, SEL_LINE_PATTERN, LINE_DOTTED);
  uint16_t opened = 0, afterFour = 0, afterDisabledClick = 0, afterOne = 0;
  std::vector<bool> enabledAtFour, enabledAtOne;
  SetAttributes({[&](DialogHandle) { opened = CheckedAmong(70, 75); }, Click(93),
                 [&](DialogHandle) {
                   afterFour = CheckedAmong(70, 75);
                   enabledAtFour = EnabledOf(70, 75);
                   // The click reports success although the control is disabled, so only the check
                   // mark read in the next step shows that it did nothing.
                   EXPECT_TRUE(TestClickDialogItem(73));  // disabled: nothing
                 },
                 [&](DialogHandle) { afterDisabledClick = CheckedAmong(70, 75); }, Click(91),
                 [&](DialogHandle) {
                   afterOne = CheckedAmong(70, 75);
                   enabledAtOne = EnabledOf(70, 75);
                 },
                 Click(1)});
  EXPECT_EQ(opened, 72);
  EXPECT_EQ(afterFour, 71);
  EXPECT_EQ(enabledAtFour, (std::vector<bool>{true, true, false, false, false, false}));
  EXPECT_EQ(afterDisabledClick, 71);
  EXPECT_EQ(afterOne, 71);
  EXPECT_EQ(enabledAtOne, std::vector<bool>(6, true));
  EXPECT_EQ(GetBlockField(node, SEL_LINE_PATTERN), LINE_SOLID);
  EXPECT_EQ(GetBlockField(node, SEL_LINE_THICKNESS), Pt(1));
}

TEST_F(AttrDialogTest, OkMergesTheChoicesIntoTheObjectAtItsPageScaleAndRepaintsIt) {
  BlockNum node = AddBox();
  Rect r;
  GetBlockRect(node, &r);
  const int h = (r.left + r.right) / 2, v = (r.top + r.bottom) / 2;
  // Grabs the window anew at each call and reads the pixel at the node's middle, moved from port
  // to client coordinates. The mask drops the top byte, which is not part of the colour.
  auto centre = [&] {
    PixelBuffer shown = GrabWindowClient(Window()->window);
    const Rect& area = Window()->port.portArea;
    return shown.At(h - area.left, v - area.top) & 0xFFFFFF;
  };
  EXPECT_EQ(centre(), 0xFFFFFFu);  // not filled
  const AttributeRecord defaults = DefaultAttributes;
  // Chooses 8 points, black fill and Xor, and takes the tick off 101, which sets
  // FLAG_NOT_SELECTABLE. Control 107 is left alone, so the defaults must not change.
  SetAttributes({Click(95), Click(53), Click(104), Click(101), Click(1)});
  AttributeRecord a = Attributes(node);
  EXPECT_EQ(a.lineThickness, Pt(8));
  EXPECT_EQ(a.fillPattern, FILL_BLACK);
  EXPECT_EQ(a.penMode[0], PEN_XOR);
  EXPECT_EQ(a.flags & FLAG_NOT_SELECTABLE, FLAG_NOT_SELECTABLE);
  EXPECT_TRUE(SameRecord(DefaultAttributes, defaults));
  EXPECT_TRUE(DiagramChanged);
  EXPECT_EQ(centre(), 0u);  // the new fill reached the window

  // At 200 % the thickness chosen is in points at 100 %.
  BlockNum big = AddBox(512);
  // The new box is the current object now. Four points chosen on a page at 512 are stored as 4 *
  // 512 / 256 = 8.
  SetAttributes({Click(93), Click(1)});
  EXPECT_EQ(GetBlockField(big, SEL_LINE_THICKNESS), Pt(8));
}

// Control 107 is clicked as well, so OK would have written both the object and the defaults;
// Cancel (2) has to drop both.
TEST_F(AttrDialogTest, CancelLeavesTheObjectAndTheDefaults) {
  BlockNum node = AddBox();
  const AttributeRecord before = Attributes(node), defaults = DefaultAttributes;
  SetAttributes({Click(94), Click(53), Click(105), Click(101), Click(107), Click(2)});
  EXPECT_TRUE(SameRecord(Attributes(node), before));
  EXPECT_TRUE(SameRecord(DefaultAttributes, defaults));
}

TEST_F(AttrDialogTest, UseForFutureObjectsChangesTheNextNodeOnly) {
  BlockNum node = AddBox();
  const AttributeRecord before = Attributes(node);
  // The click on 106 takes the tick off the current object and the one on 107 puts it on future
  // objects, so OK writes to the defaults alone.
  SetAttributes({Click(106), Click(107), Click(92), Click(57), Click(104), Click(101), Click(1)});
  EXPECT_TRUE(SameRecord(Attributes(node), before));
  const AttributeRecord expected = {
      0, LINE_SOLID, Pt(2), {PEN_XOR, 0, 0, 0}, FILL_HORIZONTAL, FLAG_NOT_SELECTABLE};
  EXPECT_TRUE(SameRecord(DefaultAttributes, expected));
  BlockNum next = AddBox(256, TEMPLATE_ELLIPSE);  // a box's template keeps the Copy mode
  AttributeRecord made = Attributes(next);
  EXPECT_EQ(made.lineThickness, Pt(2));
  EXPECT_EQ(made.fillPattern, FILL_HORIZONTAL);
  EXPECT_EQ(made.penMode[0], PEN_XOR);
  EXPECT_EQ(made.flags & FLAG_NOT_SELECTABLE, FLAG_NOT_SELECTABLE);
}

// With no current object the future choice is already ticked, so a thickness and OK are enough to
// change the defaults: 96 is 12 points.
TEST_F(AttrDialogTest, WithoutACurrentObjectOnlyFutureObjectsCanChange) {
  TestDialogItem change, future, domain;
  SetAttributes({[&](DialogHandle) {
                   change = Shown(106);
                   future = Shown(107);
                   domain = Shown(79);
                 },
                 Click(96), Click(1)});
  EXPECT_EQ(change.text, "Change Current Object");
  EXPECT_FALSE(change.enabled);
  EXPECT_EQ(future.check, 1);
  EXPECT_FALSE(domain.enabled);
  EXPECT_EQ(DefaultAttributes.lineThickness, Pt(12));
}

TEST_F(AttrDialogTest, ResetShowsTheStartValuesAndOkStoresThem) {
  BlockNum node = AddBox();
  // Five fields are moved away from their start values, so a field that Reset misses shows up both
  // in the dialog and in the object after OK.
  SetBlockField(node, SEL_LINE_THICKNESS, Pt(8));
  SetBlockField(node, SEL_LINE_PATTERN, LINE_DASHED);
  SetBlockField(node, SEL_FILL_PATTERN, FILL_BLACK);
  SetBlockField(node, SEL_PEN_MODE, PEN_XOR);
  // Sets the one bit and keeps the node's other flags.
  SetBlockField(node, SEL_FLAGS, GetBlockField(node, SEL_FLAGS) | FLAG_NOT_SELECTABLE);
  std::vector<uint16_t> checked;
  std::vector<bool> lines;
  SetAttributes({Click(8),
                 [&](DialogHandle) {
                   // The order is pen mode, thickness, line pattern, fill and the tick of 101.
                   // That tick is the reverse of the flag: 1 here goes with FLAG_NOT_SELECTABLE
                   // clear after OK.
                   checked = {CheckedAmong(102, 105), CheckedAmong(90, 97), CheckedAmong(70, 75),
                              CheckedAmong(50, 59), static_cast<uint16_t>(Shown(101).check)};
                   lines = EnabledOf(70, 75);
                 },
                 Click(1)});
  EXPECT_EQ(checked, (std::vector<uint16_t>{102, 90, 71, 50, 1}));
  EXPECT_EQ(lines, std::vector<bool>(6, true));
  AttributeRecord a = Attributes(node);
  EXPECT_EQ(a.linePattern, LINE_SOLID);
  EXPECT_EQ(a.lineThickness, THICKNESS_QUARTER);
  EXPECT_EQ(a.penMode[0], PEN_COPY);
  EXPECT_EQ(a.fillPattern, FILL_NONE);
  EXPECT_EQ(a.flags & FLAG_NOT_SELECTABLE, 0);
}

TEST_F(AttrDialogTest, StoredPatternsCheckTheNearestChoice) {
  struct Case {
    int32_t line, fill;
    uint16_t lineControl, fillControl;  // 0: none checked
  };
  const Case cases[] = {
      {0, 0, 70, 50},   {1, 1, 71, 53},    {21, 3, 72, 52},   {24, 6, 72, 56},  {102, 7, 72, 52},
      {103, 8, 73, 56}, {104, 11, 74, 58}, {105, 12, 75, 58}, {25, 13, 71, 51}, {101, 14, 71, 59},
      {2, 20, 71, 51},  {1, 25, 71, 57},   {1, 26, 71, 54},   {1, 27, 71, 57},  {1, 28, 71, 54},
      {1, 30, 71, 58},  {1, 31, 71, 59},   {1, 34, 71, 59},   {1, 35, 71, 55},  {1, 38, 71, 52},
      {1, 110, 71, 0},  {1, 115, 71, 0},   {1, 39, 71, 51},   {1, 116, 71, 51}, {1, -3, 71, 51},
  };
  // One node serves the whole table: its two fields are written anew for each case, and the dialog
  // is left by Cancel so that it stores nothing.
  BlockNum node = AddBox();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "line " << c.line << ", fill " << c.fill);
    SetBlockField(node, SEL_LINE_PATTERN, c.line);
    SetBlockField(node, SEL_FILL_PATTERN, c.fill);
    uint16_t line = 0, fill = 0;
    SetAttributes({[&](DialogHandle) {
                     line = CheckedAmong(70, 75);
                     fill = CheckedAmong(50, 59);
                   },
                   Click(2)});
    EXPECT_EQ(line, c.lineControl);
    EXPECT_EQ(fill, c.fillControl);
  }
}

TEST_F(AttrDialogTest, FillChoicesShowTheirSamplesAndTheCheckedOneIsFramed) {
  // Dark pixels of none, white, grey and black, and of white once checked.
  std::vector<long> dark;
  // A pixel counts as dark when its low byte is under 0x40. The counts go into dark in the order
  // of the calls: 51, 52, 53, then 51 again once it is checked.
  auto countDark = [&](uint16_t control) {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(GrabTestDialogItem(control, &width, &height, &pixels));
    long n = 0;
    for (uint32_t p : pixels)
      n += (p & 0xFF) < 0x40;
    dark.push_back(n);
  };
  SetAttributes({[&](DialogHandle) {
                   for (uint16_t id : {51, 52, 53})
                     countDark(id);
                 },
                 Click(51), [&](DialogHandle) { countDark(51); }, Click(2)});
  // Stops the test when a step did not run, since the lines below index up to dark[3].
  ASSERT_EQ(dark.size(), 4u);
  EXPECT_GT(dark[0], 0);        // the white sample's outline
  EXPECT_GT(dark[1], dark[0]);  // grey
  EXPECT_GT(dark[2], dark[1]);  // black
  EXPECT_GT(dark[3], dark[0]);  // checked: framed
}

// The connector is laid to the polygon's old outline, and OK then spreads that outline to the
// stored width. If the connector were not rebuilt with it, Cleanup would move its end and the two
// pictures would differ.
TEST_F(AttrDialogTest, OkRebuildsTheConnectorsOfANodeWhoseGeometryItRederives) {
  const Rect& area = Window()->port.portArea;
  NodeVertex v[8];
  // The array has room for 8 vertices, so the polygon's count must not exceed that. The count
  // returned goes to both the template and CreateNode.
  const int16_t n = RegularPolygonVertices(Pt((area.left + area.right) / 2),
                                           Pt((area.top + area.bottom) / 2), Pt(30), v);
  const BlockNum from =
      CreateNode(&pageDefaults, page_, PrepareNodeTemplate(TEMPLATE_POLYGON, n, v), 0, n, v, 2);
  NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_BOX);
  t->centerX = Pt(area.left + 60);
  t->centerY = Pt(area.top + 50);
  const BlockNum to = CreateNode(&pageDefaults, page_, t, 0, 0, nullptr, 2);
  ASSERT_NE(from, 0);
  ASSERT_NE(to, 0);
  // A polygon wider than its vertices, as a diagram from elsewhere may hold it: its
  // geometry derived anew spreads the vertices to the stored width.
  SetBlockField(from, SEL_WIDTH, GetBlockField(from, SEL_WIDTH) + Pt(20));
  ASSERT_NE(CreateConnector(&pageDefaults, page_, from, to), 0);
  ASSERT_TRUE(Run());

  SetCurrentObject(from, 0x0001);
  // OK alone, with no choice made, is enough to derive the geometry anew.
  SetAttributes({Click(1)});
  // Both pictures are taken without a current object, so marks of a selection cannot make them
  // differ.
  SetCurrentObject(0, 0x0001);
  ASSERT_TRUE(Run());
  const PixelBuffer applied = GrabWindowClient(Window()->window);
  // Cleanup builds every connector again onto the nodes as they are.
  ASSERT_TRUE(ChooseMenuItem(4, "Cleanup"));
  ASSERT_TRUE(Run());
  EXPECT_EQ(GrabWindowClient(Window()->window).pixels, applied.pixels);
}

}  // namespace
