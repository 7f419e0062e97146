// Window classes, the window tree, window state and geometry.
#include "platform/window.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/window_internal.h"

using namespace window_internal;

namespace {

// Keeps the table of window classes and the tree of windows, and turns each change of state or
// geometry into notifications and messages. Records are owned by a map keyed by handle; tree links
// are handles too, held front first in gTopLevels or in the parent's child list. Public calls look
// up the record, change it, tell the observer through Notify and send messages. A window procedure
// can destroy windows, so code that goes on after SendMessage looks its handle up again instead of
// trusting an earlier pointer. Positions on screen come from climbing the parents, so a child's
// stored rectangle needs no update when its parent moves.
std::vector<WindowClassData> gClasses;
// Each record is allocated on its own, so its address holds while other windows come and go, and
// ends when its own entry is erased.
std::map<WindowHandle, std::unique_ptr<WindowData>> gWindows;
std::vector<WindowHandle> gTopLevels;  // front first
WindowHandle gNextHandle = 1;
WindowObserver gObserver = nullptr;

// The pointer lasts only until the next registration, which may reallocate gClasses; the index
// stays good, which is why windows store that.
const WindowClassData* FindClass(const char* name, size_t* index) {
  if (!name) return nullptr;
  for (size_t i = 0; i < gClasses.size(); ++i) {
    if (gClasses[i].name == name) {
      if (index) *index = i;
      return &gClasses[i];
    }
  }
  return nullptr;
}

// Handles are handed out in order, skipping those in use, so runs are repeatable.
WindowHandle NewHandle() {
  // The 16-bit counter wraps from 65535 to 0, which means no window, so the search passes 0 and
  // then handles still in use.
  while (gNextHandle == 0 || gWindows.count(gNextHandle))
    ++gNextHandle;
  return gNextHandle++;
}

// A child's parent must still be in the map, since the lookup is not checked. The result is the
// live list, so edits through it change the z-order.
std::vector<WindowHandle>& SiblingsOf(const WindowData& window) {
  if (window.parent == 0) return gTopLevels;
  return Find(window.parent)->children;
}

void Unlink(const WindowData& window) {
  std::vector<WindowHandle>& siblings = SiblingsOf(window);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), window.handle), siblings.end());
}

int16_t Width(const WinRect& r) {
  return static_cast<int16_t>(r.right - r.left);
}
int16_t Height(const WinRect& r) {
  return static_cast<int16_t>(r.bottom - r.top);
}

// The focus moves out of a window that is hidden or disabled: to its parent.
void MoveFocusOutOf(const WindowData& window) {
  // Focus on any descendant counts as well, or keys would go on reaching a child of a hidden or
  // disabled window. For a top-level window the parent is 0, so the focus is given up.
  WindowHandle focus = GetFocus();
  if (focus != window.handle && !IsChildOf(window.handle, focus)) return;
  SetFocus(window.parent);
}

}  // namespace

