// The central dispatcher: every event made from a window message comes here. It
// re-derives the current page from the front window, hands the event to the
// handler of its kind and brings the menus up to date afterwards.
#include "shell/dispatch.h"
#include "edit/edit.h"
#include "editor/preferences.h"
#include "editor/status.h"
#include "editor/windows.h"
#include "pages/pages.h"
#include "platform/window.h"
#include "render/render.h"
#include "render/scrollbars.h"
#include "resources/commands.h"
#include "shell/menus.h"
#include "text/text.h"

namespace {

bool DiagramHasPages() {
  return FirstChild(RootStub(PAGE_LIST)) != 0;
}

bool AnyPageWindowVisible() {
  for (const WindowRecord& r : PageWindowTable)
    if (r.window && r.visible) return true;
  return false;
}

// With no current page and no page shown, the user picks one (the first page of the
// diagram when none is picked).
void EnsureCurrentPage() {
  if (currentPage || ChoosingPage() || !DiagramHasPages() || AnyPageWindowVisible()) return;
  BlockNum chosen = ChoosePage(1, 191);
  SetCurrentPage(chosen ? chosen : FirstChild(RootStub(PAGE_LIST)), 0);
}

// The current object and the group follow the current page.
void Synchronise() {
  if (PageOf(currentObject) != currentPage) SetCurrentObject(0, 0);
  if (groupMode && undoRecord.type == 0 && GroupMemberCount() > 0 &&
      PageOf(GroupMember(0)) != currentPage)
    ClearGroup();
  UpdateStatus(false);
  if (groupMode) {
    EndTextEditing();
  } else if (currentObject && textMode) {
    ShowTextCaret();
  }
}

// A window that is not in front: its page becomes current (which brings it to the
// front), or the window itself comes to the front when it shows no page.
void MakeWindowCurrent(WindowRecord* w) {
  BlockNum page = WindowPage(w);
  if (page) {
    SetCurrentPage(page, 0);
  } else {
    RaiseWindowRecord(w);
  }
}

WindowRecord* NextPageWindow(const WindowRecord* closed) {
  for (WindowRecord* r = WindowList; r; r = r->next)
    if (r != closed && PageWindowSlot(r) >= 0 && r->window && r->page) return r;
  return nullptr;
}

// File Close was cancelled when the page is still in the diagram without a window.
bool ClosedPageLeftWindowless(BlockNum page) {
  return IsValidBlock(page) && GetBlockField(page, SEL_KIND) == KIND_PAGE &&
         ParentOf(page) == RootStub(PAGE_LIST) && GetBlockField(page, SEL_PAGE_WINDOW) == 0;
}

void DragWindow(WindowRecord* w) {
  EndTextEditing();
  if (w != TopWindow()) {
    MakeWindowCurrent(w);
    DiscardUndo();
  }
  if (!(inputEvent.mods & MOD_ALT)) CurrentWindow = w;
  DiagramChanged = true;
}

void CloseWindow(WindowRecord* w) {
  EndTextEditing();
  DiscardUndo();
  if (w != TopWindow()) {
    MakeWindowCurrent(w);
    return;
  }
  int16_t slot = PageWindowSlot(w);
  if (slot < 0) {
    HideWindowRecord(w);
    ActivateFrontWindow();
    return;
  }
  BlockNum page = w->page;
  StorePageWindowState(page, 0);
  ReleasePageWindowSlot(slot);
  if (WindowRecord* next = NextPageWindow(w)) {
    SetCurrentPage(next->page, 0);
    ActivateFrontWindow();
    DiagramChanged = true;
    return;
  }
  DoCommand(CMD_CLOSE, 2);
  if (ClosedPageLeftWindowless(page)) {
    // Shown anew: the page is made current from none.
    SetCurrentPage(0, -1);
    SetCurrentPage(page, 0);
  }
}

void OtherPart(WindowRecord* w, int16_t part) {
  if (!w) return;
  if (w != TopWindow()) {
    MakeWindowCurrent(w);
  } else if (part == PART_GROW && windowScrollBars) {
    ScrollBarsAfterResize(w);
  }
}

void MouseDown() {
  WindowRecord* w = nullptr;
  int16_t part = FindWindowPart(&w);
  if (part != PART_CONTENT) ShowSelection(currentObject, 0);
  switch (part) {
    case PART_MENU:
      DoMenuCommand(pendingCommand);
      break;
    case PART_CONTENT:
      ContentClick();
      break;
    case PART_DRAG:
      if (w) DragWindow(w);
      break;
    case PART_CLOSE:
      if (w) CloseWindow(w);
      break;
    case PART_GROW:
    case PART_ZOOM_IN:
    case PART_ZOOM_OUT:
      OtherPart(w, part);
      break;
    default:
      break;
  }
}

void Update() {
  WindowRecord* record = WindowRecordFromId(inputEvent.detail);
  if (!record) return;
  if (currentPage && record->page == currentPage) ShowSelection(currentObject, 0);
  if (PageWindowSlot(record) >= 0) {
    PaintPageWindow(record);
  } else if (record->window) {
    ValidateRect(record->window, nullptr);
  }
}

void Activate() {
  ShowSelection(currentObject, 0);
  WindowRecord* record = WindowRecordFromId(inputEvent.detail);
  if (record && windowScrollBars) ScrollBarsOnActivate(record, inputEvent.mods != 0);
}

void HandleByKind() {
  switch (inputEvent.type) {
    case EV_MOUSE_DOWN:
      MouseDown();
      break;
    case EV_KEY_DOWN:
    case EV_AUTO_KEY:
      HandleKey();
      break;
    case EV_UPDATE:
      Update();
      break;
    case EV_ACTIVATE:
      Activate();
      break;
    default:
      break;
  }
}

}  // namespace

