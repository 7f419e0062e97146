// Dragging the text being edited inside its box: the text's offset from its box
// follows the pointer (an outline of the text's rectangle shows where) until the
// button is released; Escape puts it back.
#include "editor/events.h"
#include "editor/state.h"
#include "editor/windows.h"
#include "graphics/port.h"
#include "objects/connectors.h"
#include "objects/nodes.h"
#include "platform/narrow.h"
#include "platform/scoped_change.h"
#include "render/render.h"
#include "text/text.h"
#include "text/text_internal.h"

using namespace text_internal;

namespace {

// XOR makes the outline its own eraser: drawing the same rectangle a second time puts the pixels
// back. The caller must therefore repeat exactly the rectangle it drew last. The pen is saved and
// restored around it.
void FrameInXor(const Rect& r) {
  PenState saved;
  SavePen(&saved);
  ResetPen();
  SetPenMode(PEN_XOR);
  SetPenPattern(kPatternNames[PAT_BLACK]);
  SetPenSize(1, 1);
  FrameRectShape(r);
  RestorePen(saved);
}

Rect Moved(Rect r, int32_t dh, int32_t dv) {
  RectOffset(&r, Clamp16(dh), Clamp16(dv));
  return r;
}

}  // namespace

// Runs only when the record being edited is the current object's own text. Nothing in the object
// changes until the button comes up, so every earlier return leaves it as it was.
void DragEditedText() {
  const Handle record = textEditing;
  const BlockNum object = currentObject;
  if (!IsTextRecord(record) || !object ||
      static_cast<Handle>(GetBlockField(object, SEL_TEXT)) != record)
    return;
  WindowRecord* w = WindowRecordFromId(Record(record)->window);
  if (!w || !w->window) return;
  const ScopedSetting port(CurrentPort(), SelectPort);
  SelectPort(&w->port);
  const Rect shown = Record(record)->destination;
  Point start;
  MousePosition(&start);
  int32_t dh = 0, dv = 0;
  FrameInXor(shown);
  bool cancelled = false;
  // At the top of each pass exactly one outline is on the screen, at `shown` moved by (dh, dv).
  // The old one is erased before these two change.
  for (;;) {
    Point p;
    MousePosition(&p);
    const int32_t h = p.h - start.h, v = p.v - start.v;
    if (h != dh || v != dv) {
      FrameInXor(Moved(shown, dh, dv));
      dh = h;
      dv = v;
      FrameInXor(Moved(shown, dh, dv));
    }
    InputEvent e;
    if (!PollEvent(MASK_MOUSE_DOWN | MASK_MOUSE_UP | MASK_KEY_DOWN, &e)) continue;
    if (e.type == EV_MOUSE_UP) break;
    // Keys other than the cancelling one fall through and the drag goes on.
    if (IsCancel(e) || e.type == EV_MOUSE_DOWN) {
      cancelled = true;
      break;
    }
  }
  FrameInXor(Moved(shown, dh, dv));
  if (cancelled || (dh == 0 && dv == 0)) return;
  // The offset of a connector's text lives in its centre slots, a node's in its own.
  const bool connector = GetBlockField(object, SEL_KIND) == KIND_CONNECTOR;
  const int16_t sx = connector ? SEL_CENTER_X : SEL_TEXT_DX;
  const int16_t sy = connector ? SEL_CENTER_Y : SEL_TEXT_DY;
  HideTextSelection(record);
  // Erased while the fields still hold the old offset, then again below once the text has its new
  // place.
  EraseObject(object);
  SetBlockField(object, sx, GetBlockField(object, sx) + CoordFromInt(dh));
  SetBlockField(object, sy, GetBlockField(object, sy) + CoordFromInt(dv));
  if (connector) {
    ConnectorTemplate tmpl;
    std::vector<ConnectorPoint> points;
    ReadConnector(object, &tmpl, &points);
    if (points.size() >= 2 && points.size() <= static_cast<size_t>(INT16_MAX)) {
      // The template and points were read out above, because the geometry they came from is freed
      // here before it is rebuilt.
      FreeConnectorGeometry(object);
      BuildConnectorGeometry(tmpl, object, static_cast<int16_t>(points.size()), points.data());
    }
  } else {
    PlaceNodeText(object);
  }
  EraseObject(object);
  SetDiagramChanged(true);
  // The handle is read from the object again, in case placing the text left a different record
  // there.
  const Handle now = static_cast<Handle>(GetBlockField(object, SEL_TEXT));
  if (IsTextRecord(now)) ShowTextSelection(now);
}
