// What the window, queue, keyboard and input parts of the layer share among
// themselves. Not for use outside platform/.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/queue.h"
#include "platform/window.h"
#include "platform/window_region.h"

struct ScrollBarState {
  bool exists;
  int16_t min;
  int16_t max;
  int16_t pos;
};

struct WindowData {
  WindowHandle handle = 0;
  size_t classIndex = 0;
  WindowHandle parent = 0;
  std::vector<WindowHandle> children;  // front first
  WinRect rect{};  // in the parent's client coordinates; top-level: client area on screen
  uint32_t style = 0;
  std::string title;
  std::vector<int16_t> words;
  DcHandle dc = 0;
  UpdateRegion update;
  bool erasePending = false;
  ScrollBarState bars[2]{};
  int sizeGuard = 0;  // MSG_SIZE sent for a scroll bar's show or hide is being handled
  bool destroying = false;
};

struct WindowClassData {
  std::string name;
  WindowProc proc;
  uint16_t style;
  int16_t extraWords;
};

// Bits of QueuedMessage::inputFlags.
enum : uint8_t {
  INPUT_TOGGLE_KNOWN = 0x01,
  INPUT_TOGGLED = 0x02,
  INPUT_MOUSE = 0x04,  // mouse input from the host, routed when it entered the queue
  // The modifiers the host reported held with a mouse event; taking the message
  // makes them the key state, as taking a key message does for its key.
  INPUT_SHIFT = 0x08,
  INPUT_CONTROL = 0x10,
  INPUT_ALT = 0x20,
};

namespace window_internal {

// --- window.cpp
WindowData* Find(WindowHandle window);
const WindowClassData& ClassOf(const WindowData& window);
void Notify(WindowHandle window, WindowChange change);
WinPoint WindowOriginOnScreen(const WindowData& window);
// Invalidates after the client area changed from old to new size (redraw classes:
// everything; others: what was gained) and clips the invalid area to it.
void ClientResized(WindowData& window, int16_t oldWidth, int16_t oldHeight);
void ForEachWindow(void (*visit)(WindowData& window, void* context), void* context);

// --- window_layout.cpp
WindowLayout LayoutOf(const WindowData& window);
bool BarShown(const WindowData& window, int16_t bar);

// --- window_focus.cpp
void ForgetWindow(WindowHandle window);  // capture, focus and activation, silently
void ResetFocus();

// --- window_paint.cpp
// The front-most visible window with an invalid area (the window itself before its
// children), limited to `filter` unless it is 0.
WindowHandle FindWindowToPaint(WindowHandle filter);

// --- window_defproc.cpp
void ResetDefaultHooks();

// --- window_input.cpp
void ResetInput();

// --- queue.cpp
// Posts input: a mouse move replaces a move for the same window waiting last.
void PostInput(const QueuedMessage& message);
// Puts messages ahead of everything waiting, in the given order.
void PostAtFront(const QueuedMessage* messages, int count);
QueuedMessage MakeMessage(WindowHandle window, uint16_t message, uint16_t wParam, int32_t lParam);
// For modal loops: pumps (waiting when a pump exists) until a message that `accept`
// takes is waiting, and takes it out. False when no pump exists and none waits.
bool TakeMessage(bool (*accept)(const QueuedMessage& message, void* context), void* context,
                 QueuedMessage* out);
void DropMessagesOf(WindowHandle window);  // queued messages and timers
void ResetQueue();
void SetCursorPosOnly(WinPoint screen);
// Mouse input still waiting goes to the new capture window, as client messages in its
// client coordinates, as if it had been routed when taken.
void RouteWaitingMouseInput(WindowHandle capture);

// --- keyboard.cpp
// The keyboard as the host reports it, ahead of the queue.
bool AsyncKeyDown(uint8_t key);
bool AsyncKeyToggled(uint8_t key);
// Records a press or release; gives whether the key was down before.
bool NoteAsyncKey(uint8_t key, bool down);
// Brings the synchronous key state up to a message taken from the queue.
void NoteInputTaken(const QueuedMessage& message);
void ResetKeyboard();

}  // namespace window_internal
