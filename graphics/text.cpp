// Text at the port level: the text state, font realisation against the reference
// device with the fallback for sizes the device cannot make, and drawing and
// measuring at the pen.
#include <strings.h>

#include <cstring>

#include "graphics/graphics_internal.h"

bool graphics_internal::NoPageShown(int16_t*, int16_t*) {
  return false;
}

// Until the printer's port is made, the reference device is a 300-dpi letter page,
// made once and kept for the life of the program.
DcHandle graphics_internal::DefaultReferenceDc() {
  static DcHandle dc = 0;
  if (!dc || !IsDc(dc)) dc = CreateInfoDc(300, 300, 2550, 3300);
  return dc;
}

namespace {

struct ClassicFace {
  const char* face;
  uint8_t pitchAndFamily;
  uint16_t flags;
};

// Variable pitch 2, fixed 1; families roman 0x10, swiss 0x20, modern 0x30, script 0x40.
// The vector faces use the OEM character set.
constexpr ClassicFace kClassicFaces[] = {
    {"System", 0x22, 0},
    {"Helv", 0x22, 0},
    {"Tms Rmn", 0x12, 0},
    {"Courier", 0x31, 0},
    {"Modern", 0x32, FONT_OEM_CHARSET},
    {"Script", 0x42, FONT_OEM_CHARSET},
    {"Roman", 0x12, FONT_OEM_CHARSET},
};
static_assert(sizeof kClassicFaces / sizeof kClassicFaces[0] == CLASSIC_FONT_COUNT);

DcHandle MeasuringDc(const DrawPort* port) {
  return port->savedDc ? port->savedDc : port->dc;
}

int16_t PageScaleX() {
  int16_t sx = 256, sy = 256;
  if (!pageScalesHook || !pageScalesHook(&sx, &sy)) return 256;
  return sx;
}

// Selects the font into the port's dc, and into the real context too while a
// picture is recorded; gives the context to measure in.
DcHandle SelectFont(DrawPort* port, const LogFont& font) {
  GdiObject object = CreateFontFrom(font);
  if (port->savedDc) SelectObject(port->savedDc, object);
  SelectReplacing(object);
  return MeasuringDc(port);
}

int16_t RealisedHeight(DcHandle dc) {
  TextMetrics tm = {};
  return GetTextMetrics(dc, &tm) ? tm.height : 0;
}

// The reference device's font: the height it has at 100 %, or the object's own.
void RealizeReferenceFont(LogFont font, int16_t textSize, bool pageShown, int16_t scaleY) {
  if (!pageShown || scaleY == 256 || scaleY <= 0) {
    font.height = textSize;
  } else if (objectTextSize != 0) {
    font.height = objectTextSize;
  } else {
    font.height = static_cast<int16_t>((textSize * 512 + scaleY) / (2 * scaleY));
  }
  if (useScreenFonts) {
    if (screenMeasureFont) DeleteObject(screenMeasureFont);
    screenMeasureFont = CreateFontFrom(font);
    return;
  }
  DcHandle reference = referenceDcHook ? referenceDcHook() : 0;
  if (!reference) return;
  GdiObject object = CreateFontFrom(font);
  GdiObject old = SelectObject(reference, object);
  if (!old) {
    DeleteObject(object);
  } else if (old != object) {
    DeleteObject(old);
  }
}

int16_t ScaledMetric(int16_t value, int16_t scale) {
  return static_cast<int16_t>(
      FixedRound(FixedMul(static_cast<Fixed>(value) * FIXED_ONE, static_cast<Fixed>(scale) << 8)));
}

}  // namespace

void ClassicFontEntry(int16_t index, FontEntry* entry) {
  *entry = {};
  if (index < 0 || index >= CLASSIC_FONT_COUNT) return;
  std::strncpy(entry->face, kClassicFaces[index].face, sizeof entry->face - 1);
  entry->pitchAndFamily = kClassicFaces[index].pitchAndFamily;
  // Faces the system makes: every style can be asked for.
  entry->flags = kClassicFaces[index].flags | FONT_BOLD_OK | FONT_ITALIC_OK | FONT_UNDERLINE_OK;
}

void InstallClassicFontTable() {
  FreeFontTable();
  constexpr int16_t count = CLASSIC_FONT_COUNT;
  MemBlock block = MemAlloc(count * sizeof(FontEntry), MEM_MOVABLE | MEM_ZEROINIT);
  auto* entries = static_cast<FontEntry*>(MemLock(block));
  if (!entries) return;
  for (int16_t i = 0; i < count; ++i)
    ClassicFontEntry(i, &entries[i]);
  MemUnlock(block);
  fontTable = {block, count, CLASSIC_DEFAULT_FONT};
}

void FreeFontTable() {
  if (fontTable.entries) MemFree(fontTable.entries);
  fontTable = {0, 0, 0};
}

void SetTextFont(int16_t n) {
  CurrentPort()->textFont = n;
  if (!fontRealizeSuspended) RealizeFont();
}