void DispatchMessageEvent(WindowHandle window, uint16_t message, uint16_t wParam, int32_t lParam) {
  MakeEvent(window, message, wParam, lParam);
  DispatchEvent();
}

void DispatchFollowUpNull(WindowHandle window) {
  WinPoint client = ScreenToClient(window, GetCursorPos());
  DispatchMessageEvent(window, MSG_MOUSE_MOVE, 0, MakeLong(client.x, client.y));
}

void DispatchEvent() {
  if (eventObserver) eventObserver(inputEvent);
  const InputEvent kept = inputEvent;

  EnsureCurrentPage();
  WindowRecord* w = TopWindow();
  if (w) {
    SelectPort(&w->port);
    SetCurrentPage(WindowPage(w), 0);
  } else {
    SetCurrentPage(0, 0);
  }
  if (currentPage) {
    CurrentWindow = w;
    Synchronise();
  } else {
    // The status bar follows every event, with or without a page.
    UpdateStatus(false);
    EnsureCurrentPage();
  }
  if (!currentPage || !currentObject || !textMode) EndTextEditing();

  inputEvent = kept;
  if (inputEvent.type != EV_NULL) {
    HandleByKind();
    if (!textMode || groupMode) {
      if (WindowRecord* front = TopWindow()) UpdateWindow(front->window);
    }
  } else {
    IdleEvent();
  }
  if (scrolledFlag) {
    IdleEvent();
    scrolledFlag = false;
  }
  UpdateMenusIfChanged();
}

int16_t FindWindowPart(WindowRecord** where) {
  *where = nullptr;
  eventWindow = nullptr;
  if (menuCommandPending) {
    menuCommandPending = false;
    if (currentMessage.message == MSG_COMMAND) return PART_MENU;
  }

  WindowHandle window = ChildWindowFromPoint(frameWindow, {inputEvent.pos.h, inputEvent.pos.v});
  if (titleBarFlag) {
    titleBarFlag = false;
    window = frameWindow;
  } else if (closeFlag) {
    closeFlag = false;
    window = currentMessage.window;
  } else if (currentMessage.message == MSG_HSCROLL || currentMessage.message == MSG_VSCROLL) {
    // A thumb can be let go anywhere; the scroll belongs to the bar's window.
    window = currentMessage.window;
  } else {
    for (const WindowRecord& r : PageWindowTable) {
      if (r.window && window != r.window && IsChildOf(r.window, window)) {
        window = r.window;
        break;
      }
    }
  }

  if (!window || window == frameWindow) {
    if (currentMessage.message == MSG_NC_LBUTTON_DOWN && currentMessage.wParam == HIT_CAPTION)
      window = currentMessage.window;
    else
      return PART_NOWHERE;
  }

  int16_t kind = WindowKindOf(window);
  int16_t part = PART_CONTENT;
  switch (kind) {
    case WK_FRAME:
      return PART_CONTENT;
    case WK_SPARE:
    case WK_STRUCTURE:
    case WK_STATUS:
      break;
    case WK_PAGE_VIEW:
      // Its system-menu box double-clicked closes it too: presses on its frame are
      // swallowed, so this is how the mouse closes it.
      if (currentMessage.message == MSG_CLOSE || currentMessage.message == MSG_NC_LBUTTON_DOUBLE)
        part = PART_CLOSE;
      break;
    default:
      if (kind < 0 || kind >= MAX_PAGE_WINDOWS) return PART_NOWHERE;
      if (currentMessage.message == MSG_NC_LBUTTON_DOWN)
        part = PART_DRAG;
      else if (currentMessage.message == MSG_CLOSE ||
               currentMessage.message == MSG_NC_LBUTTON_DOUBLE)
        part = PART_CLOSE;
      break;
  }
  *where = RecordOfWindow(window);
  eventWindow = *where;
  return part;
}
