// The rubber-band rectangle tracker and moving the pointer to a point of the page.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "edit/edit.h"
#include "editor/events.h"
#include "editor/windows.h"
#include "objects/nodes.h"
#include "pages/pages.h"
#include "platform/cursor.h"
#include "platform/keyboard.h"
#include "platform/narrow.h"
#include "render/render.h"

namespace {

// Where a handle goes when its rect turns over: the right edge passing the left
// (horizontal), or the bottom passing the top (vertical).
constexpr int16_t kMirrorH[8] = {2, 1, 0, 7, 6, 5, 4, 3};
constexpr int16_t kMirrorV[8] = {6, 5, 4, 3, 2, 1, 0, 7};

constexpr Fixed kMaxRatio = 512 * FIXED_ONE;
constexpr int16_t kMinSide = 2;
constexpr int16_t kPointerArea = 10;  // half the side of the area kept in view

// The rect while it is tracked, wide enough that no motion overflows.
struct Box {
  int32_t left, top, right, bottom;
};

Box BoxOf(const Rect& r) {
  return {r.left, r.top, r.right, r.bottom};
}

Rect RectOf(const Box& b) {
  return {Clamp16(b.top), Clamp16(b.left), Clamp16(b.bottom), Clamp16(b.right)};
}

bool SameBox(const Box& a, const Box& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Height over width, as held while the rect keeps its proportions.
Fixed RatioOf(const Box& b) {
  const int64_t w = b.right - b.left, h = b.bottom - b.top;
  if (w == 0 || h == 0) return FIXED_ONE;
  return static_cast<Fixed>(std::min<int64_t>((h << 16) / w, kMaxRatio));
}

int32_t HeightFor(int32_t width, Fixed ratio) {
  return static_cast<int32_t>((int64_t{width} * ratio) >> 16);
}

bool Held(uint8_t key) {
  return (GetKeyState(key) & KEY_STATE_DOWN) != 0;
}

bool CapsLockOn() {
  return (GetKeyState(KEY_CAPS_LOCK) & KEY_STATE_TOGGLED) != 0;
}

// The second press of a double click (the message the event was made from says it).
bool IsDoublePress(const InputEvent& e) {
  return e.type == EV_MOUSE_DOWN && currentMessage.message == MSG_LBUTTON_DOUBLE;
}

void UseFeedbackPen() {
  ResetPen();
  SetPenMode(PEN_XOR);
  SetPenPattern(kPatternNames[PAT_GRAY]);
}

// What the outline is drawn from besides the rect: a polygon's outline as it was
// at the start (mapped into the rect each time, so that no rounding piles up) and
// the rounded box's corners.
struct OutlineSource {
  Handle poly = 0;    // a copy of the polygon's outline
  Handle mapped = 0;  // the copy mapped into the current rect
  Rect from{};        // the rect the copy was taken in
  int16_t cornerW = 0, cornerH = 0;
};

struct Tracker {
  Box box;
  OutlineSource source;
  int16_t handle;
  bool flipH = false;  // -1/-2: the corner following the pointer is the left one
  bool flipV = false;  // ... the top one
  bool proportional = false;
  Fixed ratio = FIXED_ONE;
  bool constrained = false;  // Ctrl held
  Point anchor{};            // where Ctrl was pressed
  Point pointer{};           // the pointer as last seen
  Point effective{};         // the pointer as the motion counts it
  int32_t shape;
};

// Keeps the larger component of the motion from where Ctrl was pressed.
Point Constrain(Point anchor, Point p) {
  const int32_t dh = p.h - anchor.h, dv = p.v - anchor.v;
  if (std::abs(dh) >= std::abs(dv)) return {anchor.v, p.h};
  return {p.v, anchor.h};
}

// A proportional rect takes its height from its width: for corners the edge
// away from the handle stays, for -1/-2 the centre does.
void KeepRatio(Tracker* t) {
  Box& b = t->box;
  const int32_t h = HeightFor(b.right - b.left, t->ratio);
  switch (t->handle) {
    case 0:
    case 2:
      b.top = b.bottom - h;
      break;
    case 4:
    case 6:
      b.bottom = b.top + h;
      break;
    case -1:
    case -2: {
      const int32_t sum = b.top + b.bottom;
      b.top = (sum - h) / 2;
      b.bottom = b.top + h;
      break;
    }
    default:
      break;
  }
}

void Resize(Tracker* t, int32_t dh, int32_t dv) {
  Box& b = t->box;
  const bool corner = t->handle == 0 || t->handle == 2 || t->handle == 4 || t->handle == 6;
  // Mid-edge handles stand still while the proportions are kept.
  if (t->proportional && !corner && t->handle >= 0) return;
  if (t->proportional) dv = 0;  // the height follows the width
  switch (t->handle) {
    case 0:
      b.left += dh, b.top += dv;
      break;
    case 1:
      b.top += dv;
      break;
    case 2:
      b.right += dh, b.top += dv;
      break;
    case 3:
      b.right += dh;
      break;
    case 4:
      b.right += dh, b.bottom += dv;
      break;
    case 5:
      b.bottom += dv;
      break;
    case 6:
      b.left += dh, b.bottom += dv;
      break;
    case 7:
      b.left += dh;
      break;
    default: {
      const int32_t sh = t->flipH ? -dh : dh, sv = t->flipV ? -dv : dv;
      b.right += sh, b.left -= sh;
      b.bottom += sv, b.top -= sv;
      break;
    }
  }
  if (b.right < b.left) {
    std::swap(b.left, b.right);
    if (t->handle >= 0)
      t->handle = kMirrorH[t->handle];
    else
      t->flipH = !t->flipH;
  }
  if (t->proportional) KeepRatio(t);
  if (b.bottom < b.top) {
    std::swap(b.top, b.bottom);
    if (t->handle >= 0)
      t->handle = kMirrorV[t->handle];
    else
      t->flipV = !t->flipV;
  }
}

// Takes the pointer and the keys as they are now; true when the rect changed.
bool Follow(Tracker* t, Point p) {
  const bool proportional = t->proportional || CapsLockOn();
  if (proportional && !t->proportional) t->ratio = RatioOf(t->box);
  t->proportional = proportional;
  const bool ctrl = Held(KEY_CONTROL);
  if (ctrl && !t->constrained) t->anchor = t->pointer;
  t->constrained = ctrl;
  t->pointer = p;

  const Point effective = ctrl ? Constrain(t->anchor, p) : p;
  const int32_t dh = effective.h - t->effective.h, dv = effective.v - t->effective.v;
  t->effective = effective;
  if (dh == 0 && dv == 0) return false;
  const Box before = t->box;
  if (Held(KEY_SHIFT)) {
    t->box.left += dh, t->box.right += dh;
    t->box.top += dv, t->box.bottom += dv;
  } else {
    Resize(t, dh, dv);
  }
  return !SameBox(before, t->box);
}

OutlineSource SourceOf(BlockNum object, int32_t shape, const Rect& rect) {
  OutlineSource s;
  if (shape == SHAPE_ROUNDED_BOX) {
    // A new rounded box takes the page default's corners.
    const Coord a =
        object ? GetBlockField(object, SEL_SHAPE_PARAM_A) : pageDefaults.roundedCurvature;
    const Coord b =
        object ? GetBlockField(object, SEL_SHAPE_PARAM_B) : pageDefaults.roundedCurvature;
    s.cornerW = Clamp16(CoordToInt(a));
    s.cornerH = Clamp16(CoordToInt(b));
  }
  const Handle outline = object && shape == SHAPE_POLYGON
                             ? static_cast<Handle>(GetBlockField(object, SEL_GEOMETRY))
                             : 0;
  if (outline && IsLiveHandle(outline) && HandleSize(outline) >= POLY_HEADER_SIZE) {
    const uint32_t size = HandleSize(outline);
    s.poly = AllocHandle(size);
    s.mapped = s.poly ? AllocHandle(size) : 0;
    if (s.mapped) {
      std::memcpy(HandleAddress(s.poly), HandleAddress(outline), size);
      s.from = rect;
    } else if (s.poly) {
      FreeHandle(s.poly);
      s.poly = 0;  // no memory: the outline is a box
    }
  }
  return s;
}

void FreeSource(OutlineSource* s) {
  if (s->poly) FreeHandle(s->poly);
  if (s->mapped) FreeHandle(s->mapped);
  *s = {};
}

// The outline in XOR with a grey pen: drawn once it shows, drawn again it is gone.
void DrawOutline(const Tracker& t) {
  const Rect r = RectOf(t.box);
  switch (t.shape) {
    case SHAPE_ELLIPSE:
    case SHAPE_WEDGE:
      FrameOvalShape(r);
      break;
    case SHAPE_ROUNDED_BOX:
      FrameRoundRectShape(r, t.source.cornerW, t.source.cornerH);
      break;
    case SHAPE_POLYGON:
      if (t.source.poly && !RectIsEmpty(t.source.from)) {
        std::memcpy(HandleAddress(t.source.mapped), HandleAddress(t.source.poly),
                    HandleSize(t.source.poly));
        PolyMap(t.source.mapped, t.source.from, r);
        FramePolyShape(t.source.mapped);
        break;
      }
      FrameRectShape(r);
      break;
    default:
      FrameRectShape(r);  // boxes and pictures
      break;
  }
}

// Where the tracking starts: the press that started it, or the pointer for a
// resize about the centre (the pointer has just been put on the corner) and for
// a call that was not a press.
Point StartPoint(int16_t handle) {
  Point p;
  if (handle >= 0 && inputEvent.type == EV_MOUSE_DOWN) {
    p = inputEvent.pos;
    GlobalToPort(&p);
  } else {
    MousePosition(&p);
  }
  return p;
}

// The rect must be at least 2 x 2 when accepted.
void Widen(int32_t* low, int32_t* high) {
  if (*high - *low >= kMinSide) return;
  if (*high == *low) --*low;
  ++*high;
}

}  // namespace

void MovePointerTo(Point local) {
  WindowRecord* record = CurrentWindow;
  if (!record || !record->window) return;
  const Rect area = {Clamp16(local.v - kPointerArea), Clamp16(local.h - kPointerArea),
                     Clamp16(local.v + kPointerArea), Clamp16(local.h + kPointerArea)};
  ScrollRectIntoView(record, area, false);
  // Scrolling moved the port's origin: the client point is taken after it.
  const Rect& view = record->port.portArea;
  const WinPoint client = {Clamp16(local.h - view.left), Clamp16(local.v - view.top)};
  WarpCursor(ClientToScreen(record->window, client));
}

int16_t TrackRectangle(Rect* rect, int32_t shape, int16_t* handle, int16_t proportional,
                       BlockNum object) {
  WindowRecord* record = CurrentWindow;
  if (!rect || !handle || !record || !record->window) return 0;
  DrawPort* previous = CurrentPort();
  SelectPort(&record->port);
  PenState pen;
  SavePen(&pen);
  UseFeedbackPen();

  Tracker t;
  t.box = BoxOf(*rect);
  t.handle = *handle;
  t.shape = shape;
  t.source = SourceOf(object, shape, *rect);
  t.pointer = t.effective = StartPoint(*handle);
  if (proportional) {
    t.proportional = true;
    t.ratio = RatioOf(t.box);
  }
  // Started by the second press of a double click, it is cancelled at once.
  bool accepted = !IsDoublePress(inputEvent);

  // Moves the outline along with the rect.
  auto follow = [&t](Point p) {
    const Tracker before = t;
    if (!Follow(&t, p)) return;
    DrawOutline(before);
    DrawOutline(t);
  };
  DrawOutline(t);
  while (accepted) {
    Point p;
    MousePosition(&p);
    follow(p);
    // Scrolling moves the pixels, the outline with them: it is taken off first.
    if (!RectContainsPoint(p, record->port.portArea)) {
      DrawOutline(t);
      AutoScroll(record, p);
      SelectPort(&record->port);  // repainting the strips used the pen
      UseFeedbackPen();
      DrawOutline(t);
    }
    InputEvent e;
    if (!PollEvent(MASK_MOUSE_DOWN | MASK_MOUSE_UP | MASK_KEY_DOWN, &e)) continue;
    if (IsCancel(e) || IsDoublePress(e)) {
      accepted = false;
    } else if (e.type == EV_MOUSE_DOWN || e.type == EV_MOUSE_UP) {
      // The rect ends where the button event left the pointer.
      MousePosition(&p);
      follow(p);
      break;
    }
  }
  DrawOutline(t);
  FreeSource(&t.source);
  RestorePen(pen);
  SetPenMode(pen.mode);
  SelectPort(previous);
  if (!accepted) return 0;

  Widen(&t.box.left, &t.box.right);
  Widen(&t.box.top, &t.box.bottom);
  *rect = RectOf(t.box);
  *handle = t.handle;
  return 1;
}
