// The creation settings that travel with a diagram: the default attributes, the
// settings for future connectors, the wedge angles and the regular polygon settings
// are saved with it and come back when it is opened; values no dialog would accept
// take their start values.
#include <cstring>

#include "objects/objects.h"
#include "resources/commands.h"
#include "tests/files/format_fixture.h"

namespace {

namespace fb = format_builder;

// Each test writes a diagram file whose settings it chose, opens it and compares the global
// creation settings with what should have come back. These globals outlive a test, so StartValues
// puts them back before every test and again wherever a value left from an earlier step could pass
// for one read from the file. The byte-wise Same functions compare whole records, so a single
// differing field fails the check.
class FormatSettingsTest : public FormatTest {
 protected:
  void SetUp() override {
    FormatTest::SetUp();
    StartValues();
  }
  // The creation settings as a new diagram has them.
  static void StartValues() {
    ResetObjectsState();
    InitDefaultAttributes();
  }
  // Writes the same diagram each time, without a picture, so that two files differ only in the
  // settings handed in.
  void PutSample(const char* name, fb::Settings settings) {
    Put(name, fb::DiagramFile(fb::SampleDiagram(fb::NoPicture(false)), false, settings));
  }
};

// Compares raw memory: every field counts, and so would padding bytes if the record had any.
bool Same(const AttributeRecord& a, const AttributeRecord& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}
bool Same(const ConnectorSettings& a, const ConnectorSettings& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(FormatSettingsTest, SavedSettingsComeBackWithTheDiagram) {
  PutSample("SAMPLE.DSD", {});
  ASSERT_EQ(Open("SAMPLE.DSD"), 0);
  const AttributeRecord attributes = {
      0, LINE_DASHED, CoordFromInt(4), {PEN_XOR, 0, 0, 0}, FILL_GREY, FLAG_NOT_SELECTABLE};
  ConnectorSettings connectors = InitialConnectorSettings();
  connectors.arrowWidth = CoordFromInt(6);
  connectors.arrowHeight = CoordFromInt(12);
  connectors.arrowMode = ARROWS_BOTH;
  connectors.shape = SHAPE_CURVE_SIDE;
  connectors.ratioX = 1000;
  connectors.ratioY = 500;
  connectors.curvature = CoordFromInt(20) | CURVATURE_ROUNDED;
  // These calls come after Open, because opening a diagram replaces the creation settings with
  // those of its file.
  SetDefaultAttributes(attributes);
  SetFutureConnectorSettings(connectors);
  SetWedgeAngles(90, 180);
  SetRegularPolygon(7, 0);
  ASSERT_EQ(Save("KEPT.DSD"), 1);

  // 0 in the file is a vertex above the centre.
  EXPECT_EQ(FileBytes("KEPT.DSD")[2 + 142], 1);
  // Without this the checks below would pass on the values set above, even if Open restored
  // nothing.
  StartValues();
  ASSERT_EQ(Open("KEPT.DSD"), 0);
  EXPECT_EQ(Alerts(), "");
  EXPECT_TRUE(Same(DefaultAttributes, attributes));
  EXPECT_TRUE(Same(futureConnectorSettings, connectors));
  EXPECT_EQ(wedgeStartAngle, 90);
  EXPECT_EQ(wedgeEndAngle, 180);
  EXPECT_EQ(regularPolygonSides, 7);
  EXPECT_EQ(regularPolygonVertexAbove, 0);

  // New keeps the values in force.
  FileCommand(CMD_NEW);
  Run();
  EXPECT_EQ(regularPolygonSides, 7);
  EXPECT_TRUE(Same(futureConnectorSettings, connectors));
}

TEST_F(FormatSettingsTest, ValuesNoDialogAcceptsTakeTheirStartValues) {
  struct Case {
    const char* name;
    // Offsets count from the byte after the file's leading 16-bit word, so 142 is file byte 144,
    // the one read as 2 + 142 in the test above.
    std::vector<std::pair<int, int32_t>> fields;  // (offset, value)
    void (*check)();
  };
  const Case cases[] = {
      {"wedge angles outside 0..359",
       {{136, 360}, {138, -1}},
       [] {
         // 360 is one above the accepted range and -1 one below it; each angle falls back to its
         // own start value, 0 and 270.
         EXPECT_EQ(wedgeStartAngle, 0);
         EXPECT_EQ(wedgeEndAngle, 270);
       }},
      {"wedge angles kept",
       {{136, 45}, {138, 359}},
       [] {
         EXPECT_EQ(wedgeStartAngle, 45);
         EXPECT_EQ(wedgeEndAngle, 359);
       }},
      {"polygon of 61 sides, position 7",
       {{140, 61}, {142, 7}},
       [] {
         EXPECT_EQ(regularPolygonSides, 3);
         // A stored position of 7 is neither 0 nor 1 and becomes the start value, a vertex above.
         EXPECT_EQ(regularPolygonVertexAbove, 1);
       }},
      {"polygon of 60 sides, no vertex above",
       {{140, 60}, {142, 1}},
       [] {
         EXPECT_EQ(regularPolygonSides, 60);
         // The file holds this flag the other way round: the stored 1 is read as 0, just as the
         // saving test finds a 1 for its 0.
         EXPECT_EQ(regularPolygonVertexAbove, 0);
       }},
      {"uninitialised connector settings",
       {{110, 0}, {112, 0}, {120, 9}},
       [] { EXPECT_EQ(futureConnectorSettings.initialised, 0); }},
      {"connector settings out of range",
       {{110, 1},
        {112, 0},
        {116, CoordFromInt(65)},
        {120, 9},
        {124, 3},
        {128, -5},
        {130, 30000},
        {132, CoordFromInt(1000) | CURVATURE_ROUNDED}},
       [] { EXPECT_TRUE(Same(futureConnectorSettings, InitialConnectorSettings())); }},
      {"a text box too large for the arrowhead kept",
       {{110, 1},
        {112, CoordFromInt(8)},
        {116, CoordFromInt(64)},
        {120, ARROWS_NONE},
        {124, SHAPE_CURVE_TOP},
        {128, 64 * 511 / 8 + 8},
        {130, 64 * 511 / 8},
        {132, CURVATURE_ROUNDED}},
       [] {
         // Only ratioX changes: 64 * 511 / 8 is 4088, the file holds 8 more, 4096, and it comes
         // back as 512. ratioY is exactly 4088 and stays, as does the arrow height of 64, where
         // the case before had 65 refused.
         ConnectorSettings want = {1,
                                   CoordFromInt(8),
                                   CoordFromInt(64),
                                   ARROWS_NONE,
                                   SHAPE_CURVE_TOP,
                                   64 * 64 / 8,  // the start box's 64 points
                                   64 * 511 / 8,
                                   CURVATURE_ROUNDED};
         EXPECT_TRUE(Same(futureConnectorSettings, want));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartValues();
    fb::Settings settings;
    settings.extra = c.fields;
    PutSample("ODD.DSD", settings);
    // A file that does not open ends the whole test, while a failed EXPECT inside a check lets the
    // remaining cases run.
    ASSERT_EQ(Open("ODD.DSD"), 0);
    // Odd settings are replaced silently: the diagram opens without a message.
    EXPECT_EQ(Alerts(), "");
    c.check();
  }
}

}  // namespace
