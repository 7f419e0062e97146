// The message queue: filters, re-posting, paint synthesis, coalescing, quit, timers
// and the pump hook.
#include <gtest/gtest.h>

#include <vector>

#include "platform/queue.h"
#include "platform/window.h"
#include "platform/window_input.h"

namespace {

// These tests drive the message queue through its public calls and read back which message comes
// next, in what order and with which fields. The fixture replaces real time with a counter that
// moves only when a test changes it, and builds a frame with two overlapping children whose window
// procedure answers one message itself. Most checks go through a small peek helper, which turns an
// empty result into a message number that can be compared. Posted messages, synthesized paints,
// injected mouse input and timers all come out through the same peek and get calls.
uint32_t gNow = 1000;
uint32_t TestClock() {
  return gNow;
}

// The 42 is a recognisable result, so a test can tell that a sent or dispatched message really
// reached this procedure. Paint goes to the default handling, and the loop in the paint test
// relies on that to finish.
int32_t PaintingProc(WindowHandle w, uint16_t message, uint16_t wParam, int32_t lParam) {
  if (message == MSG_USER) return 42;
  return DefWindowProc(w, message, wParam, lParam);
}

class QueueTest : public ::testing::Test {
 protected:
  // The reset comes first so that no windows or messages carry over from an earlier test.
  // Validating all three windows at the end leaves no paint pending, which would otherwise turn up
  // where a test expects an empty queue.
  void SetUp() override {
    ResetWindowSystem();
    gNow = 1000;
    SetQueueClock(TestClock);
    ASSERT_TRUE(RegisterWindowClass({"Page", PaintingProc, 0, 1}));
    frame = CreateWindowIn("Page", "F", STYLE_VISIBLE, 0, 0, 640, 480, 0);
    a = CreateWindowIn("Page", "A", STYLE_CHILD | STYLE_VISIBLE, 0, 0, 100, 100, frame);
    b = CreateWindowIn("Page", "B", STYLE_CHILD | STYLE_VISIBLE, 50, 50, 100, 100, frame);
    for (WindowHandle w : {frame, a, b})
      ValidateRect(w, nullptr);
  }
  void TearDown() override { ResetWindowSystem(); }

