// The header records of a diagram file: the settings, the pattern table, the print
// settings and the page defaults. Values a dialog would refuse take their start
// values when read, and text fields always end with a zero.
#include "files/format_settings.h"

#include <cstring>

#include "files/fileio.h"
#include "files/format.h"
#include "files/format_internal.h"
#include "files/format_services.h"
#include "files/settings_records.h"

DocumentSettings documentSettings = [] {
  DocumentSettings s;
  ResetDocumentSettings(&s);
  return s;
}();
char readPatternNames[FILE_PATTERN_COUNT][FILE_PATTERN_NAME_SIZE + 1] = {};

void ResetDocumentSettings(DocumentSettings* s) {
  *s = {};
  s->groupDomain = 1;
  // Unset like the default attributes, which their owner fills on first use.
  s->spareAttributes[0].kind = -1;
  s->spareAttributes[1].kind = -1;
  s->mergeText = 1;
  s->mergeConnectorText = 1;
}

void SetConnectorsFirst(int16_t on) {
  documentSettings.connectorsFirst = on;
}

void SetMergeText(int16_t on) {
  documentSettings.mergeText = on;
}

namespace {

constexpr int32_t kBlockListConstant = 10;
constexpr int16_t kScrollRateStart = 24;

// Field widths of the settings record after its first three fields.
const uint8_t kSettingsWidths[] = {4, 4, 4,  // 0: highest, constant, capacity
                                   2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,  // 12 to 36
                                   4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,     // 38: attributes
                                   4, 4, 4, 4, 4, 4,                       // 86
                                   2, 4, 4, 4, 4, 2, 2, 4,            // 110: connector settings
                                   2, 2, 2, 2, 2, 2,                  // 136 to 146
                                   2, 1, 1, 2, 2, 2, 2,               // 148: text defaults
                                   2,                                 // 160
                                   2, 4, 4, 4, 4, 4, 4, 4, 4, 4, 0};  // 162: reserved
const uint8_t kPageDefaultsWidths[] = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                                       4, 2, 2, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 0};
constexpr uint32_t kPageDefaultsTextAt = 140;

template <typename T>
void CopyOut(uint8_t* record, uint32_t offset, const T& value) {
  std::memcpy(record + offset, &value, sizeof value);
}
template <typename T>
void CopyIn(const uint8_t* record, uint32_t offset, T* value) {
  std::memcpy(value, record + offset, sizeof *value);
}

bool InRange(int64_t value, int64_t low, int64_t high) {
  return value >= low && value <= high;
}

// A point value of the Page Defaults dialog (stored as a Coord of half the points).
bool PointValueAccepted(Coord stored) {
  int64_t shown = (2 * static_cast<int64_t>(stored) + 16384) >> 15;
  return shown >= 1 && shown <= 1000;
}

void EndText(char* field, size_t size) {
  field[size - 1] = 0;
}

// The regular polygon's vertex position in the file: 0 a vertex above the centre.
constexpr int16_t kFileVertexAbove = 0;
constexpr int16_t kFileVertexNotAbove = 1;

constexpr int16_t kMaxWedgeAngle = 359;
constexpr int32_t kMaxArrowPoints = 64;
constexpr int32_t kMaxTextBoxPoints = 511;
constexpr int32_t kMaxCurvaturePoints = 999;

// A Coord whose whole points lie within 1..most, as the Connector Attributes dialog
// shows and accepts them.
bool PointsAccepted(int64_t value, int32_t most) {
  return value >= 16384 && value <= most * int64_t{32768} + 16383;
}

// A text-box side (arrowhead half-width x ratio / 64) within the dialog's limits.
bool TextBoxAccepted(Coord arrowWidth, int16_t ratio) {
  return PointsAccepted(int64_t{arrowWidth} * ratio / 64, kMaxTextBoxPoints);
}

// Settings for future connectors as read: a field the dialog would refuse takes its
// start value; an uninitialised record stays so (it is filled on first use).
ConnectorSettings CheckedConnectorSettings(const ConnectorSettings& read) {
  if (!read.initialised) return {};
  const ConnectorSettings start = InitialConnectorSettings();
  ConnectorSettings s = read;
  s.initialised = 1;
  if (!PointsAccepted(s.arrowWidth, kMaxArrowPoints)) s.arrowWidth = start.arrowWidth;
  if (!PointsAccepted(s.arrowHeight, kMaxArrowPoints)) s.arrowHeight = start.arrowHeight;
  if (!InRange(s.arrowMode, ARROWS_NONE, ARROWS_BOTH)) s.arrowMode = start.arrowMode;
  if (!InRange(s.shape, SHAPE_STRAIGHT, SHAPE_CURVE_SIDE)) s.shape = start.shape;
  // The ratios against the width kept: the start box of 64 x 32 points otherwise.
  if (!TextBoxAccepted(s.arrowWidth, s.ratioX))
    s.ratioX = ConnectorTextRatio(CoordFromInt(64), s.arrowWidth);
  if (!TextBoxAccepted(s.arrowWidth, s.ratioY))
    s.ratioY = ConnectorTextRatio(CoordFromInt(32), s.arrowWidth);
  const int32_t curvature = s.curvature & CURVATURE_MASK;
  if (curvature != 0 && !PointsAccepted(curvature, kMaxCurvaturePoints))
    s.curvature = start.curvature;
  return s;
}

}  // namespace