namespace window_internal {

WindowData* Find(WindowHandle window) {
  auto it = gWindows.find(window);
  return it == gWindows.end() ? nullptr : it->second.get();
}

const WindowClassData& ClassOf(const WindowData& window) {
  return gClasses[window.classIndex];
}

void Notify(WindowHandle window, WindowChange change) {
  if (gObserver) gObserver(window, change);
}

WinPoint WindowOriginOnScreen(const WindowData& window) {
  if (window.parent == 0) return {window.rect.left, window.rect.top};
  const WindowData* parent = Find(window.parent);
  // ClientToScreen calls back here for the parent, so the two climb together up to the top-level
  // window. With the parent's client origin at (100, 50) on screen, a child at (10, 20) gives
  // (110, 70).
  WinPoint origin = ClientToScreen(parent->handle, {0, 0});
  return {static_cast<int16_t>(origin.x + window.rect.left),
          static_cast<int16_t>(origin.y + window.rect.top)};
}

// Call this after the new rectangle or layout is in place, with the client size from before it;
// the new size is read here.
void ClientResized(WindowData& window, int16_t oldWidth, int16_t oldHeight) {
  WinRect client = GetClientRect(window.handle);
  // Invalid area beyond a shrunken client area is dropped first, and a pending erase goes with it
  // if nothing is left to paint.
  window.update.IntersectWith(client);
  if (window.update.Empty()) window.erasePending = false;
  uint16_t classStyle = ClassOf(window).style;
  bool widthChanged = client.right != oldWidth;
  bool heightChanged = client.bottom != oldHeight;
  if ((widthChanged && (classStyle & CLASS_HREDRAW)) ||
      (heightChanged && (classStyle & CLASS_VREDRAW))) {
    InvalidateRect(window.handle, nullptr, true);
    return;
  }
  // Growing from 100x80 to 120x90 invalidates (100, 0)-(120, 90) here and (0, 80)-(120, 90) below;
  // the two strips share the corner.
  if (client.right > oldWidth) {
    WinRect gained{oldWidth, 0, client.right, client.bottom};
    InvalidateRect(window.handle, &gained, true);
  }
  if (client.bottom > oldHeight) {
    WinRect gained{0, oldHeight, client.right, client.bottom};
    InvalidateRect(window.handle, &gained, true);
  }
}

// Visits in ascending handle order. The callback must not destroy the window it is given, as that
// would invalidate the loop's iterator.
void ForEachWindow(void (*visit)(WindowData& window, void* context), void* context) {
  for (auto& [handle, window] : gWindows)
    visit(*window, context);
}

}  // namespace window_internal

bool RegisterWindowClass(const WindowClass& windowClass) {
  if (!windowClass.name || !*windowClass.name || !windowClass.proc) return false;
  if (windowClass.extraWords < 0 || FindClass(windowClass.name, nullptr)) return false;
  gClasses.push_back(
      {windowClass.name, windowClass.proc, windowClass.style, windowClass.extraWords});
  return true;
}

bool IsWindowClass(const char* name) {
  return FindClass(name, nullptr) != nullptr;
}

WindowHandle CreateWindowIn(const char* className, const char* title, uint32_t style, int16_t x,
                            int16_t y, int16_t width, int16_t height, WindowHandle parent) {
  size_t classIndex = 0;
  const WindowClassData* windowClass = FindClass(className, &classIndex);
  if (!windowClass) return 0;
  bool child = (style & STYLE_CHILD) != 0;
  // The child style and a parent must come together: one without the other fails, as does a parent
  // that does not exist.
  if (child != (parent != 0) || (parent && !Find(parent))) return 0;

  auto data = std::make_unique<WindowData>();
  WindowData& w = *data;
  w.handle = NewHandle();
  w.classIndex = classIndex;
  w.parent = parent;
  // A negative width or height counts as 0, so right and bottom are not left of or above the
  // origin.
  w.rect = {x, y, static_cast<int16_t>(x + std::max<int16_t>(width, 0)),
            static_cast<int16_t>(y + std::max<int16_t>(height, 0))};
  // The visible bit is held back so that ShowWindow at the end sees a real change and sends its
  // message.
  w.style = style & ~STYLE_VISIBLE;
  w.title = title ? title : "";
  w.words.assign(static_cast<size_t>(windowClass->extraWords), 0);
  if (style & STYLE_HSCROLL) w.bars[BAR_HORZ] = {true, 0, 100, 0};
  if (style & STYLE_VSCROLL) w.bars[BAR_VERT] = {true, 0, 100, 0};
  // The handle is copied because the record may be gone once messages have been sent; `w` itself
  // survives the move into the map, which transfers only ownership.
  WindowHandle handle = w.handle;
  gWindows[handle] = std::move(data);
  std::vector<WindowHandle>& siblings = SiblingsOf(w);
  siblings.insert(siblings.begin(), handle);
  InvalidateRect(handle, nullptr, true);
  Notify(handle, CHANGE_CREATED);

  // The window is already in the map and the tree here, so its procedure can use the handle and
  // create children while handling this message.
  if (SendMessage(handle, MSG_CREATE, 0, 0) == -1) {
    DestroyWindow(handle);
    return 0;
  }
  if (!IsWindow(handle)) return 0;
  // Read only now, since the creation handler may have resized the window or changed its scroll
  // bars.
  WinRect client = GetClientRect(handle);
  SendMessage(handle, MSG_SIZE, 0, MakeLong(client.right, client.bottom));
  WinPoint origin = ClientToParent(handle, {0, 0});
  SendMessage(handle, MSG_MOVE, 0, MakeLong(origin.x, origin.y));
  if ((style & STYLE_VISIBLE) && IsWindow(handle)) ShowWindow(handle, SHOW_NO_ACTIVATE);
  return IsWindow(handle) ? handle : 0;
}

