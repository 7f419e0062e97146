// The drawing port: the current drawing surface with its pen, pattern names and text
// state, and everything drawn through it: point and rectangle arithmetic, shapes,
// polygon recording, the shape list of drag feedback, pictures and text.
//
// The port speaks its own vocabulary (pattern names, pen modes, the line and fill
// pattern numbers of object attributes) and turns it into the device's pens,
// brushes and raster operations. It never clips on the device.
#pragma once

#include <cstdint>

#include "graphics/fixed.h"
#include "graphics/geometry.h"
#include "platform/gdi.h"
#include "platform/metafile.h"
#include "store/handles.h"
#include "store/records.h"

// ---------------------------------------------------------------------------------
// Records

// The device's own rectangle order, used only at the device boundary.
struct DeviceRect {
  int16_t left;
  int16_t top;
  int16_t right;
  int16_t bottom;
};

// A NUL-padded pattern name ("WHITE", "DASH", ...).
struct PatternName {
  char name[8];
};

// A region that is only ever a rectangle.
struct RectRegion {
  int16_t size;  // always 10
  Rect bounds;
};

struct DrawPort {
  Rect bounds;    // origin of the port's global coordinates
  Rect portArea;  // the drawing area in the port's own coordinates
  DcHandle dc;    // set by the port's owner
  RectRegion* visRegion;
  RectRegion* clipRegion;  // stored only; nothing is clipped on the device
  PatternName backPattern;
  PatternName fillPattern;  // kept, not consulted
  Point penLocation;
  Point penSize;  // height (v) and width (h); a requested 1 is stored as 0
  int16_t penMode;
  PatternName penPattern;
  int16_t penVisible;  // the pen draws while this is 0 or more
  int16_t textFont;    // index into the font table
  int16_t textFace;    // 1 bold, 2 italic, 4 underline
  int16_t textMode;    // stored only
  int16_t textSize;    // character height in drawing units
  DcHandle savedDc;    // the real context while a picture is recorded into dc
  Handle polyRecord;   // the polygon being recorded, 0 when none
};

// A polygon: its byte size (10 + 4 x vertex count), the bounding Rect of the
// vertices, then the vertices as (h, v) pairs, so the array goes to the device as is.
// A closed polygon repeats its first vertex at the end.
#pragma pack(push, 2)
struct PolyRecord {
  uint16_t size;
  Rect bounds;
  DevPoint points[1];  // (size - 10) / 4 of them
};
#pragma pack(pop)
constexpr uint32_t POLY_HEADER_SIZE = 10;
// The largest vertex count whose byte size still fits the 16-bit size field.
constexpr int32_t POLY_MAX_VERTICES = (0xFFFF - POLY_HEADER_SIZE) / 4;

inline int32_t PolyVertexCount(const PolyRecord* poly) {
  return poly->size < POLY_HEADER_SIZE ? 0 : (poly->size - POLY_HEADER_SIZE) / 4;
}

// One entry of the font table.
#pragma pack(push, 1)
struct FontEntry {
  char face[32];  // NUL-terminated
  uint8_t pitchAndFamily;
  uint16_t flags;  // FONT_OEM_CHARSET, ...
};
#pragma pack(pop)
static_assert(sizeof(FontEntry) == 35);

constexpr uint16_t FONT_OEM_CHARSET = 0x0001;
constexpr uint16_t FONT_DEVICE = 0x0002;
constexpr uint16_t FONT_RASTER = 0x0004;
constexpr uint16_t FONT_SCALED_STEPS = 0x0008;
constexpr uint16_t FONT_SCALED_CONTINUOUSLY = 0x0010;
constexpr uint16_t FONT_BOLD_OK = 0x0020;
constexpr uint16_t FONT_ITALIC_OK = 0x0040;
constexpr uint16_t FONT_UNDERLINE_OK = 0x0080;
constexpr uint16_t FONT_IS_BOLD = 0x0100;
constexpr uint16_t FONT_IS_ITALIC = 0x0200;
constexpr uint16_t FONT_IS_UNDERLINED = 0x0400;
constexpr uint16_t FONT_STYLE_BY_SIZE = 0x0800;
constexpr uint16_t FONT_DUPLICATE = 0x1000;

// The font table: `count` entries in one movable block, and the entry used for a
// font number outside the table.
struct FontTable {
  MemBlock entries;
  int16_t count;
  int16_t defaultEntry;
};

