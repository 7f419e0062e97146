// Window records: the page window table, the auxiliary windows' records, and the
// window list that keeps them in front-to-back order.
#include "editor/windows.h"

#include <cstring>

#include "editor/editor_state.h"
#include "platform/window.h"
#include "store/handles.h"
#include "store/store.h"

namespace {

// Ids 1 to 10 belong to the page table's slots and 0 means no record, so the fixed records start
// at 11. Raising MAX_PAGE_WINDOWS would make these ids collide with page ids.
constexpr uint32_t kStatusId = 11;
constexpr uint32_t kPageViewId = 12;
constexpr uint32_t kStructureId = 13;
constexpr uint32_t kSpareId = 14;

// Walks the links rather than the records, so removing the front record needs no special case. A
// record that is not in the list leaves everything as it was.
void Unlink(WindowRecord* record) {
  for (WindowRecord** link = &WindowList; *link; link = &(*link)->next) {
    if (*link == record) {
      *link = record->next;
      record->next = nullptr;
      return;
    }
  }
}

// Unlinking first keeps a record from standing in the list twice, which would turn the chain into
// a loop.
void PushFront(WindowRecord* record) {
  Unlink(record);
  record->next = WindowList;
  WindowList = record;
}

// The window starts disabled; CreateWindowRecord enables it once its record and port are filled
// in.
uint32_t StyleForType(int16_t windowType, bool systemMenu) {
  uint32_t style = STYLE_CHILD | STYLE_CLIP_SIBLINGS | STYLE_DISABLED;
  switch (windowType) {
    case WINDOW_TYPE_PAGE:
    case WINDOW_TYPE_SPARE:
      style |= STYLE_CAPTION | STYLE_SIZING_BORDER | STYLE_HSCROLL | STYLE_VSCROLL;
      break;
    case WINDOW_TYPE_DIALOG_FRAME:
      style |= STYLE_DIALOG_FRAME;
      break;
    case WINDOW_TYPE_PAGE_VIEW:
      style |= STYLE_CAPTION;
      break;
    default:
      style |= STYLE_BORDER;
      break;
  }
  if (systemMenu) style |= STYLE_SYSMENU;
  return style;
}

// Slots are 0 to 9 while the WK_ kinds are negative, so one window word can hold either.
bool IsPageKind(int16_t kind) {
  return kind >= 0 && kind < MAX_PAGE_WINDOWS;
}

}  // namespace

uint32_t WindowRecordId(const WindowRecord* record) {
  if (!record) return 0;
  int16_t slot = PageWindowSlot(record);
  if (slot >= 0) return static_cast<uint32_t>(slot + 1);
  if (record == &statusRecord) return kStatusId;
  if (record == &pageViewRecord) return kPageViewId;
  if (record == &structureRecord) return kStructureId;
  if (record == &spareRecord) return kSpareId;
  return 0;
}

// Gives the record whether or not it has a window now, so a caller must still look at `window`.
WindowRecord* WindowRecordFromId(uint32_t id) {
  if (id >= 1 && id <= static_cast<uint32_t>(MAX_PAGE_WINDOWS)) return &PageWindowTable[id - 1];
  switch (id) {
    case kStatusId:
      return &statusRecord;
    case kPageViewId:
      return &pageViewRecord;
    case kStructureId:
      return &structureRecord;
    case kSpareId:
      return &spareRecord;
    default:
      return nullptr;
  }
}

int16_t PageWindowSlot(const WindowRecord* record) {
  if (record >= PageWindowTable && record < PageWindowTable + MAX_PAGE_WINDOWS)
    return static_cast<int16_t>(record - PageWindowTable);
  return -1;
}

int16_t WindowKindOf(WindowHandle window) {
  // The frame is tested before the parent check below, which it would fail. The test against 0
  // keeps a null handle from passing as the frame while none exists.
  if (window != 0 && window == frameWindow) return WK_FRAME;
  if (!IsWindow(window) || frameWindow == 0 || GetParent(window) != frameWindow) return WK_FOREIGN;
  return GetWindowWord(window, 0);
}

WindowRecord* RecordOfWindow(WindowHandle window) {
  int16_t kind = WindowKindOf(window);
  WindowRecord* record = nullptr;
  if (IsPageKind(kind)) {
    record = &PageWindowTable[kind];
  } else {
    switch (kind) {
      case WK_STATUS:
        record = &statusRecord;
        break;
      case WK_PAGE_VIEW:
        record = &pageViewRecord;
        break;
      case WK_STRUCTURE:
        record = &structureRecord;
        break;
      case WK_SPARE:
        record = &spareRecord;
        break;
      default:
        return nullptr;
    }
  }
  // The window word only says which record to look in. The record must also name this very window,
  // or a leftover window could be taken for the one now using the slot.
  return record->window == window ? record : nullptr;
}