// --- Settings ------------------------------------------------------------------------

void WriteSettingsRecord(FormatWriter* w, int32_t highest) {
  uint8_t r[SETTINGS_RECORD_SIZE] = {};
  const DocumentSettings& d = documentSettings;
  SetLe32(r + 0, highest);
  SetLe32(r + 4, kBlockListConstant);
  SetLe32(r + 8, BlockListCapacity());
  CopyOut(r, 12, d.reserved12);
  CopyOut(r, 14, scrollRate);
  CopyOut(r, 16, lineCompatibility);
  CopyOut(r, 18, automaticScrolling);
  CopyOut(r, 20, structureOutline);
  CopyOut(r, 22, windowScrollBars);
  CopyOut(r, 24, d.textDisplay);
  CopyOut(r, 26, avoidPalettes);
  CopyOut(r, 28, d.connectorsFirst);
  CopyOut(r, 30, d.groupDomain);
  CopyOut(r, 32, omitPageBorders);
  CopyOut(r, 34, printStructure);
  CopyOut(r, 36, d.useAttachGrammar);
  CopyOut(r, 38, DefaultAttributes);
  CopyOut(r, 62, d.spareAttributes);
  CopyOut(r, 110, futureConnectorSettings);
  CopyOut(r, 136, static_cast<int16_t>(wedgeStartAngle));
  CopyOut(r, 138, static_cast<int16_t>(wedgeEndAngle));
  CopyOut(r, 140, regularPolygonSides);
  CopyOut(r, 142, regularPolygonVertexAbove ? kFileVertexAbove : kFileVertexNotAbove);
  std::memcpy(r + 144, &d.mergeText, 16);  // merge switches and text defaults
  CopyOut(r, 160, removeFileBeforeSave);
  std::memcpy(r + 162, d.reserved162, sizeof d.reserved162);
  PutBytes(w, r, sizeof r);
}

int16_t ReadSettingsRecord(FormatReader* r, int16_t version, int32_t* highest) {
  uint8_t b[SETTINGS_RECORD_SIZE];
  if (version < 14) {
    int16_t code = Get32(r, highest);
    if (code == FILE_OK) code = GetBytes(r, b, OLD_SETTINGS_SKIP);
    return code;
  }
  int16_t code = GetBytes(r, b, sizeof b);
  if (code != FILE_OK) return code;
  if (r->foreign) SwapFields(b, kSettingsWidths);
  *highest = Le32(b);

  DocumentSettings& d = documentSettings;
  CopyIn(b, 12, &d.reserved12);
  CopyIn(b, 14, &scrollRate);
  if (!InRange(scrollRate, 1, 500)) scrollRate = kScrollRateStart;
  CopyIn(b, 16, &lineCompatibility);
  CopyIn(b, 18, &automaticScrolling);
  CopyIn(b, 20, &structureOutline);
  if (!InRange(structureOutline, 0, 1)) structureOutline = 0;
  CopyIn(b, 22, &windowScrollBars);
  CopyIn(b, 24, &d.textDisplay);
  CopyIn(b, 26, &avoidPalettes);
  if (version >= 17) CopyIn(b, 28, &d.connectorsFirst);
  CopyIn(b, 30, &d.groupDomain);
  CopyIn(b, 32, &omitPageBorders);
  CopyIn(b, 34, &printStructure);
  CopyIn(b, 36, &d.useAttachGrammar);
  CopyIn(b, 38, &DefaultAttributes);
  CopyIn(b, 62, &d.spareAttributes);
  ConnectorSettings connectors;
  CopyIn(b, 110, &connectors);
  futureConnectorSettings = CheckedConnectorSettings(connectors);
  int16_t wedgeStart = 0, wedgeEnd = 0, sides = 0, vertex = 0;
  CopyIn(b, 136, &wedgeStart);
  CopyIn(b, 138, &wedgeEnd);
  wedgeStartAngle = InRange(wedgeStart, 0, kMaxWedgeAngle) ? wedgeStart : 0;
  wedgeEndAngle = InRange(wedgeEnd, 0, kMaxWedgeAngle) ? wedgeEnd : 270;
  CopyIn(b, 140, &sides);
  regularPolygonSides = InRange(sides, 3, 60) ? sides : 3;
  CopyIn(b, 142, &vertex);
  regularPolygonVertexAbove = vertex == kFileVertexNotAbove ? 0 : 1;
  std::memcpy(&d.mergeText, b + 144, 16);
  CopyIn(b, 160, &removeFileBeforeSave);
  std::memcpy(d.reserved162, b + 162, sizeof d.reserved162);
  return FILE_OK;
}

