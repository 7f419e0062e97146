// Windows: classes, the tree of a top-level window and its children, geometry and
// non-client layout, hit testing, scroll bars, invalidation and painting, capture,
// focus and activation, and the default window procedure.
//
// Top-level windows are host windows (the frame): their rectangle is their client
// area in screen coordinates; the host draws their decorations and menu bar. Child
// windows are the layer's own: rectangles in the parent's client coordinates,
// captions, borders and scroll bars laid out with the metrics below. Every window
// keeps a complete image of its client area (the device context others attach), so
// moving, hiding or covering a window never makes anything invalid.
//
// Window procedures run only from SendMessage and DispatchMessage (queue.h).
#pragma once

#include <cstdint>

#include "platform/gdi.h"
#include "platform/messages.h"

using WindowHandle = uint16_t;  // 0 = none

struct WinPoint {
  int16_t x;
  int16_t y;
};

// Half-open: covers left..right-1 and top..bottom-1.
struct WinRect {
  int16_t left;
  int16_t top;
  int16_t right;
  int16_t bottom;
};

using WindowProc = int32_t (*)(WindowHandle window, uint16_t message, uint16_t wParam,
                               int32_t lParam);

// --- Classes ------------------------------------------------------------------------
enum : uint16_t {
  CLASS_VREDRAW = 0x0001,  // a height change invalidates the whole client area
  CLASS_HREDRAW = 0x0002,  // a width change invalidates the whole client area
  CLASS_DOUBLE_CLICKS = 0x0008,
  CLASS_OWN_DC = 0x0020,
};

struct WindowClass {
  const char* name;
  WindowProc proc;
  uint16_t style;
  int16_t extraWords;  // 16-bit window words
};

// False when the name is taken or the class is incomplete.
bool RegisterWindowClass(const WindowClass& windowClass);
bool IsWindowClass(const char* name);

// --- Styles ---------------------------------------------------------------------------
enum : uint32_t {
  STYLE_CHILD = 0x40000000,
  STYLE_VISIBLE = 0x10000000,
  STYLE_DISABLED = 0x08000000,
  STYLE_CLIP_SIBLINGS = 0x04000000,
  STYLE_CLIP_CHILDREN = 0x02000000,
  STYLE_CAPTION = 0x00C00000,  // a caption comes with a one-pixel border
  STYLE_BORDER = 0x00800000,
  STYLE_DIALOG_FRAME = 0x00400000,
  STYLE_VSCROLL = 0x00200000,
  STYLE_HSCROLL = 0x00100000,
  STYLE_SYSMENU = 0x00080000,
  STYLE_SIZING_BORDER = 0x00040000,
};

// Non-client metrics of child windows, in pixels.
struct WindowMetrics {
  int16_t border;         // a plain border, and the border around a caption
  int16_t frame;          // a sizing border or a dialog frame
  int16_t caption;        // height of the caption bar below the top edge
  int16_t scrollBar;      // width of a vertical bar, height of a horizontal one; the
                          // arrows and the thumb are squares of that size
  int16_t cornerReach;    // how far a sizing corner reaches along each edge
  int16_t minTrackWidth;  // the size loop keeps a window at least this large
  int16_t minTrackHeight;
};
const WindowMetrics& Metrics();

// --- Creation and the tree --------------------------------------------------------------
// A child needs STYLE_CHILD and a parent; a top-level window has no parent and its
// rectangle is its client area in screen coordinates. Sends MSG_CREATE (an answer of
// -1 fails the creation), MSG_SIZE and MSG_MOVE, and MSG_SHOW_WINDOW when
// STYLE_VISIBLE is set. The new window is the front one among its siblings and its
// whole client area is invalid. Gives 0 on failure.
WindowHandle CreateWindowIn(const char* className, const char* title, uint32_t style, int16_t x,
                            int16_t y, int16_t width, int16_t height, WindowHandle parent);
// Sends MSG_DESTROY to the window, then destroys its children; drops its queued
// messages and timers, and releases capture, focus and activation held by it.
bool DestroyWindow(WindowHandle window);
bool IsWindow(WindowHandle window);
WindowHandle GetParent(WindowHandle window);               // 0 for top-level windows
bool IsChildOf(WindowHandle parent, WindowHandle window);  // at any depth
WindowHandle GetFirstChild(WindowHandle window);           // the front child
WindowHandle GetNextSibling(WindowHandle window);          // the next one towards the back
// Top-level windows, front first.
WindowHandle GetFirstTopLevel();
// The parent's child at a point in the parent's client coordinates, skipping hidden
// children and keeping disabled ones; the parent itself where no child is, 0 outside
// the parent's client area.
WindowHandle ChildWindowFromPoint(WindowHandle parent, WinPoint point);