// The list's head may be a hidden record, because HideWindowRecord leaves it in place; hence the
// search for the first visible one.
WindowRecord* TopWindow() {
  for (WindowRecord* r = WindowList; r; r = r->next)
    if (r->visible) return r;
  return nullptr;
}

BlockNum WindowPage(const WindowRecord* record) {
  return PageWindowSlot(record) >= 0 ? record->page : 0;
}

// The page's field holds the slot plus one, with 0 for none: 3 means PageWindowTable[2]. The
// record must agree on both window and page, since a disposed record keeps its old page number.
WindowRecord* WindowOfPage(BlockNum page) {
  const int32_t slot = page ? GetBlockField(page, SEL_PAGE_WINDOW) : 0;
  if (slot < 1 || slot > MAX_PAGE_WINDOWS) return nullptr;
  WindowRecord* record = &PageWindowTable[slot - 1];
  return record->window && record->page == page ? record : nullptr;
}

// The record must not be in WindowList with others behind it: clearing it wipes `next` and would
// cut them off. When no window can be made, the record stays untouched and nullptr is returned.
WindowRecord* CreateWindowRecord(WindowRecord* record, const Rect& frameRect, const uint8_t* title,
                                 bool show, int16_t windowType, int16_t kindOrPage, bool systemMenu,
                                 uint8_t visible, uint8_t shownOnce, uint8_t thirdFlag,
                                 BlockNum page) {
  creatingWindow = true;
  ++g_editor.windows.childCounter;
  char text[256] = {};
  // The length byte is at most 255 and the buffer is zeroed, so the copy always ends in a zero.
  if (title) std::memcpy(text, title + 1, title[0]);
  bool status = kindOrPage == WK_STATUS;
  WindowHandle window = CreateWindowIn(
      status ? "Status" : "Page", text, StyleForType(windowType, systemMenu), frameRect.left,
      frameRect.top, static_cast<int16_t>(frameRect.right - frameRect.left),
      static_cast<int16_t>(frameRect.bottom - frameRect.top), frameWindow);
  if (!window) {
    creatingWindow = false;
    return nullptr;
  }
  std::memset(record, 0, sizeof *record);
  record->frameRect = frameRect;
  record->visible = visible;
  record->shownOnce = shownOnce;
  record->thirdFlag = thirdFlag;
  record->page = page;
  record->window = window;
  SetWindowWord(window, 0, kindOrPage);

  WinRect client = GetClientRect(window);
  InitDrawPort(&record->port);
  RectSet(&record->port.portArea, 0, 0, client.right, client.bottom);
  // Needs the window handle and the port area set above; it reads both.
  PlacePortBounds(record);
  PushFront(record);
  creatingWindow = false;

  if (windowType == WINDOW_TYPE_PAGE) {
    SetScrollRange(window, BAR_HORZ, 0, 0);
    SetScrollRange(window, BAR_VERT, 0, 0);
  }
  record->port.dc = WindowDc(window);
  EnableWindow(window, true);
  // `show` governs the real window and `visible` the record's flag. They are separate arguments,
  // so the caller has to keep them in agreement.
  ShowWindow(window, show ? SHOW_NORMAL : SHOW_HIDE);
  if (IsPageKind(kindOrPage)) MarkActiveTitle(window);
  return record;
}

// For example, with port origin 0, 0, a client area at 100, 60 and a frame of 800 by 600, the
// bounds become -100, -60, 700, 540.
void PlacePortBounds(WindowRecord* record) {
  if (!record->window) return;
  // The frame's client area in the port's coordinates: moved by minus the client
  // area's place on the frame, plus the port's origin.
  WinPoint place = ClientToParent(record->window, {0, 0});
  int16_t dh = static_cast<int16_t>(record->port.portArea.left - place.x);
  int16_t dv = static_cast<int16_t>(record->port.portArea.top - place.y);
  RectSet(&record->port.bounds, dh, dv, static_cast<int16_t>(frameClient.right + dh),
          static_cast<int16_t>(frameClient.bottom + dv));
}

// Unlinks first, so that WindowList already names the new front record when the current window and
// port are chosen below.
void DisposeWindowRecord(WindowRecord* record) {
  Unlink(record);
  record->visible = record->shownOnce = record->thirdFlag = 0;
  if (record->hScrollBar) FreeHandle(record->hScrollBar);
  if (record->vScrollBar) FreeHandle(record->vScrollBar);
  record->hScrollBar = record->vScrollBar = 0;
  if (record->window) DestroyWindow(record->window);
  record->port.dc = 0;
  record->window = 0;
  if (CurrentWindow == record) CurrentWindow = nullptr;
  // The front record becomes current even if the disposed one lay further back. With an empty list
  // the default port is selected, so drawing does not stay on a port whose context is gone.
  if (WindowList) {
    CurrentWindow = WindowList;
    SelectPort(&WindowList->port);
  } else {
    SelectPort(&defaultPort);
  }
}

