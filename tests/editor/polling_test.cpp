// Polling while a tool follows the mouse: what PollEvent takes, what it leaves and
// when it cancels; PeekEvent, ButtonHeld and MousePosition.
#include <vector>

#include "editor/events.h"
#include "platform/keyboard.h"
#include "platform/queue.h"
#include "shell/dispatch.h"
#include "tests/shell/shell_fixture.h"

namespace {

// Update events are answered with a validation, as a redraw would, so that the
// queue runs dry while the page window is made.
void ValidateUpdates(const InputEvent& event) {
  if (event.type != EV_UPDATE) return;
  if (WindowRecord* r = WindowRecordFromId(event.detail); r && r->window)
    ValidateRect(r->window, nullptr);
}

// The messages waiting, in order.
std::vector<QueuedMessage> Waiting() {
  std::vector<QueuedMessage> all;
  QueuedMessage m;
  while (PeekMessage(&m, 0, 0, 0, PEEK_REMOVE | PEEK_NO_PUMP) && m.message != MSG_PAINT)
    all.push_back(m);
  for (const QueuedMessage& k : all)
    RepostMessage(k);
  return all;
}

// Takes out everything waiting.
void Drain() {
  QueuedMessage m;
  while (PeekMessage(&m, 0, 0, 0, PEEK_REMOVE | PEEK_NO_PUMP) && m.message != MSG_PAINT) {
  }
}

// Mouse input as the host reports it, straight into the queue (a release needs no
// press before it here).
void Mouse(MouseAction action, int x, int y) {
  InjectMouse(frameWindow, action, static_cast<int16_t>(x), static_cast<int16_t>(y));
}

class PollingTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SetEventObserver(ValidateUpdates);
    page_ = OpenPageWindow(0, NewPage(), "One");
    ASSERT_NE(page_, nullptr);
    ASSERT_TRUE(Run());
    SelectPort(&page_->port);  // the tool tracks in the page window
  }
  void TearDown() override {
    SetEventObserver(nullptr);
    ShellTest::TearDown();
  }

  // A point of the page window's client area, in the frame's client coordinates.
  WinPoint Inside(int16_t x = 100, int16_t y = 80) const {
    return ClientToParent(page_->window, {x, y});
  }

  WindowRecord* page_ = nullptr;
};

TEST_F(PollingTest, PressOutsideTheTrackingWindowOrItsLossCancels) {
  struct Case {
    const char* what;
    bool capture;
    bool destroy;
  } cases[] = {
      {"press elsewhere", false, false},
      {"press elsewhere with the capture held", true, false},
      {"window gone", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.capture) SetCapture(page_->window);
    if (c.destroy) {
      DestroyWindow(page_->window);
    } else {
      Mouse(MOUSE_PRESS, 900, 700);
    }
    InputEvent got = {};
    EXPECT_EQ(PollEvent(MASK_MOUSE_DOWN | MASK_MOUSE_UP, &got), 1);
    EXPECT_TRUE(IsCancel(got));
    EXPECT_TRUE(IsCancel(inputEvent));
    ReleaseCapture();
    Mouse(MOUSE_RELEASE, 900, 700);
    Drain();
  }
}

TEST_F(PollingTest, PressInsideIsReturnedAndANullEventIsPosted) {
  WinPoint p = Inside();
  Mouse(MOUSE_PRESS, p.x, p.y);
  InputEvent got = {};
  ASSERT_EQ(PollEvent(MASK_MOUSE_DOWN, &got), 1);
  EXPECT_EQ(got.type, EV_MOUSE_DOWN);
  EXPECT_EQ(got.pos.h, p.x);
  EXPECT_EQ(got.pos.v, p.y);
  EXPECT_TRUE(buttonDown);
  std::vector<QueuedMessage> left = Waiting();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].message, MSG_MOUSE_MOVE);
  EXPECT_EQ(left[0].window, page_->window);
  EXPECT_EQ(left[0].lParam, MakeLong(100, 80));
}

TEST_F(PollingTest, OnlyEventsOfTheMaskAreReturned) {
  WinPoint p = Inside();
  enum Input { RELEASE, KEY_A_DOWN, KEY_A_UP, ESCAPE_DOWN };
  struct Case {
    Input input;
    uint16_t mask;
    int16_t result;
    int16_t type;
    int c;  // key events
  } cases[] = {
      {RELEASE, MASK_MOUSE_DOWN, 0, EV_NULL, 0},
      {RELEASE, MASK_MOUSE_UP, 1, EV_MOUSE_UP, 0},
      {KEY_A_DOWN, MASK_KEY_DOWN, 1, EV_KEY_DOWN, 'A'},
      {KEY_A_DOWN, MASK_KEY_UP | MASK_MOUSE_DOWN, 0, EV_NULL, 0},
      {KEY_A_UP, MASK_KEY_UP, 1, EV_KEY_UP, 'A'},
      {KEY_A_UP, MASK_KEY_DOWN, 0, EV_NULL, 0},
      {ESCAPE_DOWN, MASK_KEY_DOWN, 1, EV_KEY_DOWN, '.'},  // the cancel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.input << " mask " << c.mask);
    switch (c.input) {
      case RELEASE:
        Mouse(MOUSE_RELEASE, p.x, p.y);
        break;
      case KEY_A_DOWN:
      case KEY_A_UP:
        InjectKey(KEY_A, 0, c.input == KEY_A_DOWN, nullptr);
        break;
      case ESCAPE_DOWN:
        InjectKey(KEY_ESCAPE, 0, true, nullptr);
        break;
    }
    InputEvent got = {};
    EXPECT_EQ(PollEvent(c.mask, &got), c.result);
    EXPECT_EQ(got.type, c.type);
    if (c.c) {
      EXPECT_EQ(got.detail & 0xFF, static_cast<uint32_t>(c.c));
    }
    if (c.result == 0) {
      // Nothing returned: a null event at the cursor, and the input dropped.
      EXPECT_EQ(got.pos.h, p.x);
      EXPECT_EQ(got.pos.v, p.y);
      EXPECT_TRUE(Waiting().empty());
    } else {
      // A null event follows what was returned.
      std::vector<QueuedMessage> left = Waiting();
      ASSERT_EQ(left.size(), 1u);
      EXPECT_EQ(left[0].message, MSG_MOUSE_MOVE);
      Drain();
    }
  }
}