  WindowHandle frame = 0, a = 0, b = 0;
};

// Returns 0xFFFF as the message when nothing matches. Passing 0 for both first and last means no
// range limit, and window 0 means no window filter.
QueuedMessage Peek(WindowHandle w, uint16_t first, uint16_t last, uint16_t flags) {
  QueuedMessage m{};
  if (!PeekMessage(&m, w, first, last, flags)) m.message = 0xFFFF;
  return m;
}

TEST_F(QueueTest, PeekKeepsOrRemoves) {
  PostMessage(a, MSG_USER, 1, 2);
  PostMessage(a, MSG_USER + 1, 3, 4);
  QueuedMessage m = Peek(0, 0, 0, PEEK_KEEP);
  EXPECT_EQ(m.message, MSG_USER);
  EXPECT_EQ(QueuedMessageCount(), 2);
  m = Peek(0, 0, 0, PEEK_REMOVE);
  EXPECT_EQ(m.message, MSG_USER);
  EXPECT_EQ(m.wParam, 1);
  EXPECT_EQ(m.lParam, 2);
  EXPECT_EQ(QueuedMessageCount(), 1);
  EXPECT_EQ(Peek(0, 0, 0, PEEK_REMOVE).message, MSG_USER + 1);
  EXPECT_EQ(Peek(0, 0, 0, PEEK_REMOVE).message, 0xFFFF);
}

TEST_F(QueueTest, RangeAndWindowFilters) {
  PostMessage(a, MSG_USER, 0, 0);
  PostMessage(b, MSG_MOUSE_MOVE, 0, 0);
  PostMessage(a, MSG_LBUTTON_DOWN, 0, 0);
  PostMessage(0, MSG_USER + 5, 0, 0);
  struct Case {
    WindowHandle window;
    uint16_t first, last;
    uint16_t expected;
  } cases[] = {
      {0, 0, 0, MSG_USER},
      {0, MSG_MOUSE_FIRST, MSG_MOUSE_LAST, MSG_MOUSE_MOVE},
      {a, MSG_MOUSE_FIRST, MSG_MOUSE_LAST, MSG_LBUTTON_DOWN},
      {b, 0, 0, MSG_MOUSE_MOVE},
      {b, MSG_USER, MSG_USER, 0xFFFF},
      {0, MSG_USER + 5, MSG_USER + 5, MSG_USER + 5},  // thread messages pass window 0 only
      {a, MSG_USER + 5, MSG_USER + 5, 0xFFFF},
  };
  // Peeking with PEEK_KEEP lets each case search the same four messages, so the cases don't depend
  // on their order.
  for (const Case& c : cases) {
    EXPECT_EQ(Peek(c.window, c.first, c.last, PEEK_KEEP).message, c.expected)
        << c.window << " " << c.first;
  }
  // The match is the third message posted, so this removes from the middle and leaves the other
  // three.
  EXPECT_EQ(Peek(a, MSG_MOUSE_FIRST, MSG_MOUSE_LAST, PEEK_REMOVE).message, MSG_LBUTTON_DOWN);
  EXPECT_EQ(QueuedMessageCount(), 3);
  EXPECT_FALSE(PostMessage(999, MSG_USER, 0, 0));
}

TEST_F(QueueTest, RepostGoesToTheEndKeepingTimeAndPoint) {
  SetCursorPos({7, 8});
  PostMessage(a, MSG_USER, 0, 0);
  gNow = 2000;
  SetCursorPos({70, 80});
  PostMessage(b, MSG_USER + 1, 0, 0);
  // The clock now reads 3000 and the cursor is at (70, 80), so the 1000 and (7, 8) expected below
  // can only come from the original post, not from a new stamp on re-posting.
  gNow = 3000;
  QueuedMessage first = Peek(0, 0, 0, PEEK_REMOVE);
  RepostMessage(first);
  EXPECT_EQ(Peek(0, 0, 0, PEEK_REMOVE).message, MSG_USER + 1);
  QueuedMessage again = Peek(0, 0, 0, PEEK_REMOVE);
  EXPECT_EQ(again.message, MSG_USER);
  EXPECT_EQ(again.window, a);
  EXPECT_EQ(again.time, 1000u);
  EXPECT_EQ(again.point.x, 7);
  EXPECT_EQ(again.point.y, 8);
}

TEST_F(QueueTest, PaintComesLastAndFrontFirst) {
  InvalidateRect(a, nullptr, false);
  InvalidateRect(b, nullptr, false);
  InvalidateRect(frame, nullptr, false);
  // Posted after the three invalidations and still retrieved first, because paints are produced
  // only once no posted message matches.
  PostMessage(a, MSG_USER, 0, 0);
  QueuedMessage m = Peek(0, 0, 0, PEEK_REMOVE);
  EXPECT_EQ(m.message, MSG_USER);
  // The parent first, then its children front to back (b was made last, so in front).
  std::vector<WindowHandle> order;
  // Removing a paint message does not clear the invalid area; dispatching it does. Without the
  // dispatch the frame's paint would come back forever.
  while (PeekMessage(&m, 0, 0, 0, PEEK_REMOVE)) {
    ASSERT_EQ(m.message, MSG_PAINT);
    order.push_back(m.window);
    DispatchMessage(m);  // the default handling validates
  }
  EXPECT_EQ(order, (std::vector<WindowHandle>{frame, b, a}));

  InvalidateRect(a, nullptr, false);
  InvalidateRect(b, nullptr, false);
  BringWindowToTop(a);
  EXPECT_EQ(Peek(0, 0, 0, PEEK_KEEP).window, a);
  EXPECT_EQ(Peek(b, 0, 0, PEEK_KEEP).window, b);  // a window filter picks its own paint
  EXPECT_EQ(Peek(0, MSG_USER, MSG_USER, PEEK_KEEP).message, 0xFFFF);  // outside the range
  ShowWindow(a, SHOW_HIDE);  // hidden windows are not painted
  EXPECT_EQ(Peek(0, 0, 0, PEEK_KEEP).window, b);
}

// A run merges only while the window stays the same and no other message comes between. The seven
// injections leave four messages: a move in a, a move in b, the press, and the move after it.
// Coordinates are relative to the window: b starts at 50, so 121 arrives as 71.
TEST_F(QueueTest, ConsecutiveMouseMovesCollapseIntoTheNewest) {
  InjectMouse(frame, MOUSE_MOVE, 10, 10);
  InjectMouse(frame, MOUSE_MOVE, 11, 12);
  InjectMouse(frame, MOUSE_MOVE, 12, 14);    // all in a
  InjectMouse(frame, MOUSE_MOVE, 120, 120);  // b
  InjectMouse(frame, MOUSE_MOVE, 121, 121);
  InjectMouse(frame, MOUSE_PRESS, 121, 121);
  InjectMouse(frame, MOUSE_MOVE, 122, 122);
  ASSERT_EQ(QueuedMessageCount(), 4);
  QueuedMessage m = Peek(0, 0, 0, PEEK_REMOVE);
  EXPECT_EQ(m.window, a);
  EXPECT_EQ(LowWord(m.lParam), 12);
  EXPECT_EQ(HighWord(m.lParam), 14);
  m = Peek(0, 0, 0, PEEK_REMOVE);
  EXPECT_EQ(m.window, b);
  EXPECT_EQ(LowWord(m.lParam), 71);
  EXPECT_EQ(Peek(0, 0, 0, PEEK_REMOVE).message, MSG_LBUTTON_DOWN);
  EXPECT_EQ(Peek(0, 0, 0, PEEK_REMOVE).message, MSG_MOUSE_MOVE);
}

TEST_F(QueueTest, QuitEndsGetWithItsCodeWhateverTheFilter) {
  PostMessage(a, MSG_USER, 0, 0);
  PostQuitMessage(3);
  QueuedMessage m;
  EXPECT_TRUE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(m.message, MSG_USER);
  // Sending calls the procedure directly, so the quit request still waiting is not disturbed.
  EXPECT_EQ(SendMessage(a, MSG_USER, 0, 0), 42);
  EXPECT_EQ(DispatchMessage(m), 42);
  // Neither the window nor the range matches the quit message, yet it is delivered and makes the
  // call return false.
  EXPECT_FALSE(GetMessage(&m, b, MSG_MOUSE_FIRST, MSG_MOUSE_LAST));
  EXPECT_EQ(m.message, MSG_QUIT);
  EXPECT_EQ(static_cast<int16_t>(m.wParam), 3);
}

int gPumpCalls = 0;
WindowHandle gPumpTarget = 0;
void TestPump(bool wait) {
  ++gPumpCalls;
  // Only a waiting call gets a message, so a peek still finds the queue empty, while GetMessage
  // has something to return after its wait.
  if (wait) PostMessage(gPumpTarget, MSG_USER + 9, 0, 0);  // the host had something
}

TEST_F(QueueTest, GetAndPeekCallThePumpFirstAndGetWaitsThroughIt) {
  SetQueuePump(TestPump);
  gPumpCalls = 0;
  gPumpTarget = a;
  EXPECT_FALSE(PeekMessage(nullptr, 0, 0, 0, PEEK_KEEP));
  EXPECT_EQ(gPumpCalls, 1);
  EXPECT_FALSE(PeekMessage(nullptr, 0, 0, 0, PEEK_NO_PUMP));
  EXPECT_EQ(gPumpCalls, 1);
  QueuedMessage m;
  EXPECT_TRUE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(m.message, MSG_USER + 9);
  SetQueuePump(nullptr);
  EXPECT_FALSE(GetMessage(&m, 0, 0, 0));  // nothing can come: no waiting forever
  // The exit code travels in an unsigned 16-bit field, so -1 is stored as 0xFFFF and needs the
  // signed cast to compare equal.
  EXPECT_EQ(static_cast<int16_t>(m.wParam), -1);
}

TEST_F(QueueTest, TimersPostWhenDueOnceEach) {
  EXPECT_EQ(SetTimer(a, 5, 100), 5);
  EXPECT_FALSE(PeekMessage(nullptr, 0, 0, 0, PEEK_KEEP));
  // The timer was set at 1000 with an interval of 100, so at exactly 1100 it already counts as
  // due.
  gNow += 100;
  QueuedMessage m = Peek(0, 0, 0, PEEK_KEEP);
  EXPECT_EQ(m.message, MSG_TIMER);
  EXPECT_EQ(m.window, a);
  EXPECT_EQ(m.wParam, 5);
  // At 1600 several intervals have passed, but the unread timer message keeps another from being
  // added.
  gNow += 500;  // still one waiting, not several
  Peek(0, 0, 0, PEEK_KEEP);
  EXPECT_EQ(QueuedMessageCount(), 1);
  Peek(0, 0, 0, PEEK_REMOVE);
  EXPECT_TRUE(KillTimer(a, 5));
  gNow += 1000;
  EXPECT_FALSE(PeekMessage(nullptr, 0, 0, 0, PEEK_KEEP));
  // The first call already removed the timer, so a second finds nothing and reports false.
  EXPECT_FALSE(KillTimer(a, 5));
}

}  // namespace