namespace {

void FocusAndShow(WindowRecord* record) {
  SetFocus(record->window);
  BringWindowToTop(record->window);
  ShowWindow(record->window, SHOW_NORMAL);
}

}  // namespace

void RaiseWindowRecord(WindowRecord* record) {
  if (!record || !record->window) return;
  // While this holds, no record is raised, not even the page view itself.
  if (WindowList == &pageViewRecord && pageClicksBlocked) return;
  if (WindowList == record) {
    if (record->shownOnce && record->visible) {
      FocusAndShow(record);
    } else {
      record->shownOnce = 1;
      FocusAndShow(record);
      MarkActiveTitle(record->window);
    }
    return;
  }
  // Order and flags change before the focus does, so whatever the focus change sets off finds the
  // new front record.
  PushFront(record);
  record->shownOnce = 1;
  record->visible = 1;
  FocusAndShow(record);
  MarkActiveTitle(record->window);
}

// Leaves the list order alone. A record that is not in front appears without taking the focus, and
// its shownOnce is not touched.
void ShowWindowRecord(WindowRecord* record) {
  if (!record || !record->window) return;
  record->visible = 1;
  if (WindowList == record) {
    record->shownOnce = 1;
    ShowWindow(record->window, SHOW_NORMAL);
    SetFocus(record->window);
  } else {
    ShowWindow(record->window, SHOW_NO_ACTIVATE);
  }
}

void HideWindowRecord(WindowRecord* record) {
  if (!record || !record->window) return;
  record->visible = 0;
  record->shownOnce = 0;
  ShowWindow(record->window, SHOW_HIDE);
  if (WindowList != record) return;
  // Focus and port pass to the next visible record, which is not moved to the front. If there is
  // none, both stay as they are.
  for (WindowRecord* r = record->next; r; r = r->next) {
    if (r->visible && r->window) {
      SetFocus(r->window);
      SelectPort(&r->port);
      return;
    }
  }
}

// Strips the marks from the page windows' titles, then marks the given one. A window that is no
// page window just leaves them unmarked, except the page view, which changes nothing.
void MarkActiveTitle(WindowHandle window) {
  if (window != 0 && window == pageViewRecord.window) return;
  // The cast matters where char is signed: 171 is then stored as -85, and comparing a title's
  // character with plain 171 would never match.
  constexpr char kOpen = static_cast<char>(171);
  constexpr char kClose = static_cast<char>(187);
  char title[64];
  for (const WindowRecord& r : PageWindowTable) {
    if (!r.window || !IsWindow(r.window)) continue;
    int16_t n = GetWindowTitle(r.window, title, 41);
    if (n > 0 && title[0] == kOpen) {
      // Drop the opening mark and the last character (the closing one).
      title[n - 1] = 0;
      SetWindowTitle(r.window, title + 1);
    }
  }
  if (!IsPageKind(WindowKindOf(window))) return;
  // Read one place in, leaving title[0] free for the opening mark. "Main" gives n = 4, so the
  // closing mark goes to title[5] and the zero to title[6].
  int16_t n = GetWindowTitle(window, title + 1, 41);
  if (n > 0 && title[1] == kOpen) return;
  // At most 39 characters are kept between the marks.
  if (n > 38) n = 39;
  title[0] = kOpen;
  title[n + 1] = kClose;
  title[n + 2] = 0;
  SetWindowTitle(window, title);
}

bool EnsureStatusWindow() {
  // A handle alone is not enough: if the window has been destroyed, the bar is made again.
  if (statusRecord.window && IsWindow(statusRecord.window)) return true;
  if (!frameWindow) return false;
  Rect r;
  RectSet(&r, 0, 0, frameClient.right, STATUS_HEIGHT);
  if (!CreateWindowRecord(&statusRecord, r, nullptr, true, WINDOW_TYPE_BORDER, WK_STATUS, false, 1,
                          1, 0, 0))
    return false;
  // Replaces the area taken from the client rectangle with the full bar size. The origin stays 0,
  // 0, so the port's bounds need no new calculation.
  RectSet(&statusRecord.port.portArea, 0, 0, frameClient.right, STATUS_HEIGHT);
  // The bar is never a front window: made after page windows exist, it still goes
  // behind them, as it would had it been made at start-up.
  Unlink(&statusRecord);
  // Ends at the last `next`, or at WindowList itself when the list is empty. Unlink has cleared
  // the bar's own `next`, so the list ends with it.
  WindowRecord** last = &WindowList;
  while (*last)
    last = &(*last)->next;
  *last = &statusRecord;
  return true;
}