// --- State ------------------------------------------------------------------------------
uint32_t GetWindowStyle(WindowHandle window);
const char* GetWindowClassName(WindowHandle window);
uint16_t GetWindowClassStyle(WindowHandle window);
// Titles are bytes, kept as given. GetWindowTitle copies at most size - 1 bytes and
// a terminating zero; gives the number of bytes copied.
bool SetWindowTitle(WindowHandle window, const char* bytes);
int16_t GetWindowTitle(WindowHandle window, char* bytes, int16_t size);
// Window words at byte offsets 0, 2, ...; the setter gives the old value.
int16_t SetWindowWord(WindowHandle window, int16_t offset, int16_t value);
int16_t GetWindowWord(WindowHandle window, int16_t offset);
// The device context that holds the window's client image (attached by the drawing side).
void SetWindowDc(WindowHandle window, DcHandle dc);
DcHandle WindowDc(WindowHandle window);

enum : int16_t {
  SHOW_HIDE = 0,
  SHOW_NORMAL = 1,       // show and bring to the top
  SHOW_NO_ACTIVATE = 4,  // show, keep the z-order
  SHOW = 5,              // as SHOW_NORMAL
};
// Sends MSG_SHOW_WINDOW when the visibility changes; gives whether it was visible.
bool ShowWindow(WindowHandle window, int16_t how);
bool IsWindowVisible(WindowHandle window);  // the window and all its ancestors
// Sends MSG_ENABLE when the state changes; gives whether it was disabled.
bool EnableWindow(WindowHandle window, bool enable);
bool IsWindowEnabled(WindowHandle window);
bool BringWindowToTop(WindowHandle window);

// --- Geometry ---------------------------------------------------------------------------
// Moves and sizes a window (rectangle in the parent's client coordinates); sends
// MSG_MOVE and MSG_SIZE. A size change invalidates the whole client area for classes
// that redraw on size, else only what the client area gains.
bool MoveWindow(WindowHandle window, int16_t x, int16_t y, int16_t width, int16_t height);
// The outer rectangle in the parent's client coordinates (screen for top-level windows).
WinRect GetWindowRectInParent(WindowHandle window);
WinRect GetWindowRectOnScreen(WindowHandle window);
WinRect GetClientRect(WindowHandle window);  // (0, 0, width, height)
WinPoint ClientToScreen(WindowHandle window, WinPoint point);
WinPoint ScreenToClient(WindowHandle window, WinPoint point);
WinPoint ClientToParent(WindowHandle window, WinPoint point);

// The non-client parts of a window in window coordinates (origin at the outer
// top-left); empty rectangles for parts the window lacks.
struct WindowLayout {
  WinRect outer;
  int16_t edge;     // width of the border or frame on each side
  WinRect caption;  // without the system-menu box
  WinRect sysMenuBox;
  WinRect client;
  WinRect hscroll;
  WinRect vscroll;
  WinRect sizeBox;  // the corner where both scroll bars meet
};
WindowLayout GetWindowLayout(WindowHandle window);

// The part of a window at a screen point, from its geometry alone.
int16_t HitTestWindow(WindowHandle window, WinPoint screen);

// --- Scroll bars --------------------------------------------------------------------------
enum : int16_t {
  BAR_HORZ = 0,
  BAR_VERT = 1,
};
// A bar exists for windows with STYLE_HSCROLL / STYLE_VSCROLL (range 0..100 at
// creation) and is shown while its range is not empty (min < max). Showing or hiding
// it changes the client area and sends MSG_SIZE; a change made while that message is
// handled is kept but sends no further size message. Positions are clamped to the
// range and only ever change through SetScrollPos.
bool SetScrollRange(WindowHandle window, int16_t bar, int16_t min, int16_t max);
bool GetScrollRange(WindowHandle window, int16_t bar, int16_t* min, int16_t* max);
int16_t SetScrollPos(WindowHandle window, int16_t bar, int16_t pos);  // gives the old one
int16_t GetScrollPos(WindowHandle window, int16_t bar);
bool IsScrollBarShown(WindowHandle window, int16_t bar);

// A shown bar's parts in the window's client coordinates (the bars lie outside the
// client area, so a vertical bar's left is the client width). The thumb is empty when
// the bar is too short for it.
struct ScrollBarLayout {
  WinRect bar;
  WinRect upArrow;  // left arrow of a horizontal bar
  WinRect downArrow;
  WinRect thumb;
};
bool GetScrollBarLayout(WindowHandle window, int16_t bar, ScrollBarLayout* layout);

