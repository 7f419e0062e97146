// The message queue: one queue for the thread, holding posted messages and input
// in arrival order. Paint messages are made from the windows' invalid areas when
// nothing else waits; timer messages are posted as timers fall due.
//
// Get and peek first call the pump hook, where the host turns its own events into
// queued input (without running any window procedure).
#pragma once

#include <cstdint>

#include "platform/window.h"

struct QueuedMessage {
  WindowHandle window;  // 0 for a message to the thread
  uint16_t message;
  uint16_t wParam;
  int32_t lParam;
  uint32_t time;   // milliseconds, when it was posted
  WinPoint point;  // the cursor on the screen when it was posted

  // Set by input injection, kept by RepostMessage: for key messages, the Caps Lock
  // style toggle state the key leaves and the text the key types; for mouse
  // messages, the MOUSE_KEY_ bits as of the message.
  uint8_t inputFlags;
  uint8_t textLength;
  char text[4];
  uint16_t mouseKeys;
};

enum : uint16_t {
  PEEK_KEEP = 0x0000,
  PEEK_REMOVE = 0x0001,
  PEEK_NO_PUMP = 0x0002,
};

// Posts to a window (false when it does not exist) or, with window 0, to the thread.
bool PostMessage(WindowHandle window, uint16_t message, uint16_t wParam, int32_t lParam);
// Puts a taken message back at the end with all its fields, time and point included.
void RepostMessage(const QueuedMessage& message);
void PostQuitMessage(int16_t exitCode);
// Calls the window's procedure now; 0 when the window does not exist.
int32_t SendMessage(WindowHandle window, uint16_t message, uint16_t wParam, int32_t lParam);

// Filters: window 0 takes every window's and the thread's messages; first = last = 0
// takes every number. The quit message passes every filter.
//
// Waits until a message passes the filter and takes it out (a paint message stays
// until its window is validated). False when it is the quit message, whose code is in
// wParam. Without a pump hook, an empty queue with no timer gives a quit with code -1
// instead of waiting forever.
bool GetMessage(QueuedMessage* out, WindowHandle window, uint16_t first, uint16_t last);
// Looks once; true with the message when one passes the filter.
bool PeekMessage(QueuedMessage* out, WindowHandle window, uint16_t first, uint16_t last,
                 uint16_t flags);
// Calls the procedure of the message's window; thread messages go nowhere.
int32_t DispatchMessage(const QueuedMessage& message);
// The number of messages waiting (without paint messages).
int QueuedMessageCount();
// The same without timer messages: what waits besides the timers that fall due by
// themselves (a loop that takes only input leaves those for the main loop).
int QueuedMessageCountWithoutTimers();
// A key of what waits besides the timers, whatever its order: it changes when such a
// message is added or taken for good, not while a loop only looks at what waits or
// puts it back (a loop that leaves another window's messages for the main loop).
uint64_t QueueContentsKey();

// The pump hook: `wait` asks it to block until the host has something.
using QueuePump = void (*)(bool wait);
void SetQueuePump(QueuePump pump);

// --- Time --------------------------------------------------------------------------------
// Milliseconds from a monotonic clock, or from the clock a test installs.
uint32_t CurrentTime();
using QueueClock = uint32_t (*)();
void SetQueueClock(QueueClock clock);  // nullptr: the monotonic clock

// Posts MSG_TIMER (word = id) to the window every `elapse` milliseconds; setting an
// existing id restarts it. Gives the id, or 0.
uint16_t SetTimer(WindowHandle window, uint16_t id, uint32_t elapse);
bool KillTimer(WindowHandle window, uint16_t id);
// Milliseconds until the next timer falls due (0 when one is due now), or -1 when
// no timer is set. With a test clock installed the host's time says nothing about
// when timers fall due, so it is then at most a short slice.
int32_t MillisecondsToNextTimer();

// --- Cursor ---------------------------------------------------------------------------
// The pointer position on the screen as the queue knows it: set by input and by
// SetCursorPos; posted messages carry it.
WinPoint GetCursorPos();
void SetCursorPos(WinPoint screen);
