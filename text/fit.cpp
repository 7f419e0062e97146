// Sizing objects to their texts: Fit Box to Text, and labels, whose box follows
// their text as it is typed.
#include <algorithm>

#include "edit/edit.h"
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

constexpr uint8_t kItalic = 2;
// Least text width FitBoxToText gives a node or region; GrowLabel does not apply it.
constexpr int32_t kNarrowestFit = 10;

// The widest line's width in drawing units: its bytes without a final return or
// blank, and a third of the size more for italic text.
int32_t WidestLine(Handle record) {
  // Reads the lines as last laid out, so both callers run RecalcLines first. Entry n of a line's
  // positions is the x after its first n bytes, so the byte count is one less than the size.
  int32_t widest = 0;
  const int32_t lines = LineCount(record);
  for (int32_t line = 0; line < lines; ++line) {
    const std::vector<int16_t>& x = LineXs(record, line);
    const TextRecord* r = Record(record);
    const uint8_t* bytes = Bytes(r) + Starts(record)[line];
    int32_t count = static_cast<int32_t>(x.size()) - 1;
    // The return goes first, then one blank: a line "ab", blank, return has count 4, then 3, then
    // 2, and x[2] is its width. A second trailing blank still counts.
    if (count > 0 && bytes[count - 1] == 13) --count;
    if (count > 0 && bytes[count - 1] == ' ') --count;
    widest = std::max<int32_t>(widest, count > 0 ? x[count] : 0);
  }
  const TextRecord* r = Record(record);
  // Added once to the widest line: size 12 gives 4 more, even when the text is empty.
  if (r->style & kItalic) widest += r->size / 3;
  return widest;
}

int32_t TextHeight(Handle record) {
  return LineCount(record) * int32_t{Record(record)->lineHeight};
}

int16_t TextSizeOf(BlockNum object) {
  return Clamp16(GetBlockField(object, SEL_TEXT_SIZE));
}

// The page scale of the active page window, 256 for 100 %.
int32_t ActiveScale() {
  // Stays at 256 without a hook, when the hook fails, or when it reports a scale of zero or less;
  // sy is ignored.
  int16_t sx = 256, sy = 256;
  if (pageScalesHook && pageScalesHook(&sx, &sy) && sx > 0) return sx;
  return 256;
}

// Resizes without the move counting as the last displacement.
void Resize(BlockNum object, Coord cx, Coord cy, Coord w, Coord h) {
  const ScopedChange dx(lastDisplacementX, lastDisplacementX);
  const ScopedChange dy(lastDisplacementY, lastDisplacementY);
  SetObjectGeometry(object, cx, cy, w, h, 1);
}

}  // namespace

// Nodes and regions are resized about their centre, while a connector gets a new text ratio and
// rebuilt geometry. An empty text leaves the object as it is.
void FitBoxToText(BlockNum object) {
  if (!object || !IsValidBlock(object)) return;
  const Handle record = static_cast<Handle>(GetBlockField(object, SEL_TEXT));
  if (!IsTextRecord(record) || TextLength(record) == 0) return;
  const ScopedChange size(objectTextSize, TextSizeOf(object));
  const bool active = ActiveTextRecord() == record;
  {
    const TextRecord* r = Record(record);
    // With view.top 10 and destination.top -20, back is 30, the distance the text is scrolled out
    // of place.
    const int16_t back = Clamp16(r->view.top - r->destination.top);
    if (back != 0) ScrollTextRecord(0, back, record);
    SetTextSelection(0, 0, record);
  }
  RecalcLines(record);
  const int32_t kind = GetBlockField(object, SEL_KIND);
  if (active) HideTextSelection(record);
  if (kind == KIND_CONNECTOR) {
    ConnectorTemplate tmpl;
    std::vector<ConnectorPoint> points;
    ReadConnector(object, &tmpl, &points);
    EraseObject(object);
    SetBlockField(object, SEL_SCALE_Y,
                  ConnectorTextRatio(CoordFromInt(TextHeight(record)), tmpl.arrowWidth));
    // Read again because the ratio just stored has to reach the template the geometry is built
    // from.
    ReadConnector(object, &tmpl, &points);
    // The upper bound keeps the int16_t count below from overflowing; outside the range the old
    // geometry is kept.
    if (points.size() >= 2 && points.size() <= static_cast<size_t>(INT16_MAX)) {
      FreeConnectorGeometry(object);
      BuildConnectorGeometry(tmpl, object, static_cast<int16_t>(points.size()), points.data());
    }
    EraseObject(object);
  } else if (kind == KIND_NODE || kind == KIND_REGION) {
    const int32_t t = CoordToInt(GetBlockField(object, SEL_LINE_THICKNESS));
    // The line thickness counts once for each side: thickness 1 and a widest line of 60 give 2 +
    // 60 + 5 = 67.
    const int32_t width = 2 * t + std::max(WidestLine(record), kNarrowestFit) + 5;
    const int32_t height = 2 * t + TextHeight(record) + 4;
    Resize(object, GetBlockField(object, SEL_CENTER_X), GetBlockField(object, SEL_CENTER_Y),
           CoordFromInt(width), CoordFromInt(height));
  }
  SetDiagramChanged(true);
  // The handle is read from the object again, so the selection is shown in the record it holds
  // after the change.
  if (active && IsTextRecord(static_cast<Handle>(GetBlockField(object, SEL_TEXT))))
    ShowTextSelection(static_cast<Handle>(GetBlockField(object, SEL_TEXT)));
}

void GrowLabel(BlockNum object) {
  if (!object || !IsValidBlock(object)) return;
  const Handle record = static_cast<Handle>(GetBlockField(object, SEL_TEXT));
  if (!IsTextRecord(record)) return;
  const ScopedChange size(objectTextSize, TextSizeOf(object));
  RecalcLines(record);
  // The margin follows the page scale: 4 * 256 * 128 = 131072 Coord units at 256, twice that at
  // 512.
  const Coord width = CoordFromInt(WidestLine(record)) + 4 * ActiveScale() * 128;
  const Coord height = CoordFromInt(TextHeight(record) + 4);
  const Coord oldW = GetBlockField(object, SEL_WIDTH), oldH = GetBlockField(object, SEL_HEIGHT);
  // Typing that leaves the size alone ends here, before the selection is hidden or the object
  // touched.
  if (width == oldW && height == oldH) return;
  // The centre moves by half the growth: the top-left corner stays.
  const Coord cx = GetBlockField(object, SEL_CENTER_X) + (width - oldW) / 2;
  const Coord cy = GetBlockField(object, SEL_CENTER_Y) + (height - oldH) / 2;
  const bool active = ActiveTextRecord() == record;
  if (active) HideTextSelection(record);
  Resize(object, cx, cy, width, height);
  const Handle now = static_cast<Handle>(GetBlockField(object, SEL_TEXT));
  if (active && IsTextRecord(now)) ShowTextSelection(now);
}