// --- Invalidation and painting -------------------------------------------------------
// Rectangles are in client coordinates; nullptr means the whole client area.
void InvalidateRect(WindowHandle window, const WinRect* rect, bool erase);
void ValidateRect(WindowHandle window, const WinRect* rect);
// The bounding rectangle of the invalid area; false when nothing is invalid.
bool GetUpdateRect(WindowHandle window, WinRect* rect);
bool IsErasePending(WindowHandle window);
// While BeginPaint has the window's background erased: the area that was invalid
// (client coordinates). False at any other time.
bool GetEraseRect(WindowHandle window, WinRect* rect);
// Sends MSG_PAINT now when something is invalid.
void UpdateWindow(WindowHandle window);

struct PaintInfo {
  DcHandle dc;     // the window's own device context
  bool mustErase;  // an erase was asked for and the erase message answered 0
  WinRect paint;   // bounding rectangle of what was invalid
};
// Sends MSG_ERASE_BACKGROUND when an erase is pending, then validates the window.
DcHandle BeginPaint(WindowHandle window, PaintInfo* info);
void EndPaint(WindowHandle window, const PaintInfo* info);
// Carries the invalid area along after the drawing side moved the pixels inside
// `rect` (nullptr: the whole client area) by (dx, dy): the invalid parts inside move
// with them, and the strips uncovered become invalid with erasing.
void ScrollUpdateRegion(WindowHandle window, const WinRect* rect, int16_t dx, int16_t dy);

// --- Capture, focus and activation ---------------------------------------------------
// While a window holds the capture, all mouse messages go to it in its client
// coordinates (negative outside), including mouse input still waiting when it takes
// the capture. SetCapture gives the previous holder.
WindowHandle SetCapture(WindowHandle window);
void ReleaseCapture();
WindowHandle GetCapture();
// Sends MSG_KILL_FOCUS to the old window and MSG_SET_FOCUS to the new one, each with
// the other in the word parameter. Key messages go to the focus window.
WindowHandle SetFocus(WindowHandle window);
WindowHandle GetFocus();
// Top-level windows only: sends MSG_ACTIVATE 0 to the old and 1 to the new one.
WindowHandle SetActiveWindow(WindowHandle window);
WindowHandle GetActiveWindow();

// --- Default handling --------------------------------------------------------------------
// Erasing answers "erased" (1) and calls the erase hook; painting validates; a
// non-client press moves the window (caption), sizes it (sizing edges and size box),
// opens the system menu (system-menu box, see SetSystemMenuHook) or sends scroll
// messages (scroll bars); SYSCMD_CLOSE sends MSG_CLOSE; SYSCMD_MOVE and SYSCMD_SIZE
// run the move and size loops from the cursor position until the next click (size:
// by the bottom-right corner); closing destroys the window.
int32_t DefWindowProc(WindowHandle window, uint16_t message, uint16_t wParam, int32_t lParam);

// The drawing side fills the background here (default: nothing).
using EraseBackgroundHook = void (*)(WindowHandle window, DcHandle dc);
void SetEraseBackgroundHook(EraseBackgroundHook hook);
// The move and size loops show the outline of the window's new rectangle on its
// parent (in the parent's client coordinates) with `show`, and take it away again
// with !show before the window moves.
using TrackingOutlineHook = void (*)(WindowHandle parent, const WinRect& rect, bool show);
void SetTrackingOutlineHook(TrackingOutlineHook hook);
// A press on a system-menu box calls the hook, which shows the host's system menu
// and posts the MSG_SYS_COMMAND chosen from it. Without a hook the press posts
// SYSCMD_CLOSE at once. A double click on the box always posts SYSCMD_CLOSE.
using SystemMenuHook = void (*)(WindowHandle window, WinPoint screen);
void SetSystemMenuHook(SystemMenuHook hook);

// --- Observing ---------------------------------------------------------------------------
// Tells the presenting side what to redraw. Never calls a window procedure.
enum WindowChange : uint8_t {
  CHANGE_CREATED,
  CHANGE_DESTROYED,
  CHANGE_GEOMETRY,  // rectangle or client area
  CHANGE_VISIBILITY,
  CHANGE_Z_ORDER,
  CHANGE_TITLE,
  CHANGE_SCROLL_BAR,  // range or position
  CHANGE_ENABLED,
};
using WindowObserver = void (*)(WindowHandle window, WindowChange change);
void SetWindowObserver(WindowObserver observer);

// --- Test support ------------------------------------------------------------------------
// Forgets all windows, classes, queued messages, timers, hooks and key state.
void ResetWindowSystem();