void SetTextFace(int16_t bits) {
  CurrentPort()->textFace = bits;
  if (!fontRealizeSuspended) RealizeFont();
}

void SetTextSize(int16_t size) {
  CurrentPort()->textSize = size;
  if (!fontRealizeSuspended) RealizeFont();
}

void SetTextMode(int16_t mode) {
  CurrentPort()->textMode = mode;
}

void RealizeFont() {
  DrawPort* port = CurrentPort();
  auto* entries = static_cast<const FontEntry*>(MemLock(fontTable.entries));
  if (!entries) return;
  // Unsigned, so that a negative font number also takes the default entry.
  uint16_t count = static_cast<uint16_t>(fontTable.count);
  uint16_t index = static_cast<uint16_t>(port->textFont);
  if (index >= count) index = static_cast<uint16_t>(fontTable.defaultEntry);
  if (index >= count) {
    MemUnlock(fontTable.entries);
    return;
  }
  FontEntry entry = entries[index];
  MemUnlock(fontTable.entries);

  LogFont font = {};
  font.weight = (port->textFace & 1) ? 700 : 400;
  font.italic = (port->textFace & 2) ? 1 : 0;
  font.underline = (port->textFace & 4) ? 1 : 0;
  font.charSet = (entry.flags & FONT_OEM_CHARSET) ? CHARSET_OEM : CHARSET_ANSI;
  font.pitchAndFamily = entry.pitchAndFamily;
  std::memcpy(font.faceName, entry.face, sizeof font.faceName);
  font.faceName[sizeof font.faceName - 1] = '\0';
  int16_t textSize = port->textSize;

  if (previewUnscaledFont) {
    font.height = textSize;
    if (unscaledFont) DeleteObject(unscaledFont);
    unscaledFont = CreateFontFrom(font);
  }

  int16_t scaleX = 256, scaleY = 256;
  bool pageShown = pageScalesHook && pageScalesHook(&scaleX, &scaleY);
  RealizeReferenceFont(font, textSize, pageShown, scaleY);

  font.height = textSize;
  if (printing) {
    SelectReplacing(CreateFontFrom(font));
    return;
  }
  font.pitchAndFamily &= 0xF0;
  if (!useScreenFonts) {
    // The screen shows the reference device's font at the page's scale.
    TextMetrics tm = {};
    DcHandle reference = referenceDcHook ? referenceDcHook() : 0;
    if (reference && GetTextMetrics(reference, &tm)) {
      font.height = ScaledMetric(tm.height, scaleY);
      font.width = ScaledMetric(tm.aveCharWidth, scaleX);
    }
  }
  DcHandle measure = SelectFont(port, font);
  if (textSize >= RealisedHeight(measure)) return;

  // The device could not make the font this small: ask for it in the OEM set, and
  // when that is not the script face, take the scalable "Modern".
  font.height = textSize;
  font.charSet = CHARSET_OEM;
  measure = SelectFont(port, font);
  char face[32] = {};
  GetTextFace(measure, face, sizeof face);
  if (strcasecmp(face, "Script") == 0) return;
  std::strncpy(font.faceName, "Modern", sizeof font.faceName);
  SelectFont(port, font);
}

void DrawTextAtPen(const char* text, int16_t first, int16_t count) {
  DcHandle dc = CurrentPort()->dc;
  SetTextColor(dc, COLOR_BLACK);
  SetBkColor(dc, COLOR_WHITE);
  SetBkMode(dc, BK_TRANSPARENT);
  DevPoint at = CurrentPosition(dc);
  TextOut(dc, at.x, at.y, text + first, count);
  PenMoveBy(MeasureText(text, first, count), 0);
}

void DrawCountedString(const char* s) {
  DrawTextAtPen(s, 1, static_cast<uint8_t>(s[0]));
}

int16_t MeasureText(const char* text, int16_t first, int16_t count) {
  DcHandle dc = MeasuringDc(CurrentPort());
  DevPoint extent = GetTextExtent(dc, text + first, count);
  TextMetrics tm = {};
  int16_t overhang = GetTextMetrics(dc, &tm) ? tm.overhang : 0;
  return static_cast<int16_t>(extent.x - overhang);
}

int16_t MeasureChar(char c) {
  return c == '\r' ? 0 : MeasureText(&c, 0, 1);
}

// Unrounded: the text engine sums these and rounds only the running positions, so
// a line is as wide as the font makes it, however many characters it holds.
Fixed ScaledCharWidth(char c) {
  if (c == '\r') return 0;
  Fixed width = GetCharAdvanceFixed(MeasuringDc(CurrentPort()), static_cast<uint8_t>(c));
  int16_t scale = PageScaleX();
  return scale == 256 ? width : FixedMul(width, static_cast<Fixed>(scale) << 8);
}

int16_t DefaultCharWidth() {
  TextMetrics tm = {};
  if (!GetTextMetrics(MeasuringDc(CurrentPort()), &tm)) return 5;
  return tm.aveCharWidth;
}
