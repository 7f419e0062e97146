// The graphics library's global state in one structure. The names the rest of the
// code uses (`printing`, `defaultPort`, `shapeList`, ...) are references to its
// fields; only the library's own files see the structure itself.
#pragma once

#include "graphics/port.h"

namespace graphics_internal {

// The hooks' defaults, defined beside the code that uses them.
bool NoPageShown(int16_t* scaleX, int16_t* scaleY);
DcHandle DefaultReferenceDc();
void ScrollDcOfPort(DrawPort* port, int16_t dh, int16_t dv);

}  // namespace graphics_internal

struct GraphicsState {
  bool printing = false;
  bool fillInsetAdjust = false;
  int16_t objectTextSize = 0;
  bool useScreenFonts = false;
  bool previewUnscaledFont = false;
  GdiObject unscaledFont = 0;
  GdiObject screenMeasureFont = 0;
  bool (*pageScalesHook)(int16_t* scaleX, int16_t* scaleY) = graphics_internal::NoPageShown;
  DcHandle (*referenceDcHook)() = graphics_internal::DefaultReferenceDc;
  void (*scrollPortHook)(DrawPort* port, int16_t dh,
                         int16_t dv) = graphics_internal::ScrollDcOfPort;
  Color windowColor = COLOR_WHITE;
  FontTable fontTable = {0, 0, 0};
  bool fontRealizeSuspended = false;
  DrawPort defaultPort = {};
  DrawPort printPort = {};
  DrawPort* currentPort = &defaultPort;
  // Both regions are shared by every port.
  RectRegion visRegion = {10, {0, 0, 0, 0}};
  RectRegion clipRegion = {10, {0, 0, 0, 0}};
  // The frame window's client area (top-left 0,0) and its origin on the screen.
  Rect screenBounds = {0, 0, 0, 0};
  DevPoint frameOrigin = {0, 0};
  ShapeList shapeList = {{}, -1, false, 0, 0};
};

extern GraphicsState g_graphics;