bool DestroyWindow(WindowHandle window) {
  WindowData* w = Find(window);
  if (!w || w->destroying) return false;
  // A nested call for the same window, say from its MSG_DESTROY handler, now returns false, so the
  // outer call still finds the record afterwards.
  w->destroying = true;
  if (w->style & STYLE_VISIBLE) {
    w->style &= ~STYLE_VISIBLE;
    Notify(window, CHANGE_VISIBILITY);
  }
  MoveFocusOutOf(*w);
  SendMessage(window, MSG_DESTROY, 0, 0);
  w = Find(window);
  // A copy is needed because each destroyed child removes itself from the original list. A child
  // already destroyed by a sibling's handler just yields false.
  std::vector<WindowHandle> children = w->children;
  for (WindowHandle c : children)
    DestroyWindow(c);
  ForgetWindow(window);
  DropMessagesOf(window);
  w = Find(window);
  // Unlinking reads this record and the parent's list, so it comes before the erase. The observer
  // is told last, when the handle no longer names a window.
  Unlink(*w);
  gWindows.erase(window);
  Notify(window, CHANGE_DESTROYED);
  return true;
}

bool IsWindow(WindowHandle window) {
  return window != 0 && Find(window) != nullptr;
}

WindowHandle GetParent(WindowHandle window) {
  const WindowData* w = Find(window);
  return w ? w->parent : 0;
}

bool IsChildOf(WindowHandle parent, WindowHandle window) {
  if (parent == 0) return false;
  // The climb starts at the window's own parent, so a window is not its own child.
  for (const WindowData* w = Find(window); w && w->parent; w = Find(w->parent)) {
    if (w->parent == parent) return true;
  }
  return false;
}

WindowHandle GetFirstChild(WindowHandle window) {
  const WindowData* w = Find(window);
  return w && !w->children.empty() ? w->children.front() : 0;
}

WindowHandle GetNextSibling(WindowHandle window) {
  const WindowData* w = Find(window);
  if (!w) return 0;
  const std::vector<WindowHandle>& siblings = SiblingsOf(*w);
  auto it = std::find(siblings.begin(), siblings.end(), window);
  return it == siblings.end() || it + 1 == siblings.end() ? 0 : *(it + 1);
}

WindowHandle GetFirstTopLevel() {
  return gTopLevels.empty() ? 0 : gTopLevels.front();
}

WindowHandle ChildWindowFromPoint(WindowHandle parent, WinPoint point) {
  const WindowData* p = Find(parent);
  if (!p || !RectContains(GetClientRect(parent), point)) return 0;
  // The list runs front to back, so the first hit is the one on top. The outer rectangle is
  // tested, so a child's border and caption count, and grandchildren are not searched.
  for (WindowHandle c : p->children) {
    const WindowData* child = Find(c);
    if ((child->style & STYLE_VISIBLE) && RectContains(child->rect, point)) return c;
  }
  return parent;
}

uint32_t GetWindowStyle(WindowHandle window) {
  const WindowData* w = Find(window);
  return w ? w->style : 0;
}

const char* GetWindowClassName(WindowHandle window) {
  const WindowData* w = Find(window);
  // The text belongs to the class table: copy it before registering another class or resetting.
  return w ? ClassOf(*w).name.c_str() : "";
}

uint16_t GetWindowClassStyle(WindowHandle window) {
  const WindowData* w = Find(window);
  return w ? ClassOf(*w).style : 0;
}

bool SetWindowTitle(WindowHandle window, const char* bytes) {
  WindowData* w = Find(window);
  if (!w) return false;
  w->title = bytes ? bytes : "";
  Notify(window, CHANGE_TITLE);
  return true;
}