// --- Pattern table -------------------------------------------------------------------
// Sixteen names of six bytes, zero-padded; a six-letter name fills its entry.

void WritePatternTable(FormatWriter* w) {
  uint8_t table[PATTERN_TABLE_SIZE] = {};
  for (int i = 0; i < FILE_PATTERN_COUNT; ++i) {
    const char* name = formatServices.patternName(static_cast<int16_t>(i));
    std::memcpy(table + i * FILE_PATTERN_NAME_SIZE, name, strnlen(name, FILE_PATTERN_NAME_SIZE));
  }
  PutBytes(w, table, sizeof table);
}

int16_t ReadPatternTable(FormatReader* r) {
  uint8_t table[PATTERN_TABLE_SIZE];
  int16_t code = GetRun(r, table, sizeof table);
  if (code != FILE_OK) return code;
  for (int i = 0; i < FILE_PATTERN_COUNT; ++i) {
    std::memcpy(readPatternNames[i], table + i * FILE_PATTERN_NAME_SIZE, FILE_PATTERN_NAME_SIZE);
    readPatternNames[i][FILE_PATTERN_NAME_SIZE] = 0;
  }
  return FILE_OK;
}

// --- Print settings ------------------------------------------------------------------

void WritePrinterRecord(FormatWriter* w) {
  PutBytes(w, printSettings.bytes, PRINT_SETTINGS_SIZE);
}

int16_t ReadPrinterRecord(FormatReader* r) {
  if (!r->foreign) return GetBytes(r, printSettings.bytes, PRINT_SETTINGS_SIZE);
  // The other byte order wrote a shorter record: its printable Rect is swapped, and
  // its device word says nothing about this system's printers.
  uint8_t b[FOREIGN_PRINT_SETTINGS_SIZE];
  int16_t code = GetBytes(r, b, sizeof b);
  if (code != FILE_OK) return code;
  static const uint8_t kRect[] = {2, 2, 2, 2, 0};
  SwapFields(b + PRINT_PRINTABLE_RECT, kRect);
  SetLe16(b + PRINT_DEVICE_WORD, 256);
  std::memcpy(printSettings.bytes, b, sizeof b);
  return FILE_OK;
}

// --- Page defaults -------------------------------------------------------------------

void WritePageDefaultsRecord(FormatWriter* w) {
  static_assert(sizeof(PageDefaults) == PAGE_DEFAULTS_SIZE);
  PutBytes(w, &pageDefaults, sizeof pageDefaults);
}

int16_t ReadPageDefaultsRecord(FormatReader* r, int16_t version) {
  uint8_t b[PAGE_DEFAULTS_SIZE];
  int16_t code = GetBytes(r, b, sizeof b);
  if (code != FILE_OK) return code;
  if (r->foreign) {
    SwapFields(b, kPageDefaultsWidths);
    MapForeignBytes(b + kPageDefaultsTextAt, PAGE_DEFAULTS_SIZE - kPageDefaultsTextAt);
  }
  PageDefaults read;
  std::memcpy(&read, b, sizeof read);
  if (version < 12) {
    read.outputForm = FORM_NORMAL;
    read.minCharsPerBlock = 30;
  }

  PageDefaults start;
  ResetPageDefaults(&start);
  for (Coord PageDefaults::*field :
       {&PageDefaults::boxWidth, &PageDefaults::boxHeight, &PageDefaults::ellipseWidth,
        &PageDefaults::ellipseHeight, &PageDefaults::roundedCurvature})
    if (!PointValueAccepted(read.*field)) read.*field = start.*field;
  if (!InRange(read.blockSize, 1, 32512)) read.blockSize = start.blockSize;
  if (!InRange(read.minCharsPerBlock, 0, 32512)) read.minCharsPerBlock = start.minCharsPerBlock;
  if (read.outputForm != FORM_NORMAL && read.outputForm != FORM_SCALE_TO_FIT &&
      read.outputForm != FORM_TILE && read.outputForm != FORM_TILE_OVERLAP)
    read.outputForm = FORM_NORMAL;
  EndText(read.openDelimiter, sizeof read.openDelimiter);
  EndText(read.closeDelimiter, sizeof read.closeDelimiter);
  for (char* bracket : read.brackets)
    EndText(bracket, sizeof read.brackets[0]);
  pageDefaults = read;
  return FILE_OK;
}
