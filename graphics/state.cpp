// The graphics library's global state, the names that refer to its fields, and its
// reset, which releases the drawing resources the library itself made.
#include "graphics/graphics_internal.h"

GraphicsState g_graphics;

bool& printing = g_graphics.printing;
bool& fillInsetAdjust = g_graphics.fillInsetAdjust;
int16_t& objectTextSize = g_graphics.objectTextSize;
bool& useScreenFonts = g_graphics.useScreenFonts;
bool& previewUnscaledFont = g_graphics.previewUnscaledFont;
GdiObject& unscaledFont = g_graphics.unscaledFont;
GdiObject& screenMeasureFont = g_graphics.screenMeasureFont;
bool (*&pageScalesHook)(int16_t* scaleX, int16_t* scaleY) = g_graphics.pageScalesHook;
DcHandle (*&referenceDcHook)() = g_graphics.referenceDcHook;
void (*&scrollPortHook)(DrawPort* port, int16_t dh, int16_t dv) = g_graphics.scrollPortHook;
Color& windowColor = g_graphics.windowColor;
FontTable& fontTable = g_graphics.fontTable;
bool& fontRealizeSuspended = g_graphics.fontRealizeSuspended;
DrawPort& defaultPort = g_graphics.defaultPort;
DrawPort& printPort = g_graphics.printPort;
ShapeList& shapeList = g_graphics.shapeList;

void ResetGraphicsState() {
  // A picture still recording gives its port back the real context; the picture's
  // record stays its caller's.
  PictureClose();
  // The shape list's polygon copies are the library's own. A store reset may have
  // freed them already: only live ones are freed.
  for (int16_t i = 0; i <= shapeList.last; ++i) {
    const ShapeEntry& entry = shapeList.entries[i];
    if (entry.type == SHAPE_ENTRY_POLY && IsLiveHandle(entry.poly)) FreeHandle(entry.poly);
  }
  // The measuring fonts are selected nowhere, so they can always be deleted.
  if (unscaledFont) DeleteObject(unscaledFont);
  if (screenMeasureFont) DeleteObject(screenMeasureFont);
  FreeFontTable();
  // The ports' contexts belong to their owners (the print port's to the print
  // library, which replaces it when it makes the port), so they are only forgotten.
  // The default reference device is kept: it is the same 300-dpi page whenever it
  // is made, and the font last realised in it is replaced before the next measure.
  g_graphics = {};
  g_graphics.currentPort = &g_graphics.defaultPort;  // not the temporary's
}

void SetDefaultPortDc(DcHandle dc) {
  defaultPort.dc = dc;
}

void SetDefaultFontEntry(int16_t entry) {
  fontTable.defaultEntry = entry;
}

void SetUseScreenFonts(bool on) {
  useScreenFonts = on;
}
