// Set Conn Attributes... from the Create menu: what the Connector Attributes dialog
// shows for the current connector or for future connectors, its range checks, and
// what OK, Cancel and Reset leave in the connector and in the settings for future
// connectors.
#include <cstring>
#include <string>
#include <vector>

#include "editor/windows.h"
#include "objects/objects.h"
#include "tests/objects/dialog_steps.h"
#include "tests/pages/pages_fixture.h"

namespace {

constexpr int16_t kCreateMenu = 2;

Coord Pt(int32_t points) {
  return CoordFromInt(points);
}

// Puts boxes and connectors straight into the page's blocks, so a test can give a connector values
// the dialog itself would refuse, such as an arrowhead width of 0 or a curvature of 1000 points.
class ConnDialogTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    InitDefaultAttributes();
    page_ = MakePages(1)[0];
    ASSERT_NE(page_, 0);
  }

  // The offsets are in points from the middle of the window, so (-100, 0) is 100 to the left of
  // it.
  BlockNum AddBox(int dx, int dy) {
    NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_BOX);
    const Rect& area = Window()->port.portArea;
    t->centerX = Pt((area.left + area.right) / 2 + dx);
    t->centerY = Pt((area.top + area.bottom) / 2 + dy);
    BlockNum node = CreateNode(&pageDefaults, page_, t, 0, 0, nullptr, 2);
    EXPECT_NE(node, 0);
    return node;
  }

  // A straight connector between two boxes with the arrowhead and text box given,
  // made current.
  BlockNum AddConnector(Coord arrowWidth = Pt(4), Coord arrowLength = Pt(8), int16_t ratioX = 256,
                        int16_t ratioY = 256, int32_t curvature = 0) {
    BlockNum a = AddBox(-100, 0), b = AddBox(100, 40);
    // Zeroed first, so the fields not set below, such as the offset of the text box, start at 0.
    ConnectorTemplate t = {};
    t.attributes = InitialAttributes();
    t.attributes.kind = KIND_CONNECTOR;
    t.shape = SHAPE_STRAIGHT;
    t.arrowWidth = arrowWidth;
    t.arrowLength = arrowLength;
    t.arrows = ARROWS_DEST;
    t.curvature = curvature;
    t.source = t.sourceEnd = a;
    t.dest = t.destEnd = b;
    BlockNum c = NewBlock(PageStub(page_, CONNECTOR_STUB), POS_LAST);
    EXPECT_NE(c, 0);
    WriteBlockSlots(c, SLOTS_6_27, &t);
    // In a connector the scale fields hold the text box's size as a ratio to the arrowhead's
    // width, in 64ths: 256 with a width of 4 gives 256 * 4 / 64 = 16 points. They are set before
    // the geometry is built, which sizes the text box from them.
    SetBlockField(c, SEL_SCALE_X, ratioX);
    SetBlockField(c, SEL_SCALE_Y, ratioY);
    // The two ends are only placeholders. The build finds the real ends from the source and
    // destination nodes, so zeros will do.
    const ConnectorPoint ends[2] = {};
    EXPECT_NE(BuildConnectorGeometry(t, c, 2, ends), 0);
    SetCurrentObject(c, 0x0001);
    EXPECT_TRUE(Run());
    return c;
  }

  // Queues the steps first, since the dialog takes its answers when it opens. The steps must end
  // with one that closes it, OK (1) or Cancel (2).
  void SetConnAttributes(std::vector<DialogStep> steps) {
    AnswerNextDialog(std::move(steps));
    ASSERT_TRUE(ChooseMenuItem(kCreateMenu, "Set Conn Attributes..."));
    ASSERT_TRUE(Run());
  }

  // The window number in the page counts from 1, hence the - 1. The page must have a window.
  WindowRecord* Window() const {
    return &PageWindowTable[GetBlockField(page_, SEL_PAGE_WINDOW) - 1];
  }

  BlockNum page_ = 0;
};

// Types the five fields: curvature, text-box width and height, arrowhead width and
// height.
std::vector<DialogStep> TypeAll(const char* curvature, const char* textWidth,
                                const char* textHeight, const char* arrowWidth,
                                const char* arrowHeight) {
  // The values are passed as text, so a test can also type blanks, signs and letters.
  return {Type(7, curvature), Type(8, textWidth), Type(9, textHeight), Type(10, arrowWidth),
          Type(11, arrowHeight)};
}