int16_t GetWindowTitle(WindowHandle window, char* bytes, int16_t size) {
  const WindowData* w = Find(window);
  if (!bytes || size <= 0) return 0;
  // Terminated before the window is checked, so an unknown handle leaves an empty string.
  bytes[0] = 0;
  if (!w) return 0;
  // With size 5, the title "Notes.txt" gives "Note", a zero and a result of 4.
  size_t n = std::min(w->title.size(), static_cast<size_t>(size - 1));
  std::memcpy(bytes, w->title.data(), n);
  bytes[n] = 0;
  return static_cast<int16_t>(n);
}

int16_t SetWindowWord(WindowHandle window, int16_t offset, int16_t value) {
  WindowData* w = Find(window);
  // Offsets count bytes but words take two: a window with two words accepts 0 and 2, while 1 and 4
  // are refused. The 0 returned then looks the same as a stored 0.
  if (!w || offset < 0 || offset % 2 || static_cast<size_t>(offset / 2) >= w->words.size()) {
    return 0;
  }
  int16_t old = w->words[static_cast<size_t>(offset / 2)];
  w->words[static_cast<size_t>(offset / 2)] = value;
  return old;
}

int16_t GetWindowWord(WindowHandle window, int16_t offset) {
  const WindowData* w = Find(window);
  if (!w || offset < 0 || offset % 2 || static_cast<size_t>(offset / 2) >= w->words.size()) {
    return 0;
  }
  return w->words[static_cast<size_t>(offset / 2)];
}

void SetWindowDc(WindowHandle window, DcHandle dc) {
  if (WindowData* w = Find(window)) w->dc = dc;
}

DcHandle WindowDc(WindowHandle window) {
  const WindowData* w = Find(window);
  return w ? w->dc : 0;
}

bool ShowWindow(WindowHandle window, int16_t how) {
  WindowData* w = Find(window);
  if (!w) return false;
  bool wasVisible = (w->style & STYLE_VISIBLE) != 0;
  if (how == SHOW_HIDE) {
    if (!wasVisible) return false;
    // Sent while the window still counts as visible; the bit is cleared only if the window
    // survives its handler.
    SendMessage(window, MSG_SHOW_WINDOW, 0, 0);
    if (!(w = Find(window))) return true;
    w->style &= ~STYLE_VISIBLE;
    Notify(window, CHANGE_VISIBILITY);
    MoveFocusOutOf(*w);
    return true;
  }
  // Raising and activating happen even for a window that is already visible; only the message and
  // the notification below depend on a change.
  if (how != SHOW_NO_ACTIVATE) {
    BringWindowToTop(window);
    if (w->parent == 0) SetActiveWindow(window);
  }
  if (!(w = Find(window)) || wasVisible) return wasVisible;
  SendMessage(window, MSG_SHOW_WINDOW, 1, 0);
  if (!(w = Find(window))) return false;
  w->style |= STYLE_VISIBLE;
  Notify(window, CHANGE_VISIBILITY);
  return false;
}

bool IsWindowVisible(WindowHandle window) {
  const WindowData* w = Find(window);
  if (!w) return false;
  // The climb ends after the top-level window, because its parent 0 is not in the map.
  for (; w; w = Find(w->parent)) {
    if (!(w->style & STYLE_VISIBLE)) return false;
  }
  return true;
}

bool EnableWindow(WindowHandle window, bool enable) {
  WindowData* w = Find(window);
  if (!w) return false;
  bool wasDisabled = (w->style & STYLE_DISABLED) != 0;
  // One flag says disabled and the other asks for enabled, so unequal values mean the window is
  // already in the wanted state.
  if (wasDisabled != enable) return wasDisabled;
  if (enable) {
    w->style &= ~STYLE_DISABLED;
  } else {
    w->style |= STYLE_DISABLED;
    MoveFocusOutOf(*w);
  }
  Notify(window, CHANGE_ENABLED);
  SendMessage(window, MSG_ENABLE, enable ? 1 : 0, 0);
  return wasDisabled;
}

bool IsWindowEnabled(WindowHandle window) {
  const WindowData* w = Find(window);
  // Looks at the window's own bit only; unlike visibility, a disabled ancestor does not count.
  return w && !(w->style & STYLE_DISABLED);
}

