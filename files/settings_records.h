// The settings records that travel with every diagram, their numbers and the
// variables that hold them. The format (format_records.cpp) defines the variables
// with their start values, so that it reads and writes them on its own; their owners
// (the objects' creation settings, the page defaults, the print settings, the
// preferences) include this header from theirs and use them under these names.
#pragma once

#include <cstdint>

#include "graphics/fixed.h"

// --- Objects: the attributes and creation settings of new objects ------------------
constexpr int32_t ATTR_MIXED = -1;  // in a record for several objects: leave as is

// Packed byte images, kept on 4-byte boundaries so that fields can be used in place.
#pragma pack(push, 1)
// The image of slots 6..11.
struct alignas(4) AttributeRecord {
  int32_t kind;
  int32_t linePattern;
  Coord lineThickness;
  uint8_t penMode[4];
  int32_t fillPattern;
  int32_t flags;
};
#pragma pack(pop)
static_assert(sizeof(AttributeRecord) == 24);

// The attributes of every new object; unset (kind -1) until first used.
extern AttributeRecord DefaultAttributes;

// Program-wide creation settings, saved with the diagram.
extern int32_t wedgeStartAngle;            // 0
extern int32_t wedgeEndAngle;              // 270
extern int16_t regularPolygonSides;        // 3
extern int16_t regularPolygonVertexAbove;  // 1: a vertex straight above the centre

// Which ends of a connector carry an arrowhead (SEL_ARROWS).
enum : int32_t {
  ARROWS_NONE = 0,
  ARROWS_DEST = 1,
  ARROWS_SOURCE = 2,
  ARROWS_BOTH = 3,
};

// Bit 31 of SEL_CURVATURE: the bends are rounded; bits 0-30 are the curvature.
constexpr int32_t CURVATURE_ROUNDED = INT32_MIN;
constexpr int32_t CURVATURE_MASK = 0x7FFFFFFF;

#pragma pack(push, 1)
// The Connector Attributes dialog's record and the settings for future connectors,
// as stored in the diagram file (26 bytes). In a record for several connectors,
// -1 (ATTR_MIXED) in a field leaves it unchanged.
struct ConnectorSettings {
  int16_t initialised;
  Coord arrowWidth;   // half-width of the arrowhead (SEL_WIDTH)
  Coord arrowHeight;  // length of the arrowhead (SEL_HEIGHT)
  int32_t arrowMode;  // ARROWS_*
  int32_t shape;      // SHAPE_STRAIGHT, SHAPE_CURVE_TOP, SHAPE_CURVE_SIDE
  int16_t ratioX;     // as SEL_SCALE_X
  int16_t ratioY;     // as SEL_SCALE_Y
  int32_t curvature;  // as SEL_CURVATURE
};
#pragma pack(pop)
static_assert(sizeof(ConnectorSettings) == 26);

// The settings for future connectors; uninitialised until first used, then filled
// from the page defaults. Saved with the diagram.
extern ConnectorSettings futureConnectorSettings;
// The start values themselves (the dialog's Reset): arrowhead 4 x 8 points, arrow at
// the destination, straight, no curvature, ratios for a 64 x 32-point text box.
ConnectorSettings InitialConnectorSettings();
// The text-box ratio (as SEL_SCALE_X, SEL_SCALE_Y) that gives a side of `size` with
// the arrowhead half-width `arrowWidth`: 64 x size / width, saturated. A width of 0
// (or less) counts as 1 point, here and when the box is sized from the ratio.
int16_t ConnectorTextRatio(Coord size, Coord arrowWidth);

// --- Pages: the page defaults -------------------------------------------------------
// What the Page Defaults dialog edits, and (kept with it in diagram files) the
// print output form and the subpage options. The layout is the file's: 404
// bytes, read field by field (20 32-bit fields, two 16-bit, 14 32-bit, then the
// text fields as raw bytes).
#pragma pack(push, 1)
struct PageDefaults {
  Coord boxWidth;            // 0
  Coord boxHeight;           // 4
  Coord ellipseWidth;        // 8
  Coord ellipseHeight;       // 12
  Coord roundedCurvature;    // 16
  int32_t blockSize;         // 20
  int32_t subpageOptions;    // 24
  int32_t reserved28[13];    // 28..76, kept as read
  int16_t outputForm;        // 80
  int16_t minCharsPerBlock;  // 82
  int32_t reserved84[4];     // 84..96, kept as read
  int32_t reserved100[10];   // 100..136, kept as read
  char openDelimiter[12];    // 140, at most 11 characters and a zero
  char closeDelimiter[12];   // 152
  char brackets[10][12];     // 164: left and right of pairs 1 to 5
  char spare[120];           // 284, kept as read
};
#pragma pack(pop)
static_assert(sizeof(PageDefaults) == 404);

extern PageDefaults pageDefaults;
// The start values of the table.
void ResetPageDefaults(PageDefaults* defaults);

// --- Print: the print settings record -----------------------------------------------
// The print settings record: 123 bytes, stored in diagram files as they are.
// Little-endian 16-bit words at these offsets; bytes not named keep what was read.
constexpr int16_t PRINT_SETTINGS_SIZE = 123;
enum : int16_t {
  PRINT_USE_SCREEN_FONTS = 0,
  PRINT_DPI_Y = 4,
  PRINT_DPI_X = 6,
  PRINT_PRINTABLE_RECT = 8,   // points: top, left, bottom, right
  PRINT_PAPER_RECT = 16,      // printer dots: 0, 0, height, width
  PRINT_DEVICE_WORD = 24,     // high byte: the device type
  PRINT_OLD_RESOLUTION = 37,  // these three are set when an old record is converted
  PRINT_OLD_PAGE_HEIGHT = 43,
  PRINT_OLD_PAGE_WIDTH = 45,
  PRINT_OUTPUT_PERCENT = 51,
  PRINT_FIRST_PAGE = 64,
  PRINT_LAST_PAGE = 66,
  PRINT_COPIES = 68,
  PRINT_ZERO_BYTE = 70,  // a single byte, always 0
};
// Device types (the high byte of the device word).
enum : int16_t {
  PRINT_DEVICE_NORMAL = 1,    // every record this program makes
  PRINT_DEVICE_HIGH_RES = 3,  // a high-resolution device, from files
};
// The device word of the records this program makes: type 1, in the form an old
// record is converted to, so that reading a diagram back does not convert it again.
constexpr int16_t PRINT_DEVICE_WORD_OWN = 0x0106;
struct PrintSettings {
  uint8_t bytes[PRINT_SETTINGS_SIZE];
};
extern PrintSettings printSettings;

// Page setup values kept with the diagram (the output form lives in PageDefaults).
enum : int16_t {
  FORM_NORMAL = 1,
  FORM_SCALE_TO_FIT = 2,
  FORM_TILE = 4,
  FORM_TILE_OVERLAP = 8,
};
extern int16_t omitPageBorders;
extern int16_t printStructure;

// --- The preferences ----------------------------------------------------------------
extern int16_t avoidPalettes;         // new page windows avoid palette windows
extern int16_t windowScrollBars;      // page windows have scroll bars
extern int16_t removeFileBeforeSave;  // saving deletes the old file first
extern int16_t lineCompatibility;     // scaling leaves line thickness alone
extern int16_t automaticScrolling;    // a newly current object is scrolled into view
extern int16_t structureOutline;      // the page structure window: 0 tree, 1 outline
extern int16_t scrollRate;            // the scroll step in pixels, 1 to 500
