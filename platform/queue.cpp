// The message queue, timers, the clock and the cursor position.
#include "platform/queue.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <deque>
#include <thread>

#include "platform/window_internal.h"

using namespace window_internal;

namespace {

// One running timer. Window and id together identify it, since SetTimer changes a matching entry
// instead of adding a second; due is a CurrentTime value and wraps with it.
struct Timer {
  WindowHandle window;
  uint16_t id;
  uint32_t elapse;
  uint32_t due;
};

std::deque<QueuedMessage> gQueue;
std::vector<Timer> gTimers;
QueuePump gPump = nullptr;
QueueClock gClock = nullptr;
WinPoint gCursor{0, 0};

// The count wraps to 0 after about 49.7 days, so times must be compared by their difference, not
// by size.
uint32_t MonotonicMs() {
  static const auto start = std::chrono::steady_clock::now();
  auto elapsed = std::chrono::steady_clock::now() - start;
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

bool IsMouseMove(uint16_t message) {
  return message == MSG_MOUSE_MOVE || message == MSG_NC_MOUSE_MOVE;
}

// MSG_QUIT passes whatever the filter, so a loop waiting for one window or range still learns of
// it. A range of 0, 0 lets every message number through.
bool Passes(const QueuedMessage& m, WindowHandle window, uint16_t first, uint16_t last) {
  if (m.message == MSG_QUIT) return true;
  if (window != 0 && m.window != window) return false;
  if (first == 0 && last == 0) return true;
  return m.message >= first && m.message <= last;
}

bool TimerMessageWaits(const Timer& t) {
  for (const QueuedMessage& m : gQueue) {
    if (m.message == MSG_TIMER && m.window == t.window && m.wParam == t.id) return true;
  }
  return false;
}

// Timers that fell due post one message each (never two waiting for one timer).
void PostDueTimers() {
  uint32_t now = CurrentTime();
  for (Timer& t : gTimers) {
    // The signed difference survives the wrap: with due 0xFFFFFFF0 and now 0x10 it is 32, so the
    // timer has fallen due.
    if (static_cast<int32_t>(now - t.due) < 0) continue;
    // Counted from now, not from the old due time, so missed periods are dropped: elapse 100, due
    // 1000 and now 1350 give one message and a next due time of 1450.
    t.due = now + t.elapse;
    if (!TimerMessageWaits(t)) gQueue.push_back(MakeMessage(t.window, MSG_TIMER, t.id, 0));
  }
}

// The message is copied first because erasing invalidates the iterator.
void Take(std::deque<QueuedMessage>::iterator it, QueuedMessage* out) {
  QueuedMessage m = *it;
  gQueue.erase(it);
  NoteInputTaken(m);
  if (out) *out = m;
}

// Queued messages go before painting. A paint message is made up on the spot when no queued one
// matches, so removing does not use it up: it comes back for as long as FindWindowToPaint names a
// window.
bool LookOnce(QueuedMessage* out, WindowHandle window, uint16_t first, uint16_t last, bool remove) {
  PostDueTimers();
  for (auto it = gQueue.begin(); it != gQueue.end(); ++it) {
    if (!Passes(*it, window, first, last)) continue;
    if (remove) {
      Take(it, out);
    } else if (out) {
      *out = *it;
    }
    return true;
  }
  bool paintWanted = (first == 0 && last == 0) || (first <= MSG_PAINT && MSG_PAINT <= last);
  if (!paintWanted) return false;
  WindowHandle paint = FindWindowToPaint(window);
  if (!paint) return false;
  if (out) *out = MakeMessage(paint, MSG_PAINT, 0, 0);
  return true;
}

}  // namespace

namespace window_internal {

QueuedMessage MakeMessage(WindowHandle window, uint16_t message, uint16_t wParam, int32_t lParam) {
  QueuedMessage m{};
  m.window = window;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = CurrentTime();
  m.point = gCursor;
  return m;
}

// A mouse move replaces the last queued message only when that is the same kind of move for the
// same window. Looking no further back keeps moves in order with the clicks and keys between them.
void PostInput(const QueuedMessage& message) {
  if (IsMouseMove(message.message) && !gQueue.empty()) {
    QueuedMessage& last = gQueue.back();
    if (last.message == message.message && last.window == message.window) {
      last = message;
      return;
    }
  }
  gQueue.push_back(message);
}

void PostAtFront(const QueuedMessage* messages, int count) {
  gQueue.insert(gQueue.begin(), messages, messages + count);
}

// Messages that are not accepted stay queued in their order. With a pump this returns only once
// something is accepted; without one it gives up after a single scan.
bool TakeMessage(bool (*accept)(const QueuedMessage& message, void* context), void* context,
                 QueuedMessage* out) {
  for (;;) {
    if (gPump) gPump(false);
    PostDueTimers();
    for (auto it = gQueue.begin(); it != gQueue.end(); ++it) {
      if (accept(*it, context)) {
        Take(it, out);
        return true;
      }
    }
    if (!gPump) return false;
    gPump(true);
  }
}

// Timers go too, or they would keep posting messages to the dropped window.
void DropMessagesOf(WindowHandle window) {
  std::erase_if(gQueue, [&](const QueuedMessage& m) { return m.window == window; });
  std::erase_if(gTimers, [&](const Timer& t) { return t.window == window; });
}

void ResetQueue() {
  gQueue.clear();
  gTimers.clear();
  gPump = nullptr;
  gClock = nullptr;
  gCursor = {0, 0};
}

void SetCursorPosOnly(WinPoint screen) {
  gCursor = screen;
}

void RouteWaitingMouseInput(WindowHandle capture) {
  for (QueuedMessage& m : gQueue) {
    if (!(m.inputFlags & INPUT_MOUSE)) continue;
    bool client = m.message >= MSG_MOUSE_FIRST && m.message <= MSG_MOUSE_LAST;
    if (client && m.window == capture) continue;
    // The shift keeps the distance from the move message, so each non-client message becomes its
    // client counterpart.
    if (!client) m.message = static_cast<uint16_t>(m.message - MSG_NC_MOUSE_MOVE + MSG_MOUSE_MOVE);
    // Client coordinates are worked out again from the screen point, as the old lParam was made
    // for another window or area.
    WinPoint p = ScreenToClient(capture, m.point);
    m.window = capture;
    m.wParam = m.mouseKeys;
    m.lParam = MakeLong(p.x, p.y);
  }
}

}  // namespace window_internal

bool PostMessage(WindowHandle window, uint16_t message, uint16_t wParam, int32_t lParam) {
  if (window != 0 && !IsWindow(window)) return false;
  gQueue.push_back(MakeMessage(window, message, wParam, lParam));
  return true;
}

// Unlike PostMessage, this keeps the message's own time, point and input flags.
void RepostMessage(const QueuedMessage& message) {
  gQueue.push_back(message);
}

void PostQuitMessage(int16_t exitCode) {
  gQueue.push_back(MakeMessage(0, MSG_QUIT, static_cast<uint16_t>(exitCode), 0));
}

// Calls the window's procedure at once, past the queue; an unknown window gives 0.
int32_t SendMessage(WindowHandle window, uint16_t message, uint16_t wParam, int32_t lParam) {
  WindowData* w = Find(window);
  if (!w) return 0;
  return ClassOf(*w).proc(window, message, wParam, lParam);
}

bool GetMessage(QueuedMessage* out, WindowHandle window, uint16_t first, uint16_t last) {
  QueuedMessage m{};
  for (;;) {
    if (gPump) gPump(false);
    if (LookOnce(&m, window, first, last, true)) break;
    if (gPump) {
      gPump(true);
    } else if (!gTimers.empty()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } else {
      // With neither pump nor timers nothing would end the wait, so the caller gets a quit message
      // with code -1.
      m = MakeMessage(0, MSG_QUIT, static_cast<uint16_t>(-1), 0);
      break;
    }
  }
  if (out) *out = m;
  return m.message != MSG_QUIT;
}

// Never waits. Even without PEEK_REMOVE, timers that fell due are posted to the queue.
bool PeekMessage(QueuedMessage* out, WindowHandle window, uint16_t first, uint16_t last,
                 uint16_t flags) {
  if (gPump && !(flags & PEEK_NO_PUMP)) gPump(false);
  return LookOnce(out, window, first, last, (flags & PEEK_REMOVE) != 0);
}

int32_t DispatchMessage(const QueuedMessage& message) {
  if (message.window == 0) return 0;
  return SendMessage(message.window, message.message, message.wParam, message.lParam);
}

int QueuedMessageCount() {
  return static_cast<int>(gQueue.size());
}

int QueuedMessageCountWithoutTimers() {
  return static_cast<int>(std::count_if(
      gQueue.begin(), gQueue.end(), [](const QueuedMessage& m) { return m.message != MSG_TIMER; }));
}

uint64_t QueueContentsKey() {
  uint64_t key = 0;
  for (const QueuedMessage& m : gQueue) {
    if (m.message == MSG_TIMER) continue;
    // A sum of mixed fields does not depend on the order.
    uint64_t h = m.window;
    for (uint64_t part :
         {uint64_t{m.message}, uint64_t{m.wParam}, uint64_t(uint32_t(m.lParam)), uint64_t{m.time},
          uint64_t(uint16_t(m.point.x)), uint64_t(uint16_t(m.point.y))})
      h = (h ^ part) * 0x100000001B3ull;
    // The low bit makes every message add a nonzero amount, even one whose mixed fields come to 0.
    key += h | 1;
  }
  return key;
}

void SetQueuePump(QueuePump pump) {
  gPump = pump;
}

uint32_t CurrentTime() {
  return gClock ? gClock() : MonotonicMs();
}

void SetQueueClock(QueueClock clock) {
  gClock = clock;
}

// Setting a running timer again restarts its period. Id 0 is refused because 0 is the failure
// result.
uint16_t SetTimer(WindowHandle window, uint16_t id, uint32_t elapse) {
  if (!IsWindow(window) || id == 0) return 0;
  uint32_t due = CurrentTime() + elapse;
  for (Timer& t : gTimers) {
    if (t.window == window && t.id == id) {
      t.elapse = elapse;
      t.due = due;
      return id;
    }
  }
  gTimers.push_back({window, id, elapse, due});
  return id;
}

bool KillTimer(WindowHandle window, uint16_t id) {
  size_t before = gTimers.size();
  std::erase_if(gTimers, [&](const Timer& t) { return t.window == window && t.id == id; });
  // A message already waiting goes too, so none arrives after the timer is killed.
  std::erase_if(gQueue, [&](const QueuedMessage& m) {
    return m.message == MSG_TIMER && m.window == window && m.wParam == id;
  });
  return gTimers.size() != before;
}

// Gives -1 without timers and 0 for one overdue: due 500 at now 620 is -120, raised to 0. A
// replaced clock need not keep pace with real time, so a fixed short slice is given instead.
int32_t MillisecondsToNextTimer() {
  constexpr int32_t kTestClockSliceMs = 10;
  if (gTimers.empty()) return -1;
  if (gClock) return kTestClockSliceMs;
  uint32_t now = CurrentTime();
  int32_t soonest = INT32_MAX;
  for (const Timer& t : gTimers)
    soonest = std::min(soonest, std::max<int32_t>(0, static_cast<int32_t>(t.due - now)));
  return soonest;
}

WinPoint GetCursorPos() {
  return gCursor;
}

void SetCursorPos(WinPoint screen) {
  gCursor = screen;
}
