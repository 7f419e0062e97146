// The settings that travel with every diagram, defined here with the file format
// that reads and writes them, with their start values. Their owners (the objects'
// creation settings, the page defaults, the print settings, the preferences) declare
// them in their own headers and use them under these names.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "files/settings_records.h"
#include "store/records.h"  // SHAPE_STRAIGHT

// --- Objects: the attributes and creation settings of new objects ------------------

AttributeRecord DefaultAttributes = {ATTR_MIXED, 0, 0, {0, 0, 0, 0}, 0, 0};

int32_t wedgeStartAngle = 0;
int32_t wedgeEndAngle = 270;
int16_t regularPolygonSides = 3;
int16_t regularPolygonVertexAbove = 1;

ConnectorSettings futureConnectorSettings = {};

ConnectorSettings InitialConnectorSettings() {
  ConnectorSettings s = {};
  s.initialised = 1;
  s.arrowWidth = CoordFromInt(4);
  s.arrowHeight = CoordFromInt(8);
  s.arrowMode = ARROWS_DEST;
  s.shape = SHAPE_STRAIGHT;
  // A text box of 64 x 32 points: the box is the arrowhead width times ratio / 64.
  s.ratioX = 64 * 64 / 4;
  s.ratioY = 32 * 64 / 4;
  s.curvature = 0;
  return s;
}

int16_t ConnectorTextRatio(Coord size, Coord arrowWidth) {
  const int64_t width = arrowWidth > 0 ? arrowWidth : CoordFromInt(1);
  const int64_t ratio = int64_t{std::max(size, 0)} * 64 / width;
  return static_cast<int16_t>(std::min<int64_t>(ratio, INT16_MAX));
}

// --- Pages: the page defaults -------------------------------------------------------

namespace {

// A point value n is kept as n / 2 read as a Fixed, which is the Coord of n.
Coord FromPoints(int32_t points) {
  return static_cast<Coord>(static_cast<uint32_t>(points) << 15);
}

void SetText(char* field, const char* text) {
  std::snprintf(field, 12, "%s", text);
}

PageDefaults StartDefaults() {
  PageDefaults d = {};
  ResetPageDefaults(&d);
  return d;
}

}  // namespace

PageDefaults pageDefaults = StartDefaults();

void ResetPageDefaults(PageDefaults* defaults) {
  PageDefaults& d = *defaults;
  d = {};
  d.boxWidth = d.boxHeight = FromPoints(40);
  d.ellipseWidth = d.ellipseHeight = FromPoints(40);
  d.roundedCurvature = FromPoints(10);
  d.blockSize = 10000;
  d.minCharsPerBlock = 30;
  d.outputForm = FORM_NORMAL;
  SetText(d.openDelimiter, "{");
  SetText(d.closeDelimiter, "}");
  const char* const pairs[] = {"{", "}", "(", ")", "[", "]", "begin", "end", "", ""};
  for (int16_t i = 0; i < 10; ++i)
    SetText(d.brackets[i], pairs[i]);
}

// --- Print: the print settings record -----------------------------------------------

PrintSettings MakeNewPrintSettings() {
  PrintSettings record = {};
  auto put = [&record](int16_t offset, int16_t value) {
    record.bytes[offset] = static_cast<uint8_t>(value & 0xFF);
    record.bytes[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
  };
  put(PRINT_DEVICE_WORD, PRINT_DEVICE_WORD_OWN);
  put(PRINT_OUTPUT_PERCENT, 25);
  put(PRINT_FIRST_PAGE, 1);
  put(PRINT_LAST_PAGE, 999);
  put(PRINT_COPIES, 1);
  return record;
}

PrintSettings printSettings = MakeNewPrintSettings();
int16_t omitPageBorders = 0;
int16_t printStructure = 0;

// --- The preferences ----------------------------------------------------------------

int16_t avoidPalettes = 1;
int16_t windowScrollBars = 1;
int16_t removeFileBeforeSave = 0;
int16_t lineCompatibility = 0;
int16_t automaticScrolling = 0;
int16_t structureOutline = 0;
int16_t scrollRate = 24;