// Pen state for SavePen and RestorePen.
struct PenState {
  Point location;
  Point size;
  int16_t mode;
  PatternName pattern;
};

// ---------------------------------------------------------------------------------
// Vocabulary

// Pen modes.
enum : int16_t {
  PEN_COPY = 8,
  PEN_OR = 9,
  PEN_XOR = 10,  // feedback: drawn twice, the screen is restored
  PEN_INVERT = 11,
};

// The pattern table, numbered from 0.
enum : int16_t {
  PAT_WHITE,
  PAT_BLACK,
  PAT_GRAY,
  PAT_LTGRAY,
  PAT_DKGRAY,
  PAT_FWD,
  PAT_BACK,
  PAT_HORL,
  PAT_VERT,
  PAT_VERTX,
  PAT_DIAGX,
  PAT_NULL,
  PAT_DOT,
  PAT_DASH,
  PAT_DDOT,
  PAT_DDDOT,
  PATTERN_COUNT
};
extern const PatternName kPatternNames[PATTERN_COUNT];
PatternName MakePatternName(const char* name);

// Device pen codes: high byte the device pen style, low byte 6 for white and
// anything else for black.
enum : uint16_t {
  PEN_CODE_NONE = 0x0500,
  PEN_CODE_BLACK = 0x0007,
  PEN_CODE_WHITE = 0x0006,
  PEN_CODE_DASH = 0x0107,
  PEN_CODE_DOT = 0x0207,
  PEN_CODE_DASHDOT = 0x0307,
  PEN_CODE_DASHDOTDOT = 0x0407,
};

// Device brush codes: high byte 0 a solid grey of the low byte's level, 1 hollow,
// 2 a black hatch of the low byte's hatch style. The levels of the stock brushes
// (0, 64, 128, 192, 255) are realised as those stock brushes.
enum : uint16_t {
  BRUSH_CODE_BLACK = 0x0000,
  BRUSH_CODE_DKGRAY = 0x0040,
  BRUSH_CODE_MIDGRAY = 0x007F,
  BRUSH_CODE_GRAY = 0x0080,
  BRUSH_CODE_LTGRAY = 0x00C0,
  BRUSH_CODE_WHITE = 0x00FF,
  BRUSH_CODE_HOLLOW = 0x0100,
  BRUSH_CODE_HATCH = 0x0200,  // | the hatch style
};
constexpr uint16_t HatchBrushCode(int16_t hatch) {
  return static_cast<uint16_t>(BRUSH_CODE_HATCH | hatch);
}

uint16_t PenCodeForName(const char* name);
uint16_t BrushCodeForName(const char* name);
uint16_t PenCodeForLinePattern(int16_t style);
uint16_t BrushCodeForFillPattern(int16_t style);
int16_t RasterOpForMode(int16_t mode);

// ---------------------------------------------------------------------------------
// What the drawing layer needs from the rest of the editor. Each has a default that
// serves until its owner sets it.

// Rendering state: erasing does nothing while printing; RectInset adjusts the
// right and bottom edges for fills while fillInsetAdjust is on; objectTextSize is
// the own text size of the object whose text is drawn (0 = none).
extern bool& printing;
extern bool& fillInsetAdjust;
extern int16_t& objectTextSize;

// The "Use Screen Fonts" preference (off), and Print Preview's request for an
// unscaled font kept beside the scaled one (off).
extern bool& useScreenFonts;
extern bool& previewUnscaledFont;
// Sets the "Use Screen Fonts" preference alone; the font table is left as it is.
void SetUseScreenFonts(bool on);

// The fonts RealizeFont keeps for text measuring: the unscaled preview font and,
// with "Use Screen Fonts", the screen measuring font. 0 = none.
extern GdiObject& unscaledFont;
extern GdiObject& screenMeasureFont;

// The page scales of the active page window (256 = 100 %); false when it shows no
// page. Default: no page.
extern bool (*&pageScalesHook)(int16_t* scaleX, int16_t* scaleY);

// The reference device whose fonts text is measured in. Default: a 300-dpi
// information context made on first use.
extern DcHandle (*&referenceDcHook)();

// Scrolls the client area of the port's window. Default: the port's dc pixels.
extern void (*&scrollPortHook)(DrawPort* port, int16_t dh, int16_t dv);

// The system window colour; erasing uses its red level. Default white.
extern Color& windowColor;