// Joins two lists of steps, the second after the first, so that the clicks follow the typing.
std::vector<DialogStep> Then(std::vector<DialogStep> steps, std::vector<DialogStep> more) {
  for (DialogStep& s : more)
    steps.push_back(std::move(s));
  return steps;
}

// The five fields as shown, 7 to 11.
std::vector<std::string> Fields() {
  // Entry i is control 7 + i: curvature, text box width and height, arrowhead width and height. It
  // reads the open dialog, so it is called from a step.
  std::vector<std::string> texts;
  for (uint16_t id = 7; id <= 11; ++id)
    texts.push_back(Shown(id).text);
  return texts;
}

// Compares the bytes of the whole record, so a change to any field counts.
bool Same(const ConnectorSettings& a, const ConnectorSettings& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The connector's slots that the dialog can change. SEL_HEIGHT is the arrowhead's length along the
// line and SEL_WIDTH its width, so height comes before width here, unlike in the dialog's fields.
std::vector<int32_t> Slots(BlockNum c) {
  return {GetBlockField(c, SEL_SHAPE),     GetBlockField(c, SEL_HEIGHT),
          GetBlockField(c, SEL_WIDTH),     GetBlockField(c, SEL_ARROWS),
          GetBlockField(c, SEL_CURVATURE), GetBlockField(c, SEL_SCALE_X),
          GetBlockField(c, SEL_SCALE_Y)};
}

TEST_F(ConnDialogTest, OpensWithTheCurrentConnectorsSettings) {
  struct Case {
    const char* name;
    Coord arrowWidth, arrowLength;
    int16_t ratioX, ratioY;
    int32_t curvature;
    std::vector<std::string> fields;
  };
  // The text box is ratio * arrowhead width / 64: 640 * 6 / 64 = 60 and 320 * 6 / 64 = 30. Halves
  // round up, so 4.5 shows as 5 and 3.5 as 4. A curvature counts only with CURVATURE_ROUNDED; with
  // the flag, both 0 and more than 999 points show as 999.
  const Case cases[] = {
      {"block defaults", Pt(4), Pt(8), 256, 256, 0, {"0", "16", "16", "4", "8"}},
      {"rounded, curvature 0",
       Pt(4),
       Pt(8),
       256,
       256,
       CURVATURE_ROUNDED,
       {"999", "16", "16", "4", "8"}},
      {"rounded, 12 points",
       Pt(6),
       Pt(10),
       640,
       320,
       CURVATURE_ROUNDED | Pt(12),
       {"12", "60", "30", "6", "10"}},
      {"rounded, 1000 points",
       Pt(4),
       Pt(8),
       256,
       256,
       CURVATURE_ROUNDED | Pt(1000),
       {"999", "16", "16", "4", "8"}},
      {"not rounded, 12 points", Pt(4), Pt(8), 256, 256, Pt(12), {"0", "16", "16", "4", "8"}},
      {"half points round",
       Pt(4) + Pt(1) / 2,
       Pt(7) + Pt(1) / 2,
       256,
       256,
       CURVATURE_ROUNDED | (Pt(3) + Pt(1) / 2),
       {"4", "18", "18", "5", "8"}},
      // A width of 0 from a file: the box is measured as drawn, with 1 point.
      {"no arrowhead width", 0, Pt(8), 640, 256, 0, {"0", "10", "4", "0", "8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case adds a connector of its own, and AddConnector makes it the current object, so the
    // dialog shows that one.
    BlockNum connector = AddConnector(c.arrowWidth, c.arrowLength, c.ratioX, c.ratioY, c.curvature);
    std::vector<std::string> fields;
    TestDialogItem change, future, curvature;
    std::string caption;
    uint16_t arrow = 0, shape = 0;
    SetConnAttributes({[&](DialogHandle) {
                         caption = TestDialogCaption();
                         fields = Fields();
                         change = Shown(4);
                         future = Shown(5);
                         curvature = Shown(7);
                         arrow = CheckedAmong(23, 26);
                         shape = CheckedAmong(37, 39);
                       },
                       Click(2)});
    EXPECT_EQ(caption, "Connector Attributes");
    EXPECT_EQ(fields, c.fields);
    EXPECT_EQ(change.text, "Change Current Object");
    EXPECT_TRUE(change.enabled);
    EXPECT_EQ(change.check, 1);
    EXPECT_EQ(future.check, 0);
    EXPECT_TRUE(curvature.focused);
    EXPECT_EQ(arrow, 23);
    EXPECT_EQ(shape, 37);
    // The field may show something other than what is stored, such as 999 for 1000 points, and
    // Cancel must not write it back.
    EXPECT_EQ(GetBlockField(connector, SEL_CURVATURE), c.curvature);
  }
}

TEST_F(ConnDialogTest, ResetShowsTheStartSettingsAndCancelKeepsEverything) {
  BlockNum connector = AddConnector(Pt(6), Pt(10), 640, 320, CURVATURE_ROUNDED | Pt(12));
  SetBlockField(connector, SEL_ARROWS, ARROWS_BOTH);
  SetBlockField(connector, SEL_SHAPE, SHAPE_CURVE_SIDE);
  // Taken after both direct changes, so it is the state Cancel has to keep.
  const std::vector<int32_t> before = Slots(connector);
  futureConnectorSettings = InitialConnectorSettings();
  // Differs from the start settings on purpose: Reset must show the arrowhead at the destination
  // (23) from the start settings, not the none (26) kept for future connectors.
  futureConnectorSettings.arrowMode = ARROWS_NONE;
  const ConnectorSettings future = futureConnectorSettings;
  std::vector<std::string> opened, reset;
  uint16_t arrowOpened = 0, shapeOpened = 0, arrow = 0, shape = 0;
  SetConnAttributes({[&](DialogHandle) {
                       opened = Fields();
                       arrowOpened = CheckedAmong(23, 26);
                       shapeOpened = CheckedAmong(37, 39);
                     },
                     Click(3),
                     [&](DialogHandle) {
                       reset = Fields();
                       arrow = CheckedAmong(23, 26);
                       shape = CheckedAmong(37, 39);
                     },
                     Click(5), Click(2)});
  EXPECT_EQ(opened, (std::vector<std::string>{"12", "60", "30", "6", "10"}));
  EXPECT_EQ(arrowOpened, 25);
  EXPECT_EQ(shapeOpened, 39);
  // The start settings give a text box of 64 by 32, not the 16 by 16 that AddConnector's own ratio
  // of 256 gives.
  EXPECT_EQ(reset, (std::vector<std::string>{"0", "64", "32", "4", "8"}));
  EXPECT_EQ(arrow, 23);
  EXPECT_EQ(shape, 37);
  EXPECT_EQ(Slots(connector), before);
  EXPECT_TRUE(Same(futureConnectorSettings, future));
}

// There is no current connector, so an OK that got through would write to futureConnectorSettings.
// Each refusal must show one message, keep the dialog open and leave those settings alone.
TEST_F(ConnDialogTest, OutOfRangeFieldsAreRefusedInOrderAndTheDialogStays) {
  struct Case {
    const char* name;
    std::vector<const char*> fields;  // 7 to 11
    const char* message;
  };
  // A blank field or one that is not a number is refused with the same message as a number out of
  // range.
  const Case cases[] = {
      {"text box 512 wide", {"0", "512", "32", "4", "8"}, "Textbox Width must be from 1 to 511"},
      {"text box 0 wide", {"0", "0", "32", "4", "8"}, "Textbox Width must be from 1 to 511"},
      {"text box 512 high", {"0", "64", "512", "4", "8"}, "Textbox Height must be from 1 to 511"},
      {"text box blank high", {"0", "64", "", "4", "8"}, "Textbox Height must be from 1 to 511"},
      {"arrowhead 65 wide", {"0", "64", "32", "65", "8"}, "Arrowhead Width must be from 1 to 64"},
      {"arrowhead blank wide", {"0", "64", "32", "", "8"}, "Arrowhead Width must be from 1 to 64"},
      {"arrowhead -3 high", {"0", "64", "32", "4", "-3"}, "Arrowhead Height must be from 1 to 64"},
      {"curvature 1000", {"1000", "64", "32", "4", "8"}, "Segment Curvature must be from 0 to 999"},
      {"curvature -1", {"-1", "64", "32", "4", "8"}, "Segment Curvature must be from 0 to 999"},
      {"not a number", {"0", "64", "32", "x4", "8"}, "Arrowhead Width must be from 1 to 64"},
      {"beyond a word", {"0", "99999", "32", "4", "8"}, "Textbox Width must be from 1 to 511"},
      // Only the first failing check speaks: the arrowhead before the text box,
      // the text box before the curvature.
      {"all wrong", {"5000", "0", "0", "0", "0"}, "Arrowhead Width must be from 1 to 64"},
      {"box and curvature", {"5000", "600", "32", "4", "8"}, "Textbox Width must be from 1 to 511"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Messages gather until they are cleared, and the check below expects exactly one from this
    // case.
    ClearHostMessageBoxes();
    bool stillOpen = false;
    // OK is refused, the caption proves that the dialog is still there, and Cancel then closes it
    // so that the next case can open it again.
    SetConnAttributes(Then(
        TypeAll(c.fields[0], c.fields[1], c.fields[2], c.fields[3], c.fields[4]),
        {Click(1), [&](DialogHandle) { stillOpen = TestDialogCaption() == "Connector Attributes"; },
         Click(2)}));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.message});
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(Same(futureConnectorSettings, InitialConnectorSettings()));
  }
  // The limits themselves pass.
  ClearHostMessageBoxes();
  SetConnAttributes(Then(TypeAll("999", "511", "1", "64", "1"), {Click(1)}));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
  // The ratios are whole numbers: 64 * 511 / 64 = 511 for the width and 64 * 1 / 64 = 1 for the
  // height, the smallest that the limits allow.
  ConnectorSettings want = {
      1, Pt(64), Pt(1), ARROWS_DEST, SHAPE_STRAIGHT, 64 * 511 / 64, 1, CURVATURE_ROUNDED | Pt(999)};
  EXPECT_TRUE(Same(futureConnectorSettings, want));
}

// The current object is a box, which does not count as a connector. The change choice is therefore
// disabled, the future one is ticked from the start, and OK writes only the settings for future
// connectors.
TEST_F(ConnDialogTest, WithoutAConnectorOkChangesTheSettingsForFutureConnectors) {
  BlockNum node = AddBox(0, 0);
  SetCurrentObject(node, 0x0001);
  ASSERT_TRUE(Run());
  TestDialogItem change, future;
  std::vector<std::string> opened;
  SetConnAttributes(
      Then({[&](DialogHandle) {
              change = Shown(4);
              future = Shown(5);
              opened = Fields();
            },
            Click(4)},  // disabled: nothing
           Then(TypeAll("12", "100", "50", "5", "10"), {Click(25), Click(38), Click(1)})));
  EXPECT_FALSE(change.enabled);
  EXPECT_EQ(change.check, 0);
  EXPECT_EQ(future.check, 1);
  EXPECT_EQ(opened, (std::vector<std::string>{"0", "64", "32", "4", "8"}));
  // The text box is stored as a ratio to the arrowhead's width: 64 * 100 / 5 = 1280 and 64 * 50 /
  // 5 = 640.
  ConnectorSettings want = {1,
                            Pt(5),
                            Pt(10),
                            ARROWS_BOTH,
                            SHAPE_CURVE_TOP,
                            64 * 100 / 5,
                            64 * 50 / 5,
                            CURVATURE_ROUNDED | Pt(12)};
  EXPECT_TRUE(Same(futureConnectorSettings, want));
  EXPECT_TRUE(DiagramChanged);

  // Opened again it shows what was stored; a curvature of 0 is stored as 0.
  std::vector<std::string> again;
  uint16_t arrow = 0, shape = 0;
  SetConnAttributes(Then({[&](DialogHandle) {
                           again = Fields();
                           arrow = CheckedAmong(23, 26);
                           shape = CheckedAmong(37, 39);
                         }},
                         {Type(7, "0"), Click(26), Click(1)}));
  // The sizes come back from the ratios without loss: 1280 * 5 / 64 = 100 and 640 * 5 / 64 = 50.
  EXPECT_EQ(again, (std::vector<std::string>{"12", "100", "50", "5", "10"}));
  EXPECT_EQ(arrow, 25);
  EXPECT_EQ(shape, 38);
  // The flag goes away together with the value. CURVATURE_ROUNDED with 0 points would show as 999
  // the next time.
  want.curvature = 0;
  want.arrowMode = ARROWS_NONE;
  EXPECT_TRUE(Same(futureConnectorSettings, want));
}

// Changes all five fields, the arrowheads and the shape, and ticks future connectors too, so that
// Cancel has both targets to spare.
TEST_F(ConnDialogTest, CancelChangesNothing) {
  BlockNum connector = AddConnector();
  const std::vector<int32_t> before = Slots(connector);
  SetConnAttributes(
      Then(TypeAll("12", "100", "50", "5", "10"), {Click(24), Click(39), Click(5), Click(2)}));
  EXPECT_EQ(Slots(connector), before);
  EXPECT_TRUE(Same(futureConnectorSettings, InitialConnectorSettings()));  // first use fills it
}

TEST_F(ConnDialogTest, OkRebuildsTheCurrentConnectorWithTheNewSettings) {
  BlockNum connector = AddConnector();
  // Building the connector may already have marked the diagram as changed, so the mark is cleared
  // to show that OK sets it.
  SetDiagramChanged(false);
  ClearHostMessageBoxes();
  SetConnAttributes(Then(TypeAll("7", "90", "45", "6", "12"), {Click(24), Click(38), Click(1)}));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
  // The length typed last, 12, comes before the width, 6. The ratios are 64 * 90 / 6 = 960 and 64
  // * 45 / 6 = 480.
  EXPECT_EQ(Slots(connector),
            (std::vector<int32_t>{SHAPE_CURVE_TOP, Pt(12), Pt(6), ARROWS_SOURCE,
                                  CURVATURE_ROUNDED | Pt(7), 64 * 90 / 6, 64 * 45 / 6}));
  EXPECT_NE(GetBlockField(connector, SEL_GEOMETRY), 0);  // the curve record
  EXPECT_TRUE(DiagramChanged);
  // Only the connector changed.
  EXPECT_TRUE(Same(futureConnectorSettings, InitialConnectorSettings()));

  // Both at once: the connector and future connectors.
  SetConnAttributes(
      Then(TypeAll("0", "20", "10", "2", "3"), {Click(23), Click(37), Click(5), Click(1)}));
  // The current connector stays ticked when 5 is clicked, so one OK writes the same values to
  // both: 64 * 20 / 2 = 640 and 64 * 10 / 2 = 320.
  const std::vector<int32_t> both = {SHAPE_STRAIGHT, Pt(3), Pt(2), ARROWS_DEST, 0, 640, 320};
  EXPECT_EQ(Slots(connector), both);
  ConnectorSettings want = {1, Pt(2), Pt(3), ARROWS_DEST, SHAPE_STRAIGHT, 640, 320, 0};
  EXPECT_TRUE(Same(futureConnectorSettings, want));
}

TEST_F(ConnDialogTest, IconsShowWhereTheArrowheadsSitAndTheShapes) {
  // Dark pixels of the icons beside 23..26 (atl, atr, abl, abr) and the shapes'.
  std::vector<long> dark;
  std::vector<std::vector<uint32_t>> images;
  // Appends to both lists at once, so the same index means the same icon in each: control 60 + i
  // is entry i.
  auto grab = [&](uint16_t control) {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(GrabTestDialogItem(control, &width, &height, &pixels));
    long n = 0;
    for (uint32_t p : pixels)
      n += (p & 0xFF) < 0x40;
    dark.push_back(n);
    images.push_back(pixels);
  };
  SetConnAttributes({[&](DialogHandle) {
                       for (uint16_t id = 60; id <= 69; ++id)
                         grab(id);
                     },
                     Click(2)});
  // The checks below index up to entry 9, so the test stops here if an icon was not grabbed.
  ASSERT_EQ(dark.size(), 10u);
  EXPECT_GT(dark[3], 0);        // none: the line alone
  EXPECT_GT(dark[0], dark[3]);  // one arrowhead
  EXPECT_GT(dark[1], dark[3]);
  // A count of dark pixels cannot tell which end the arrowhead is at, so the images themselves are
  // compared.
  EXPECT_NE(images[0], images[1]);  // at the other end
  EXPECT_GT(dark[2], dark[0]);      // both
  // Entries 4 to 9 are three pairs, one for each shape, with the two directions of a shape next to
  // each other.
  for (size_t i = 4; i < 10; i += 2) {
    EXPECT_GT(dark[i], 0);
    EXPECT_NE(images[i], images[i + 1]);  // the two directions of a shape
  }
  EXPECT_NE(images[4], images[6]);  // straight and curved
  EXPECT_NE(images[6], images[8]);  // Curve Top and Curve Side
}

}  // namespace
