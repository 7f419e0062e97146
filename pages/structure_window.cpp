// The page structure window: drawing the entries (labels, page numbers, the tree's
// lines), choosing a page by clicking its label with automatic scrolling at the
// window's edges, repainting, and the structure drawn onto a printed page.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "editor/events.h"
#include "editor/status.h"
#include "editor/windows.h"
#include "files/settings_records.h"
#include "graphics/graphics.h"
#include "pages/pages_internal.h"
#include "pages/structure.h"
#include "platform/scoped_change.h"

namespace {

constexpr int16_t kMaxLabel = 32;
constexpr int16_t kEdge = 8;  // the band inside the window's edges that scrolls it
constexpr int16_t kFasterEvery = 5;
constexpr int16_t kFastest = 8;

int16_t AverageCharWidth() {
  return std::max<int16_t>(1, DefaultCharWidth());
}

int16_t EntryLabel(BlockNum page, int16_t limit, char* label) {
  char name[256];
  PageName(page, name, sizeof name);
  int16_t length = static_cast<int16_t>(strlen(name));
  if (length >= limit) {
    length = limit;
    name[limit - 1] = '.';
    name[limit - 2] = '.';
  }
  std::memcpy(label, name, static_cast<size_t>(length));
  label[length] = 0;
  return length;
}

int16_t LabelLimit(const PageStructure& t, const PageStructureEntry& e) {
  if (t.outline) return kMaxLabel;
  const int32_t s = t.levelSpacing[e.level] >> 16;
  return static_cast<int16_t>(std::clamp<int32_t>((s - s / 5) / AverageCharWidth(), 4, kMaxLabel));
}

void DrawText(int32_t h, int32_t v, const char* text) {
  PenMoveTo(static_cast<int16_t>(h), static_cast<int16_t>(v));
  DrawTextAtPen(text, 0, static_cast<int16_t>(strlen(text)));
}

void DrawEntry(const PageStructure& t, const PageStructureEntry& e, int16_t dh, int16_t dv) {
  const int32_t x = e.x + dh;
  const int32_t y = e.y + dv;
  char label[kMaxLabel + 1];
  const int16_t length = StructureLabel(t, e, label);
  DrawText(x + 4, y - 4, label);

  // "Pal", blanks up to the name's end in the tree, then "P" and the number.
  char second[96];
  size_t n = 0;
  const bool palette = IsPalettePage(e.page);
  if (palette) n += static_cast<size_t>(snprintf(second, sizeof second, "%s", MessageText(36)));
  if (!t.outline) {
    for (int16_t blanks = length - 4 - (palette ? 3 : 0); blanks > 0 && n < 40; --blanks)
      second[n++] = ' ';
  }
  second[n] = 0;
  char number[32];
  snprintf(number, sizeof number, "%s %d", MessageText(37),
           static_cast<int>(GetBlockField(e.page, SEL_PAGE_NUMBER)));
  snprintf(second + n, sizeof second - n, "%s", number);
  if (t.outline)
    DrawText(x + kMaxLabel * AverageCharWidth() + 36, y - 4, second);
  else
    DrawText(x + 4, y + 16, second);

  if (t.outline) return;
  if (e.parent >= 0) {
    const PageStructureEntry& p = t.entries[e.parent];
    PenMoveTo(static_cast<int16_t>(p.x + dh), static_cast<int16_t>(p.y + dv));
  } else {
    PenMoveTo(static_cast<int16_t>(x), static_cast<int16_t>(y - 1));
  }
  PenLineTo(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

WindowRecord& Window() {
  return structureRecord;
}

// The window's view of the layout: its port area, whose top-left is the scroll
// offset.
Rect View() {
  return Window().port.portArea;
}

// How far the view may scroll: the layout and every label in it.
void ScrollExtent(int32_t* width, int32_t* height) {
  const PageStructure& t = structureTable;
  *width = t.width;
  *height = t.height;
  const int32_t labelWidth = t.outline ? kMaxLabel * AverageCharWidth() + 100 : 104;
  for (const PageStructureEntry& e : t.entries) {
    *width = std::max(*width, e.x + labelWidth);
    *height = std::max(*height, e.y + 30);
  }
}

// Moves the view's top-left to (h, v), kept inside the extent; true when it moved.
bool ScrollViewTo(int32_t h, int32_t v) {
  int32_t width = 0, height = 0;
  ScrollExtent(&width, &height);
  const Rect view = View();
  const int32_t w = view.right - view.left;
  const int32_t hgt = view.bottom - view.top;
  h = std::clamp<int32_t>(h, 0, std::max<int32_t>(0, std::min<int32_t>(width - w, INT16_MAX - w)));
  v = std::clamp<int32_t>(v, 0,
                          std::max<int32_t>(0, std::min<int32_t>(height - hgt, INT16_MAX - hgt)));
  if (h == view.left && v == view.top) return false;
  const ScopedSetting port(CurrentPort(), SelectPort);
  SelectPort(&Window().port);
  SetPortOrigin(static_cast<int16_t>(h), static_cast<int16_t>(v));
  PlacePortBounds(&Window());
  return true;
}

void DrawMarkBox(int16_t entry) {
  if (entry < 0 || entry >= static_cast<int16_t>(structureTable.entries.size())) return;
  const PageStructureEntry& e = structureTable.entries[entry];
  Rect box;
  RectSet(&box, static_cast<int16_t>(e.x - 3), static_cast<int16_t>(e.y - 3),
          static_cast<int16_t>(e.x + 4), static_cast<int16_t>(e.y + 4));
  FrameRectShape(box);
}

// Fills the window from the table, with the chosen page's box when there is one.
void Redraw() {
  const ScopedSetting port(CurrentPort(), SelectPort);
  SelectPort(&Window().port);
  PenState pen;
  SavePen(&pen);
  ResetPen();
  PenOn();
  SetPenPattern(kPatternNames[PAT_BLACK]);
  EraseRectShape(View());
  DrawPageStructure(structureTable);
  DrawMarkBox(structureMark);
  RestorePen(pen);
}

int16_t EntryOfPage(BlockNum page) {
  for (const PageStructureEntry& e : structureTable.entries)
    if (e.page == page) return static_cast<int16_t>(&e - structureTable.entries.data());
  return structureTable.entries.empty() ? -1 : 0;
}

// Brings the entry's point to the window's middle when it is out of view.
void CentreOnEntry(int16_t entry) {
  if (entry < 0) return;
  const PageStructureEntry& e = structureTable.entries[entry];
  const Rect view = View();
  if (e.x - 4 >= view.left && e.x + 4 <= view.right && e.y - 4 >= view.top &&
      e.y + 4 <= view.bottom)
    return;
  ScrollViewTo(e.x - (view.right - view.left) / 2, e.y - (view.bottom - view.top) / 2);
}

// One step of automatic scrolling towards the edge the pointer is at; false when
// it is at none.
bool AutoScrollStep(Point local, int16_t rate) {
  const Rect view = View();
  int32_t dh = 0, dv = 0;
  if (local.h < view.left + kEdge) dh = -rate;
  if (local.h >= view.right - kEdge) dh = rate;
  if (local.v < view.top + kEdge) dv = -rate;
  if (local.v >= view.bottom - kEdge) dv = rate;
  if (dh == 0 && dv == 0) return false;
  if (ScrollViewTo(view.left + dh, view.top + dv)) Redraw();
  return true;
}

// Waits for the click on a label: 0 for a key or any other end.
BlockNum WaitForPick() {
  int16_t steps = 0;
  int16_t factor = 1;
  for (;;) {
    InputEvent event;
    const int16_t got = PollEvent(MASK_MOUSE_DOWN | MASK_KEY_DOWN, &event);
    Point at = event.pos;
    GlobalToPort(&at);
    if (got && event.type == EV_MOUSE_DOWN) {
      const int16_t hit = PageStructureEntryAt(structureTable, at.h, at.v);
      if (hit >= 0) return structureTable.entries[hit].page;
      Beep(0);
      continue;
    }
    if (got) return 0;
    const int16_t rate = static_cast<int16_t>(std::max<int32_t>(1, scrollRate) * factor);
    if (!ButtonHeld() && AutoScrollStep(at, rate)) {
      if (++steps % kFasterEvery == 0) factor = std::min<int16_t>(kFastest, factor * 2);
    } else {
      steps = 0;
      factor = 1;
    }
  }
}

}  // namespace

int16_t StructureLabel(const PageStructure& table, const PageStructureEntry& entry, char* label) {
  return EntryLabel(entry.page, LabelLimit(table, entry), label);
}

void DrawPageStructure(const PageStructure& table, int16_t dh, int16_t dv) {
  for (const PageStructureEntry& e : table.entries)
    DrawEntry(table, e, dh, dv);
}

void PaintPageStructure() {
  if (!Window().window) return;
  Redraw();
  ValidateRect(Window().window, nullptr);
}

bool ChoosingPage() {
  return structureInUse;
}

BlockNum ChoosePage(int16_t showAndPick, int16_t prompt) {
  WindowRecord& window = Window();
  // Events dispatched while the window comes up must not start another choice.
  if (!window.window || structureInUse) return 0;
  const ScopedChange inUse(structureInUse, true);
  SortPagesByNumber(BLOCK_ROOT);
  // Raising the window below leaves no page current.
  const BlockNum current = currentPage;
  WindowRecord* previousWindow = CurrentWindow;
  DrawPort* previousPort = CurrentPort();
  ShowWindowRecord(&window);
  RaiseWindowRecord(&window);
  UpdateWindow(window.window);

  structureMark = -1;
  const Rect view = View();
  BlockNum picked = 0;
  if (!BuildPageStructure(&structureTable, view.right - view.left, view.bottom - view.top)) {
    structureTable = {};
  } else if (showAndPick) {
    ScrollViewTo(0, 0);
    structureMark = EntryOfPage(current);
    CentreOnEntry(structureMark);
    Redraw();
    ShowStatusMessage(prompt);
    {
      const ScopedSetting port(CurrentPort(), SelectPort);
      SelectPort(&window.port);
      picked = WaitForPick();
    }
    RestoreStatus();
  } else {
    ScrollViewTo(0, 0);
    Redraw();
  }
  ValidateRect(window.window, nullptr);
  if (showAndPick) {
    structureMark = -1;
    HideWindowRecord(&window);
  }
  CurrentWindow = previousWindow;
  SelectPort(previousPort);
  return picked;
}

bool DrawPageStructurePage() {
  // Laid out over the port's whole area, as the window lays it out over its own.
  const Rect area = CurrentPort()->portArea;
  PageStructure table;
  if (!BuildPageStructure(&table, std::max(1, area.right - area.left),
                          std::max(1, area.bottom - area.top)))
    return false;
  PenState pen;
  SavePen(&pen);
  ResetPen();
  PenOn();
  SetPenPattern(kPatternNames[PAT_BLACK]);
  DrawPageStructure(table, area.left, area.top);
  RestorePen(pen);
  return true;
}
