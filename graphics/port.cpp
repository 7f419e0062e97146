// Port management: the default and print ports, the current port, origins and the
// conversions between global, port, frame and screen coordinates.

#include "graphics/graphics_internal.h"

namespace {

// The library's port state, by the names port management uses.
DrawPort*& g_current = g_graphics.currentPort;
RectRegion& g_visRegion = g_graphics.visRegion;
RectRegion& g_clipRegion = g_graphics.clipRegion;
Rect& g_screenBounds = g_graphics.screenBounds;
DevPoint& g_frameOrigin = g_graphics.frameOrigin;

}  // namespace

void graphics_internal::ScrollDcOfPort(DrawPort* port, int16_t dh, int16_t dv) {
  int16_t width = static_cast<int16_t>(port->portArea.right - port->portArea.left);
  int16_t height = static_cast<int16_t>(port->portArea.bottom - port->portArea.top);
  ScrollDcPixels(port->dc, 0, 0, width, height, dh, dv);
}

void InitDrawing(DeviceRect client, DevPoint screenOrigin) {
  g_frameOrigin = screenOrigin;
  RectSet(&g_screenBounds, 0, 0, static_cast<int16_t>(client.right - client.left),
          static_cast<int16_t>(client.bottom - client.top));
  InitDrawPort(&defaultPort);
  if (!fontTable.entries) InstallClassicFontTable();
}

void MeasureDisplay(DeviceRect client, DevPoint screenOrigin) {
  g_frameOrigin = screenOrigin;
  RectSet(&g_screenBounds, 0, 0, static_cast<int16_t>(client.right - client.left),
          static_cast<int16_t>(client.bottom - client.top));
}

void InitDrawPort(DrawPort* port) {
  port->bounds = g_screenBounds;
  port->portArea = g_screenBounds;
  g_visRegion.bounds = g_screenBounds;
  g_clipRegion.bounds = g_screenBounds;
  port->visRegion = &g_visRegion;
  port->clipRegion = &g_clipRegion;
  port->backPattern = kPatternNames[PAT_WHITE];
  port->fillPattern = kPatternNames[PAT_WHITE];
  port->penLocation = {0, 0};
  port->penSize = {0, 0};
  port->penMode = PEN_COPY;
  port->penPattern = kPatternNames[PAT_BLACK];
  port->penVisible = 0;
  port->textFont = 0;
  port->textFace = 0;
  port->textMode = 1;
  port->textSize = 0;
  port->savedDc = 0;
  port->polyRecord = 0;
  g_current = port;
}

void SelectPort(DrawPort* port) {
  if (!port) port = &defaultPort;
  if (port == &printPort) return;  // printing draws through the port current at its start
  g_current = port;
}

DrawPort* CurrentPort() {
  return g_current;
}

void SetPortOrigin(int16_t h, int16_t v) {
  DrawPort* port = g_current;
  SetWindowOrg(port->dc, h, v);
  int16_t dh = static_cast<int16_t>(h - port->portArea.left);
  int16_t dv = static_cast<int16_t>(v - port->portArea.top);
  RectOffset(&port->portArea, dh, dv);
  RectOffset(&port->bounds, dh, dv);
  if (port->visRegion) RectOffset(&port->visRegion->bounds, dh, dv);
}

void ScrollPortRect(const Rect&, int16_t dh, int16_t dv) {
  if (scrollPortHook) scrollPortHook(g_current, dh, dv);
}

void ClipToRect(const Rect&) {}

void SetPortClip(RectRegion* region) {
  g_current->clipRegion = region;
}

// A port's bounds hold the frame's client area in the port's own coordinates, so
// their top-left is minus the port's place on the frame plus its origin.
void GlobalToPort(Point* p) {
  p->v = static_cast<int16_t>(p->v + g_current->bounds.top);
  p->h = static_cast<int16_t>(p->h + g_current->bounds.left);
}

void PortToGlobal(Point* p) {
  p->v = static_cast<int16_t>(p->v - g_current->bounds.top);
  p->h = static_cast<int16_t>(p->h - g_current->bounds.left);
}

void ScreenToFrame(DevPoint* p) {
  p->x = static_cast<int16_t>(p->x - g_frameOrigin.x);
  p->y = static_cast<int16_t>(p->y - g_frameOrigin.y);
}

void FrameToScreen(DevPoint* p) {
  p->x = static_cast<int16_t>(p->x + g_frameOrigin.x);
  p->y = static_cast<int16_t>(p->y + g_frameOrigin.y);
}