// The font table; InitDrawing fills it with the classic faces when it is empty.
extern FontTable& fontTable;
// The classic faces in their fixed order; every font table begins with them.
constexpr int16_t CLASSIC_FONT_COUNT = 7;
constexpr int16_t CLASSIC_DEFAULT_FONT = 1;  // "Helv", the system's variable-pitch face
void ClassicFontEntry(int16_t index, FontEntry* entry);
void InstallClassicFontTable();
void FreeFontTable();
// Sets the entry used for a font number outside the table.
void SetDefaultFontEntry(int16_t entry);

// While set, SetTextFont, SetTextFace and SetTextSize only store.
extern bool& fontRealizeSuspended;

// Puts all of the library's state back as at program start: an open picture
// recording ends, the shape list's polygon copies, the measuring fonts and the font
// table are released, the ports are cleared and the default port is current again.
void ResetGraphicsState();

// ---------------------------------------------------------------------------------
// Port management

extern DrawPort& defaultPort;
extern DrawPort& printPort;
// Gives the default port the device context it draws into (0: none), as its owner
// does: the frame with the window's, a program without windows with a bitmap's.
void SetDefaultPortDc(DcHandle dc);

// `client` is the frame window's client rectangle, `screenOrigin` its top-left in
// screen coordinates.
void InitDrawing(DeviceRect client, DevPoint screenOrigin);
// The frame moved or changed size: keeps its new client size and screen origin
// for the conversions, without touching any port.
void MeasureDisplay(DeviceRect client, DevPoint screenOrigin);
// Sets every field but dc (the owner's) to its initial value and makes the port
// current.
void InitDrawPort(DrawPort* port);
void SelectPort(DrawPort* port);
DrawPort* CurrentPort();
void SetPortOrigin(int16_t h, int16_t v);
void ScrollPortRect(const Rect& rect, int16_t dh, int16_t dv);
void ClipToRect(const Rect& rect);
void SetPortClip(RectRegion* region);
void GlobalToPort(Point* p);
void PortToGlobal(Point* p);
void ScreenToFrame(DevPoint* p);
void FrameToScreen(DevPoint* p);

// ---------------------------------------------------------------------------------
// Pen

void PenMoveTo(int16_t h, int16_t v);
void PenMoveBy(int16_t dh, int16_t dv);
void PenLineTo(int16_t h, int16_t v);
void PenLineBy(int16_t dh, int16_t dv);
void SetPenSize(int16_t width, int16_t height);
void SetPenMode(int16_t mode);
void SetPenPattern(const PatternName& name);
void ResetPen();
void PenOff();
void PenOn();
void SavePen(PenState* state);
void RestorePen(const PenState& state);
void UseLinePattern(int16_t style);
void UseFillPattern(int16_t style);
void SetDevicePen(int16_t width, uint16_t code);
void SetDeviceBrush(uint16_t code);
void SetBackPattern(const PatternName& name);

// Selects a pen, brush or font into the current port's dc, deleting the object it
// replaces unless a picture is being recorded.
void SelectReplacing(GdiObject object);
void SelectEmptyPen();
void SelectEmptyBrush();
GdiObject CreateBrushForCode(uint16_t code);

// ---------------------------------------------------------------------------------
// Points and rectangles

bool PointEqual(Point a, Point b);
void PointMap(Point* p, const Rect& src, const Rect& dst);
void RectSet(Rect* r, int16_t left, int16_t top, int16_t right, int16_t bottom);
void RectOffset(Rect* r, int16_t dh, int16_t dv);
void RectInset(Rect* r, int16_t dh, int16_t dv);
bool RectIntersect(Rect* a, Rect* b, Rect* out);
void RectUnion(const Rect& a, const Rect& b, Rect* out);
bool RectContainsPoint(Point p, const Rect& r);
bool RectEqual(const Rect& a, const Rect& b);
bool RectIsEmpty(const Rect& r);
void RectNormalize(Rect* r);
DeviceRect RectToDevice(const Rect& r);
Rect RectFromDevice(const DeviceRect& d);

// ---------------------------------------------------------------------------------
// Shapes

void FrameRectShape(const Rect& r);
void PaintRectShape(const Rect& r);
void EraseRectShape(const Rect& r);
void InvertRectShape(const Rect& r);
void FillRectShape(const Rect& r, const PatternName& name);
void FrameOvalShape(const Rect& r);
void PaintOvalShape(const Rect& r);
void FillOvalShape(const Rect& r, const PatternName& name);
void FrameRoundRectShape(const Rect& r, int16_t cornerWidth, int16_t cornerHeight);
void PaintRoundRectShape(const Rect& r, int16_t cornerWidth, int16_t cornerHeight);
void FrameArcShape(const Rect& r, int16_t start, int16_t extent);
void PaintArcShape(const Rect& r, int16_t start, int16_t extent);
void FramePolyShape(Handle poly);
void PaintPolyShape(Handle poly);

