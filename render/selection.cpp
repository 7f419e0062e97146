// Selection marks: handles of the current object and frames of group members, drawn
// in XOR so that drawing them again removes them.
#include "edit/edit.h"
#include "editor/state.h"
#include "editor/status.h"
#include "editor/windows.h"
#include "objects/nodes.h"
#include "platform/scoped_change.h"
#include "platform/window.h"
#include "render/render.h"

namespace {

enum MarkKind { MARKS_NONE, MARKS_HANDLES, MARKS_GROUP };

// What is on the screen now, kept so that removing draws exactly the same again
// even when the object changed or went away in between.
struct ShownMarks {
  MarkKind kind = MARKS_NONE;
  WindowRecord* record = nullptr;
  WindowHandle window = 0;
  HandleTable handles;  // handles, for MARKS_HANDLES
  int16_t dots = 0;     // how many of them are drawn
  ShapeList frames;     // member frames, for MARKS_GROUP
};

constexpr int16_t kFlashTicks = 6;

bool g_marksOn = true;
ShownMarks g_shown;

// The window record of the page an object lies on, or nullptr when the page has no
// open window.
WindowRecord* PageWindowOf(BlockNum object) {
  BlockNum page = object;
  while (page && GetBlockField(page, SEL_KIND) != KIND_PAGE)
    page = ParentOf(page);
  const int32_t slot = page ? GetBlockField(page, SEL_PAGE_WINDOW) : 0;
  if (slot <= 0 || slot > MAX_PAGE_WINDOWS) return nullptr;
  WindowRecord* record = &PageWindowTable[slot - 1];
  return record->window ? record : nullptr;
}

void DrawDots(const HandleTable& handles, int16_t count) {
  SetPenMode(PEN_XOR);
  SetPenSize(4, 4);
  SetPenPattern(kPatternNames[PAT_BLACK]);
  for (int16_t i = 0; i < count; ++i) {
    PenMoveTo(handles.points[i].h, handles.points[i].v);
    PenLineBy(0, 0);
  }
}

// Draws the shape list given, leaving the global one as it was (drag feedback owns
// it between the marks' showing and hiding).
void DrawFrames(const ShapeList& frames) {
  ResetPen();
  SetPenMode(PEN_XOR);
  SetPenPattern(kPatternNames[PAT_GRAY]);
  SetPenSize(2, 2);
  const ShapeList kept = shapeList;
  shapeList = frames;
  ShapeListDraw();
  shapeList = kept;
}

bool MarksWindowAlive() {
  const WindowRecord* record = g_shown.record;
  return record && record->window == g_shown.window && IsWindow(g_shown.window);
}

// Draws the marks kept in g_shown once more into their window.
void DrawShownMarks() {
  if (!MarksWindowAlive()) return;
  WindowRecord* record = g_shown.record;
  const ScopedSetting port(CurrentPort(), SelectPort);
  SelectPort(&record->port);
  PenState pen;
  SavePen(&pen);
  if (g_shown.kind == MARKS_HANDLES)
    DrawDots(g_shown.handles, g_shown.dots);
  else
    DrawFrames(g_shown.frames);
  RestorePen(pen);
  SetPenMode(pen.mode);
}

// Every member's bounds grown by 2, recorded as rectangles.
void RecordMemberFrames(ShapeList* frames) {
  const bool wasOutline = outlineOnly, wasSkip = skipText;
  const Rect wasUpdate = updateRect;
  outlineOnly = true;
  skipText = true;
  updateRect = {-30000, -30000, 30000, 30000};
  // Recorded into an empty list, so that Begin frees none of the kept list's copies.
  const ShapeList kept = shapeList;
  shapeList.last = -1;
  ShapeListBegin();
  const int16_t count = GroupMemberCount();
  for (int16_t i = 0; i < count; ++i) {
    Rect r;
    if (!ObjectBounds(GroupMember(i), &r)) continue;
    RectInset(&r, -2, -2);
    FrameRectShape(r);
  }
  ShapeListEnd();
  *frames = shapeList;
  frames->dh = frames->dv = 0;
  shapeList = kept;
  outlineOnly = wasOutline;
  skipText = wasSkip;
  updateRect = wasUpdate;
}

bool ShowGroupMarks() {
  WindowRecord* record = PageWindowOf(GroupMember(0));
  if (!record) return false;
  g_shown.record = record;
  RecordMemberFrames(&g_shown.frames);
  g_shown.kind = MARKS_GROUP;
  return true;
}

bool ShowHandles(BlockNum object) {
  if (object == 0 || !IsValidBlock(object)) return false;
  const int32_t kind = GetBlockField(object, SEL_KIND);
  if (kind == KIND_NONE || kind == KIND_PAGE) return false;
  if (textEditing && (GetBlockField(object, SEL_FLAGS) & FLAG_LABEL)) return false;
  WindowRecord* record = PageWindowOf(object);
  if (!record || !CollectHandlePoints(object, &g_shown.handles)) return false;
  int16_t dots = static_cast<int16_t>(g_shown.handles.points.size());
  // A polygon's last handle is its first vertex again.
  if (GetBlockField(object, SEL_SHAPE) == SHAPE_POLYGON && dots > 1) --dots;
  g_shown.record = record;
  g_shown.dots = dots;
  g_shown.kind = MARKS_HANDLES;
  return true;
}

}  // namespace

void ShowSelection(BlockNum object, int16_t on) {
  // Marks whose window went away went with it.
  if (g_shown.kind != MARKS_NONE && !MarksWindowAlive()) ForgetSelectionMarks();
  if (!on) {
    if (g_shown.kind == MARKS_NONE) return;
    DrawShownMarks();
    ForgetSelectionMarks();
    return;
  }
  if (g_shown.kind != MARKS_NONE || !g_marksOn) return;
  const bool shown = groupMode && GroupMemberCount() > 0 ? ShowGroupMarks() : ShowHandles(object);
  if (!shown) {
    g_shown.kind = MARKS_NONE;
    return;
  }
  g_shown.window = g_shown.record->window;
  DrawShownMarks();
}

void SetSelectionShown(int16_t on) {
  if (!on) ShowSelection(currentObject, 0);
  g_marksOn = on != 0;
}

void ForgetSelectionMarks() {
  g_shown.kind = MARKS_NONE;
  g_shown.record = nullptr;
  g_shown.window = 0;
  g_shown.handles.points.clear();
  g_shown.frames.last = -1;
}

bool SelectionMarksShown() {
  return g_shown.kind != MARKS_NONE;
}

void FlashOutline(BlockNum object) {
  if (object == 0 || GetBlockField(object, SEL_KIND) == KIND_NONE) return;
  WindowRecord* record = PageWindowOf(object);
  if (!record) return;
  Rect r;
  GetBlockRect(object, &r);
  const int32_t shape = GetBlockField(object, SEL_SHAPE);
  const int32_t a = GetBlockField(object, SEL_SHAPE_PARAM_A);
  const int32_t b = GetBlockField(object, SEL_SHAPE_PARAM_B);
  const ScopedSetting port(CurrentPort(), SelectPort);
  SelectPort(&record->port);
  PenState pen;
  SavePen(&pen);
  for (int pass = 0; pass < 2; ++pass) {
    // Long enough between the two drawings for the outline to be seen.
    if (pass == 1) WaitTicks(kFlashTicks);
    SetPenMode(PEN_XOR);
    SetPenSize(4, 4);
    SetPenPattern(kPatternNames[PAT_BLACK]);
    DrawShape(1, shape, r, a, b, object);
  }
  RestorePen(pen);
  SetPenMode(pen.mode);
}