TEST_F(PollingTest, OtherMessagesWaitBehindTheTrackingLoop) {
  PostMessage(frameWindow, MSG_USER + 1, 0, 0);
  WinPoint p = Inside();
  Mouse(MOUSE_MOVE, p.x, p.y);
  InputEvent got = {};
  EXPECT_EQ(PollEvent(MASK_MOUSE_DOWN, &got), 0);
  EXPECT_EQ(got.type, EV_NULL);
  std::vector<QueuedMessage> left = Waiting();
  ASSERT_EQ(left.size(), 1u);  // the move taken, the rest put back
  EXPECT_EQ(left[0].message, MSG_USER + 1);
}

// What another window leaves waiting (a timer's message, the release of the click
// that ended an earlier pick) goes to the back, so a press elsewhere behind it still
// cancels, at the next look.
TEST_F(PollingTest, APressElsewhereBehindAnotherWindowsMessageCancels) {
  for (uint16_t message : {uint16_t{MSG_TIMER}, uint16_t{MSG_LBUTTON_UP}}) {
    SCOPED_TRACE(message);
    PostMessage(frameWindow, message, 1, 0);
    Mouse(MOUSE_PRESS, 900, 700);
    InputEvent got = {};
    int looks = 0;
    while (looks < 5 && !PollEvent(MASK_MOUSE_DOWN | MASK_KEY_DOWN, &got))
      ++looks;
    EXPECT_LE(looks, 1);
    EXPECT_TRUE(IsCancel(got));
    Mouse(MOUSE_RELEASE, 900, 700);
    Drain();
  }
}

TEST_F(PollingTest, PeekEventLeavesTheQueueAsItWas) {
  WinPoint p = Inside();
  struct Case {
    const char* what;
    int x, y;
    bool cancel;
  } cases[] = {
      {"press inside", p.x, p.y, false},
      {"press outside", 900, 700, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the first message waiting is looked at for a press elsewhere.
    if (c.cancel) Mouse(MOUSE_PRESS, c.x, c.y);
    InjectKey(KEY_A, 0, true, nullptr);
    Mouse(MOUSE_MOVE, c.x, c.y);
    if (!c.cancel) Mouse(MOUSE_PRESS, c.x, c.y);
    std::vector<QueuedMessage> before = Waiting();
    InputEvent got = {};
    EXPECT_EQ(PeekEvent(MASK_MOUSE_DOWN, &got), 1);
    EXPECT_EQ(IsCancel(got), c.cancel);
    if (!c.cancel) {
      EXPECT_EQ(got.type, EV_MOUSE_DOWN);
    }
    std::vector<QueuedMessage> after = Waiting();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(after[i].window, before[i].window) << i;
      EXPECT_EQ(after[i].message, before[i].message) << i;
      EXPECT_EQ(after[i].lParam, before[i].lParam) << i;
    }
    // Polling then takes what peeking saw.
    InputEvent polled = {};
    EXPECT_EQ(PollEvent(MASK_MOUSE_DOWN, &polled), 1);
    EXPECT_EQ(polled.type, got.type);
    EXPECT_EQ(polled.pos.h, got.pos.h);
    Mouse(MOUSE_RELEASE, c.x, c.y);
    InjectKey(KEY_A, 0, false, nullptr);
    Drain();
  }
}

TEST_F(PollingTest, ButtonHeldEndsWithARelease) {
  buttonDown = true;
  WinPoint p = Inside();
  Mouse(MOUSE_MOVE, p.x, p.y);
  EXPECT_EQ(ButtonHeld(), 1);  // no button message: still held
  EXPECT_TRUE(Waiting().empty());
  Mouse(MOUSE_MOVE, p.x + 5, p.y);
  Mouse(MOUSE_RELEASE, p.x + 5, p.y);
  EXPECT_EQ(ButtonHeld(), 0);
  EXPECT_FALSE(buttonDown);
  // The release is put back for whoever polls next; the move is gone.
  std::vector<QueuedMessage> left = Waiting();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].message, MSG_LBUTTON_UP);
  EXPECT_EQ(ButtonHeld(), 0);
}

TEST_F(PollingTest, MousePositionIsLocalToTheCurrentPort) {
  SelectPort(&page_->port);
  SetCursorPos(ClientToScreen(page_->window, {100, 50}));
  Point local = {};
  MousePosition(&local);
  EXPECT_EQ(local.h, 100);
  EXPECT_EQ(local.v, 50);
  // The window moved: the port's coordinates stay the client area's.
  MoveWindow(page_->window, 200, 150, 300, 200);
  SetCursorPos(ClientToScreen(page_->window, {7, 9}));
  MousePosition(&local);
  EXPECT_EQ(local.h, 7);
  EXPECT_EQ(local.v, 9);
}

}  // namespace