// The quarter of the ellipse in r that an arc from `start` over `extent` draws:
// 0 upper right, 90 lower right, 180 lower left, 270 upper left; -1 for none.
int16_t ArcQuarter(int16_t start, int16_t extent);
// The device arc that draws that quarter of the ellipse in r: arcs run
// counter-clockwise from `from` to `to`. False for anything but 0, 90, 180, 270.
bool QuarterArcEnds(const DeviceRect& r, int16_t quarter, DevPoint* from, DevPoint* to);

// ---------------------------------------------------------------------------------
// Polygon recording

Handle PolyOpen();
void PolyClose();
void PolyKill(Handle poly);
void PolyOffset(Handle poly, int16_t dh, int16_t dv);
void PolyInset(Handle poly, int16_t dh, int16_t dv);
void PolyMap(Handle poly, const Rect& src, const Rect& dst);
// Appends a vertex to the polygon being recorded (pen moves and lines call it).
void PolyAppend(int16_t h, int16_t v);

// ---------------------------------------------------------------------------------
// Shape list (drag feedback)

enum : int16_t {
  SHAPE_ENTRY_RECT = 0,
  SHAPE_ENTRY_OVAL = 1,
  SHAPE_ENTRY_LINE = 2,  // rect.top,left the start, rect.bottom,right the end
  SHAPE_ENTRY_POLY = 3,  // a private copy of the polygon
  SHAPE_ENTRY_ROUNDRECT = 4,
};

struct ShapeEntry {
  int16_t type;
  Rect rect;
  int16_t cornerWidth;
  int16_t cornerHeight;
  Handle poly;
};

constexpr int16_t SHAPE_LIST_CAPACITY = 200;

struct ShapeList {
  ShapeEntry entries[SHAPE_LIST_CAPACITY];
  int16_t last;  // -1 when empty
  bool recording;
  int16_t dh;
  int16_t dv;
};
extern ShapeList& shapeList;

void ShapeListReset();
void ShapeListBegin();
void ShapeListEnd();
void ShapeListMove(int16_t dh, int16_t dv);
void ShapeListDraw();
// Records one entry while the list records; entries beyond the capacity are ignored
// (false).
bool ShapeListRecord(const ShapeEntry& entry);

// ---------------------------------------------------------------------------------
// Pictures

Handle PictureOpen(const Rect& frame);
void PictureClose();
void PictureDraw(Handle picture, const Rect& dst);
void PictureKill(Handle picture);
// Gives `copy` (a picture record) its own metafile, a copy of the source's.
bool CopyPicture(Handle source, Handle copy);

// Where ScalePictureRecords maps a picture's records: coordinates relative to the
// destination's top-left are scaled by destination ÷ source size.
struct PictureTransform {
  int16_t left;
  int16_t top;
  int16_t dstWidth;
  int16_t srcWidth;
  int16_t dstHeight;
  int16_t srcHeight;
};

// Moves one record by (dh, dv) in place.
void OffsetPictureRecords(MetaRecord* record, int16_t dh, int16_t dv);
// Plays one record into dc, its coordinates rewritten by the transform (the record
// itself is left as it is). Records of the mapping are dropped.
void ScalePictureRecords(DcHandle dc, MetaObjectTable* table, const MetaRecord* record,
                         const PictureTransform& t);
// The transform's coordinate and size mappings.
int16_t ScaleX(const PictureTransform& t, int16_t x);
int16_t ScaleY(const PictureTransform& t, int16_t y);
int16_t ScaleWidth(const PictureTransform& t, int16_t w);
int16_t ScaleHeight(const PictureTransform& t, int16_t h);

// ---------------------------------------------------------------------------------
// Text

void SetTextFont(int16_t n);
void SetTextFace(int16_t bits);
void SetTextSize(int16_t size);
void SetTextMode(int16_t mode);
void RealizeFont();
void DrawTextAtPen(const char* text, int16_t first, int16_t count);
void DrawCountedString(const char* s);
int16_t MeasureText(const char* text, int16_t first, int16_t count);
int16_t MeasureChar(char c);
Fixed ScaledCharWidth(char c);
int16_t DefaultCharWidth();