bool BringWindowToTop(WindowHandle window) {
  WindowData* w = Find(window);
  if (!w) return false;
  std::vector<WindowHandle>& siblings = SiblingsOf(*w);
  // The list holds at least this window, so front() is valid. A window already in front causes no
  // notification.
  if (siblings.front() != window) {
    Unlink(*w);
    siblings.insert(siblings.begin(), window);
    Notify(window, CHANGE_Z_ORDER);
  }
  return true;
}

bool MoveWindow(WindowHandle window, int16_t x, int16_t y, int16_t width, int16_t height) {
  WindowData* w = Find(window);
  if (!w) return false;
  // The old client size must be taken before the rectangle changes, as ClientResized compares
  // against it.
  WinRect oldClient = GetClientRect(window);
  w->rect = {x, y, static_cast<int16_t>(x + std::max<int16_t>(width, 0)),
             static_cast<int16_t>(y + std::max<int16_t>(height, 0))};
  ClientResized(*w, oldClient.right, oldClient.bottom);
  Notify(window, CHANGE_GEOMETRY);
  // The message carries the client area's origin in the parent, which for a bordered child differs
  // from the x and y passed in.
  WinPoint origin = ClientToParent(window, {0, 0});
  SendMessage(window, MSG_MOVE, 0, MakeLong(origin.x, origin.y));
  if (!IsWindow(window)) return true;
  // Read again because the move handler may have resized the window.
  WinRect client = GetClientRect(window);
  SendMessage(window, MSG_SIZE, 0, MakeLong(client.right, client.bottom));
  return true;
}

WinRect GetWindowRectInParent(WindowHandle window) {
  const WindowData* w = Find(window);
  return w ? w->rect : WinRect{0, 0, 0, 0};
}

WinRect GetWindowRectOnScreen(WindowHandle window) {
  const WindowData* w = Find(window);
  if (!w) return {0, 0, 0, 0};
  WinPoint origin = WindowOriginOnScreen(*w);
  return {origin.x, origin.y, static_cast<int16_t>(origin.x + Width(w->rect)),
          static_cast<int16_t>(origin.y + Height(w->rect))};
}

WinRect GetClientRect(WindowHandle window) {
  const WindowData* w = Find(window);
  if (!w) return {0, 0, 0, 0};
  WinRect client = LayoutOf(*w).client;
  return {0, 0, Width(client), Height(client)};
}

WinPoint ClientToScreen(WindowHandle window, WinPoint point) {
  const WindowData* w = Find(window);
  if (!w) return point;
  WinPoint origin = WindowOriginOnScreen(*w);
  WinRect client = LayoutOf(*w).client;
  return {static_cast<int16_t>(point.x + origin.x + client.left),
          static_cast<int16_t>(point.y + origin.y + client.top)};
}

WinPoint ScreenToClient(WindowHandle window, WinPoint point) {
  // The client origin is found once and subtracted: with it at (110, 90), screen (115, 100)
  // becomes (5, 10). An unknown window gives origin (0, 0), so the point comes back unchanged.
  WinPoint origin = ClientToScreen(window, {0, 0});
  return {static_cast<int16_t>(point.x - origin.x), static_cast<int16_t>(point.y - origin.y)};
}

WinPoint ClientToParent(WindowHandle window, WinPoint point) {
  const WindowData* w = Find(window);
  if (!w) return point;
  WinRect client = LayoutOf(*w).client;
  return {static_cast<int16_t>(point.x + w->rect.left + client.left),
          static_cast<int16_t>(point.y + w->rect.top + client.top)};
}

void SetWindowObserver(WindowObserver observer) {
  gObserver = observer;
}

void ResetWindowSystem() {
  // Records are dropped without MSG_DESTROY or notifications, so no window procedure runs for them
  // here.
  gWindows.clear();
  gTopLevels.clear();
  gClasses.clear();
  // Starting from 1 again gives the next run the same handles for the same sequence of calls.
  gNextHandle = 1;
  gObserver = nullptr;
  ResetFocus();
  ResetQueue();
  ResetKeyboard();
  ResetInput();
  ResetDefaultHooks();
}
