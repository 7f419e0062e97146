// Injected mouse input: routing by hit testing and capture, double clicks, and the
// default handling of non-client presses (moving, sizing, scroll bars, system menu).
#include <gtest/gtest.h>

#include <vector>

#include "platform/cursor.h"
#include "platform/keyboard.h"
#include "platform/queue.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "platform/window_input.h"

namespace {

struct Got {
  WindowHandle window;
  uint16_t message;
  uint16_t wParam;
  int32_t lParam;
};
std::vector<Got> gGot;
uint32_t gNow = 1000;
uint32_t TestClock() {
  return gNow;
}

int32_t RecordingProc(WindowHandle w, uint16_t message, uint16_t wParam, int32_t lParam) {
  gGot.push_back({w, message, wParam, lParam});
  return DefWindowProc(w, message, wParam, lParam);
}

constexpr uint32_t kPageStyle = STYLE_CHILD | STYLE_CLIP_SIBLINGS | STYLE_CAPTION |
                                STYLE_SIZING_BORDER | STYLE_HSCROLL | STYLE_VSCROLL |
                                STYLE_SYSMENU | STYLE_VISIBLE;

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowSystem();
    gGot.clear();
    gNow = 1000;
    SetQueueClock(TestClock);
    ASSERT_TRUE(RegisterWindowClass({"Frame", RecordingProc, 0, 1}));
    ASSERT_TRUE(RegisterWindowClass({"Page", RecordingProc, CLASS_DOUBLE_CLICKS, 1}));
    ASSERT_TRUE(RegisterWindowClass({"Plain", RecordingProc, 0, 1}));
    frame = CreateWindowIn("Frame", "F", STYLE_VISIBLE, 100, 50, 800, 600, 0);
    // Client origin at (14, 42) in the frame's client area; client 276 x 158.
    page = CreateWindowIn("Page", "P", kPageStyle, 10, 20, 300, 200, frame);
    ASSERT_TRUE(frame && page);
    gGot.clear();
  }
  void TearDown() override { ResetWindowSystem(); }

  // Injects at a point given in the page's window (outer) coordinates.
  void AtWindow(MouseAction action, int x, int y) {
    WinRect r = GetWindowRectInParent(page);
    InjectMouse(frame, action, static_cast<int16_t>(r.left + x), static_cast<int16_t>(r.top + y));
  }
  // Injects at a point given in the page's client coordinates.
  void AtClient(MouseAction action, int x, int y) {
    WinPoint p = ClientToParent(page, {static_cast<int16_t>(x), static_cast<int16_t>(y)});
    InjectMouse(frame, action, p.x, p.y);
  }
  std::vector<QueuedMessage> TakeAll() {
    std::vector<QueuedMessage> out;
    QueuedMessage m;
    while (PeekMessage(&m, 0, MSG_NC_MOUSE_MOVE, MSG_MOUSE_LAST, PEEK_REMOVE))
      out.push_back(m);
    return out;
  }
  void DispatchAll() {
    QueuedMessage m;
    while (PeekMessage(&m, 0, 0, 0, PEEK_REMOVE)) {
      TranslateKeyMessage(m);
      DispatchMessage(m);
    }
  }
  std::vector<Got> Received(uint16_t message) {
    std::vector<Got> out;
    for (const Got& g : gGot) {
      if (g.message == message) out.push_back(g);
    }
    return out;
  }

  WindowHandle frame = 0, page = 0;
};

std::vector<uint16_t> Numbers(const std::vector<QueuedMessage>& messages) {
  std::vector<uint16_t> out;
  for (const QueuedMessage& m : messages)
    out.push_back(m.message);
  return out;
}

TEST_F(InputTest, DoubleClicksOnlyForClassesThatAskForThem) {
  using V = std::vector<uint16_t>;
  const V twice{MSG_LBUTTON_DOWN, MSG_LBUTTON_UP, MSG_LBUTTON_DOUBLE, MSG_LBUTTON_UP};
  const V single{MSG_LBUTTON_DOWN, MSG_LBUTTON_UP, MSG_LBUTTON_DOWN, MSG_LBUTTON_UP};
  struct Case {
    const char* className;
    uint32_t pause;
    int shift;  // pixels between the presses
    V expected;
  } cases[] = {
      {"Page", 200, 0, twice},  {"Page", 200, 4, twice},  {"Plain", 200, 0, single},
      {"Page", 600, 0, single}, {"Page", 200, 5, single},
  };
  for (const Case& c : cases) {
    WindowHandle w = CreateWindowIn(c.className, nullptr, STYLE_CHILD | STYLE_VISIBLE, 400, 300,
                                    100, 100, frame);
    gNow += 5000;
    InjectMouse(frame, MOUSE_PRESS, 410, 310);
    InjectMouse(frame, MOUSE_RELEASE, 410, 310);
    gNow += c.pause;
    InjectMouse(frame, MOUSE_PRESS, static_cast<int16_t>(410 + c.shift), 310);
    InjectMouse(frame, MOUSE_RELEASE, static_cast<int16_t>(410 + c.shift), 310);
    std::vector<QueuedMessage> got = TakeAll();
    EXPECT_EQ(Numbers(got), c.expected) << c.className << " " << c.pause << " " << c.shift;
    EXPECT_EQ(got[0].window, w);
    DestroyWindow(w);
  }
  // A third press starts a new pair; a double click on the system-menu box is non-client.
  gNow += 5000;
  for (int i = 0; i < 3; ++i)
    AtWindow(MOUSE_PRESS, 10, 10);
  std::vector<QueuedMessage> got = TakeAll();
  EXPECT_EQ(Numbers(got), (V{MSG_NC_LBUTTON_DOWN, MSG_NC_LBUTTON_DOUBLE, MSG_NC_LBUTTON_DOWN}));
  EXPECT_EQ(got[1].wParam, HIT_SYSMENU);
}

TEST_F(InputTest, InputGoesThroughHitTesting) {
  AtClient(MOUSE_PRESS, 5, 6);
  AtWindow(MOUSE_MOVE, 100, 10);
  WindowHandle hidden = CreateWindowIn("Plain", nullptr, STYLE_CHILD, 500, 400, 50, 50, frame);
  WindowHandle disabled = CreateWindowIn(
      "Plain", nullptr, STYLE_CHILD | STYLE_VISIBLE | STYLE_DISABLED, 600, 400, 50, 50, frame);
  InjectMouse(frame, MOUSE_PRESS, 510, 410);
  InjectMouse(frame, MOUSE_PRESS, 610, 420);
  InjectMouse(frame, MOUSE_MOVE, 900, 10);  // outside the frame: dropped
  std::vector<QueuedMessage> got = TakeAll();
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].window, page);
  EXPECT_EQ(got[0].message, MSG_LBUTTON_DOWN);
  EXPECT_EQ(LowWord(got[0].lParam), 5);
  EXPECT_EQ(HighWord(got[0].lParam), 6);
  EXPECT_EQ(got[0].wParam & MOUSE_KEY_LBUTTON, MOUSE_KEY_LBUTTON);
  EXPECT_EQ(got[1].message, MSG_NC_MOUSE_MOVE);
  EXPECT_EQ(got[1].wParam, HIT_CAPTION);
  EXPECT_EQ(LowWord(got[1].lParam), 100 + 10 + 100);  // screen point
  EXPECT_EQ(HighWord(got[1].lParam), 50 + 20 + 10);
  EXPECT_EQ(got[1].point.x, 210);
  EXPECT_EQ(got[2].window, frame);  // the hidden window is not there
  EXPECT_EQ(got[3].window, frame);  // a disabled window's input goes to its parent
  EXPECT_EQ(LowWord(got[3].lParam), 610);
  (void)hidden;
  (void)disabled;
}

TEST_F(InputTest, CaptureGetsEverythingInItsClientCoordinates) {
  SetCapture(page);
  InjectMouse(frame, MOUSE_MOVE, 0, 0);
  AtWindow(MOUSE_PRESS, 100, 10);  // on the caption, yet a client message
  ReleaseCapture();
  InjectMouse(frame, MOUSE_MOVE, 0, 0);
  std::vector<QueuedMessage> got = TakeAll();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].window, page);
  EXPECT_EQ(got[0].message, MSG_MOUSE_MOVE);
  EXPECT_EQ(LowWord(got[0].lParam), -14);
  EXPECT_EQ(HighWord(got[0].lParam), -42);
  EXPECT_EQ(got[1].message, MSG_LBUTTON_DOWN);
  EXPECT_EQ(LowWord(got[1].lParam), 96);
  EXPECT_EQ(HighWord(got[1].lParam), -12);
  EXPECT_EQ(got[2].window, frame);
}

// Input that arrived before the press was handled (the host delivers it in batches)
// is the capture's once the press takes it: a release outside the window must reach
// the window tracking the press.
TEST_F(InputTest, CaptureTakesInputWaitingBehindThePress) {
  InjectModifierKeys(true, false, false);
  AtClient(MOUSE_PRESS, 5, 6);
  AtWindow(MOUSE_MOVE, 100, 10);             // over the caption
  InjectMouse(frame, MOUSE_MOVE, 500, 400);  // outside the page
  InjectMouse(frame, MOUSE_RELEASE, 500, 400);
  QueuedMessage press;
  ASSERT_TRUE(PeekMessage(&press, 0, MSG_MOUSE_FIRST, MSG_MOUSE_LAST, PEEK_REMOVE));
  ASSERT_EQ(press.message, MSG_LBUTTON_DOWN);
  SetCapture(page);
  std::vector<QueuedMessage> got = TakeAll();
  ReleaseCapture();
  ASSERT_EQ(Numbers(got), (std::vector<uint16_t>{MSG_MOUSE_MOVE, MSG_MOUSE_MOVE, MSG_LBUTTON_UP}));
  for (const QueuedMessage& m : got)
    EXPECT_EQ(m.window, page);
  EXPECT_EQ(LowWord(got[0].lParam), 96);  // the caption lies above the client area
  EXPECT_EQ(HighWord(got[0].lParam), -12);
  EXPECT_EQ(got[0].wParam, MOUSE_KEY_LBUTTON | MOUSE_KEY_SHIFT);
  WinPoint release = ScreenToClient(page, ClientToScreen(frame, {500, 400}));
  EXPECT_EQ(LowWord(got[2].lParam), release.x);
  EXPECT_EQ(HighWord(got[2].lParam), release.y);
  EXPECT_EQ(got[2].wParam, MOUSE_KEY_SHIFT);
}

// The host sends a held button's release to the frame even beyond its edges; one
// that comes before the press took the capture still ends the press.
TEST_F(InputTest, AReleaseBeyondTheFrameEndsThePressWhereItBegan) {
  AtClient(MOUSE_PRESS, 5, 6);
  InjectMouse(frame, MOUSE_MOVE, 3000, 400);     // dropped: nobody holds the mouse
  InjectMouse(frame, MOUSE_RELEASE, 3000, 400);  // kept for the pressed window
  InjectMouse(frame, MOUSE_RELEASE, 3000, 400);  // a second one has no press left
  std::vector<QueuedMessage> got = TakeAll();
  ASSERT_EQ(Numbers(got), (std::vector<uint16_t>{MSG_LBUTTON_DOWN, MSG_LBUTTON_UP}));
  EXPECT_EQ(got[1].window, page);
  WinPoint release = ScreenToClient(page, ClientToScreen(frame, {3000, 400}));
  EXPECT_EQ(LowWord(got[1].lParam), release.x);
}

std::vector<WinRect> gOutlines;
int gOutlineBalance = 0;
WindowHandle gOutlineParent = 0;
void RecordOutline(WindowHandle parent, const WinRect& rect, bool show) {
  gOutlineParent = parent;
  if (show) gOutlines.push_back(rect);
  gOutlineBalance += show ? 1 : -1;
}

TEST_F(InputTest, CaptionDragMovesTheWindowOnRelease) {
  SetTrackingOutlineHook(RecordOutline);
  gOutlines.clear();
  gOutlineBalance = 0;
  AtWindow(MOUSE_PRESS, 100, 10);
  InjectMouse(frame, MOUSE_MOVE, 130, 45);
  InjectMouse(frame, MOUSE_MOVE, 150, 60);
  InjectMouse(frame, MOUSE_RELEASE, 150, 60);
  DispatchAll();
  WinRect r = GetWindowRectInParent(page);
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.top, 50);
  EXPECT_EQ(r.right, 350);
  EXPECT_EQ(r.bottom, 250);
  ASSERT_EQ(Received(MSG_NC_LBUTTON_DOWN).size(), 1u);
  std::vector<Got> moves = Received(MSG_MOVE);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(LowWord(moves[0].lParam), 54);
  EXPECT_EQ(HighWord(moves[0].lParam), 72);
  std::vector<Got> sizes = Received(MSG_SIZE);
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(LowWord(sizes[0].lParam), 276);
  EXPECT_EQ(HighWord(sizes[0].lParam), 158);
  ASSERT_EQ(gOutlines.size(), 2u);  // where it was, then the new place (moves coalesce)
  EXPECT_EQ(gOutlines[1].left, 50);
  EXPECT_EQ(gOutlineBalance, 0);
  EXPECT_EQ(gOutlineParent, frame);
  EXPECT_EQ(GetCapture(), 0);
  EXPECT_EQ(QueuedMessageCount(), 0);

  // Escape cancels.
  gGot.clear();
  SetFocus(page);
  AtWindow(MOUSE_PRESS, 100, 10);
  InjectMouse(frame, MOUSE_MOVE, 300, 300);
  InjectKey(KEY_ESCAPE, 0, true, nullptr);
  InjectMouse(frame, MOUSE_RELEASE, 300, 300);
  DispatchAll();
  EXPECT_EQ(GetWindowRectInParent(page).left, 50);
  EXPECT_TRUE(Received(MSG_MOVE).empty());
}

TEST_F(InputTest, SizingEdgesAndSizeBoxKeepAMinimumSize) {
  struct Case {
    int x, y;  // press in window coordinates
    int dx, dy;
    WinRect expected;
  } cases[] = {
      {299, 199, 20, 10, {10, 20, 330, 230}},    // bottom-right corner
      {290, 190, -250, -180, {10, 20, 74, 68}},  // size box, clamped to 64 x 48
      {0, 100, 30, 99, {40, 20, 310, 220}},      // left edge: only the left moves
      {100, 0, 0, -15, {10, 5, 310, 220}},       // top edge
  };
  const WindowMetrics& m = Metrics();
  EXPECT_EQ(m.minTrackWidth, 64);
  EXPECT_EQ(m.minTrackHeight, 48);
  for (const Case& c : cases) {
    MoveWindow(page, 10, 20, 300, 200);
    gGot.clear();
    WinRect r = GetWindowRectInParent(page);
    int px = r.left + c.x, py = r.top + c.y;
    InjectMouse(frame, MOUSE_PRESS, static_cast<int16_t>(px), static_cast<int16_t>(py));
    InjectMouse(frame, MOUSE_MOVE, static_cast<int16_t>(px + c.dx),
                static_cast<int16_t>(py + c.dy));
    InjectMouse(frame, MOUSE_RELEASE, static_cast<int16_t>(px + c.dx),
                static_cast<int16_t>(py + c.dy));
    DispatchAll();
    WinRect got = GetWindowRectInParent(page);
    EXPECT_EQ(got.left, c.expected.left) << c.x << "," << c.y;
    EXPECT_EQ(got.top, c.expected.top) << c.x << "," << c.y;
    EXPECT_EQ(got.right, c.expected.right) << c.x << "," << c.y;
    EXPECT_EQ(got.bottom, c.expected.bottom) << c.x << "," << c.y;
    EXPECT_EQ(Received(MSG_SIZE).size(), 1u);
  }
}

struct Scroll {
  uint16_t message, code;
  int16_t pos;
};
bool operator==(const Scroll& a, const Scroll& b) {
  return a.message == b.message && a.code == b.code && a.pos == b.pos;
}
std::ostream& operator<<(std::ostream& os, const Scroll& s) {
  return os << "{" << std::hex << s.message << std::dec << "," << s.code << "," << s.pos << "}";
}
std::vector<Scroll> ScrollsReceived() {
  std::vector<Scroll> out;
  for (const Got& g : gGot) {
    if (g.message == MSG_HSCROLL || g.message == MSG_VSCROLL) {
      out.push_back({g.message, g.wParam, LowWord(g.lParam)});
    }
  }
  return out;
}

TEST_F(InputTest, ScrollBarPressesGiveScrollCodes) {
  SetScrollPos(page, BAR_VERT, 50);  // thumb at 71..87 of the bar 0..158 (client x 276..292)
  using V = std::vector<Scroll>;
  struct Case {
    int x, y;  // client coordinates
    V expected;
  } cases[] = {
      {284, 5, V{{MSG_VSCROLL, SCROLL_LINE_UP, 0}, {MSG_VSCROLL, SCROLL_END, 0}}},
      {284, 150, V{{MSG_VSCROLL, SCROLL_LINE_DOWN, 0}, {MSG_VSCROLL, SCROLL_END, 0}}},
      {284, 40, V{{MSG_VSCROLL, SCROLL_PAGE_UP, 0}, {MSG_VSCROLL, SCROLL_END, 0}}},
      {284, 100, V{{MSG_VSCROLL, SCROLL_PAGE_DOWN, 0}, {MSG_VSCROLL, SCROLL_END, 0}}},
      {5, 165, V{{MSG_HSCROLL, SCROLL_LINE_UP, 0}, {MSG_HSCROLL, SCROLL_END, 0}}},
  };
  for (const Case& c : cases) {
    gGot.clear();
    AtClient(MOUSE_PRESS, c.x, c.y);
    AtClient(MOUSE_RELEASE, c.x, c.y);
    DispatchAll();
    EXPECT_EQ(ScrollsReceived(), c.expected) << c.x << "," << c.y;
  }

  EXPECT_EQ(GetScrollPos(page, BAR_VERT), 50);  // the window sets positions itself
}

// Feeds input one step each time the queue waits, as the host would while a modal
// loop runs; ends with a release once the script is done.
struct Step {
  MouseAction action;
  WinPoint at;       // frame client coordinates
  uint32_t advance;  // milliseconds passing before it
};
std::vector<Step> gScript;
size_t gStep = 0;
WindowHandle gFrame = 0;
void ScriptPump(bool wait) {
  if (!wait) return;
  Step s = gStep < gScript.size() ? gScript[gStep] : Step{MOUSE_RELEASE, {0, 0}, 0};
  ++gStep;
  gNow += s.advance;
  InjectMouse(gFrame, s.action, s.at.x, s.at.y);
}

TEST_F(InputTest, ThumbDragTracksThenGivesThePosition) {
  SetScrollPos(page, BAR_VERT, 50);
  auto at = [&](int x, int y) {
    return ClientToParent(page, {static_cast<int16_t>(x), static_cast<int16_t>(y)});
  };
  // Grabbed 4 below the thumb's top (71); 11 pixels are 10 steps of the range.
  gScript = {{MOUSE_MOVE, at(284, 86), 10},
             {MOUSE_MOVE, at(290, 97), 10},
             {MOUSE_MOVE, at(290, 97), 10},
             {MOUSE_RELEASE, at(290, 97), 10}};
  gStep = 0;
  gFrame = frame;
  SetQueuePump(ScriptPump);
  AtClient(MOUSE_PRESS, 284, 75);
  DispatchAll();
  SetQueuePump(nullptr);
  using V = std::vector<Scroll>;
  EXPECT_EQ(ScrollsReceived(), (V{{MSG_VSCROLL, SCROLL_THUMB_TRACK, 60},
                                  {MSG_VSCROLL, SCROLL_THUMB_TRACK, 70},
                                  {MSG_VSCROLL, SCROLL_THUMB_POSITION, 70},
                                  {MSG_VSCROLL, SCROLL_END, 0}}));
  EXPECT_EQ(gStep, gScript.size());
  EXPECT_EQ(GetScrollPos(page, BAR_VERT), 50);
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(InputTest, HeldArrowRepeatsWhileThePointerStaysOnIt) {
  WinPoint arrow = ClientToParent(page, {284, 150});
  WinPoint away = ClientToParent(page, {284, 100});
  gScript.assign(6, Step{MOUSE_MOVE, arrow, 100});  // 400 ms delay, then every 50 ms
  gScript.push_back({MOUSE_MOVE, away, 100});
  gScript.push_back({MOUSE_MOVE, away, 100});
  gScript.push_back({MOUSE_RELEASE, away, 100});
  gStep = 0;
  gFrame = frame;
  SetQueuePump(ScriptPump);
  AtClient(MOUSE_PRESS, 284, 150);
  DispatchAll();
  SetQueuePump(nullptr);
  std::vector<Scroll> got = ScrollsReceived();
  // At the press, then at 1400, 1500 and 1600; nothing once the pointer left.
  ASSERT_EQ(got.size(), 5u);
  for (size_t i = 0; i + 1 < got.size(); ++i)
    EXPECT_EQ(got[i].code, SCROLL_LINE_DOWN);
  EXPECT_EQ(got.back().code, SCROLL_END);
}

TEST_F(InputTest, SystemMenuBoxPostsCloseWhichDestroysByDefault) {
  AtWindow(MOUSE_PRESS, 10, 10);
  AtWindow(MOUSE_RELEASE, 10, 10);
  QueuedMessage m;
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PEEK_REMOVE));
  EXPECT_EQ(m.message, MSG_NC_LBUTTON_DOWN);
  EXPECT_EQ(m.wParam, HIT_SYSMENU);
  DispatchMessage(m);
  ASSERT_TRUE(PeekMessage(&m, 0, MSG_SYS_COMMAND, MSG_SYS_COMMAND, PEEK_KEEP));
  EXPECT_EQ(m.window, page);
  EXPECT_EQ(m.wParam, SYSCMD_CLOSE);
  DispatchAll();
  EXPECT_EQ(Received(MSG_CLOSE).size(), 1u);
  EXPECT_FALSE(IsWindow(page));
}

// Warping on a platform that cannot move the host's pointer (offscreen): the host's
// later positions continue from the warped point until the drag's button event.
class WarpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = StartTestFrame(nullptr, 400, 300);
    ASSERT_NE(frame, 0);
    RunUntilIdle();
  }
  void TearDown() override { StopTestFrame(); }

  WindowHandle frame = 0;
};

TEST_F(WarpTest, HostMotionContinuesFromTheWarpedPoint) {
  // Host input (x, y: where the host's pointer is) or a warp to (x, y); a host
  // step expects the message it gives and its point, all in frame client pixels.
  struct Step {
    bool warp;
    MouseAction action;
    int x, y;
    uint16_t message;
    int ex, ey;
  };
  const bool W = true, H = false;
  struct Case {
    const char* what;
    std::vector<Step> steps;
  } cases[] = {
      {"warped while held: moves and the release shift, then the shift ends",
       {{H, MOUSE_PRESS, 50, 50, MSG_LBUTTON_DOWN, 50, 50},
        {W, MOUSE_MOVE, 200, 120, 0, 0, 0},
        {H, MOUSE_MOVE, 55, 53, MSG_MOUSE_MOVE, 205, 123},
        {H, MOUSE_MOVE, 40, 60, MSG_MOUSE_MOVE, 190, 130},
        {H, MOUSE_RELEASE, 60, 60, MSG_LBUTTON_UP, 210, 130},
        {H, MOUSE_MOVE, 70, 70, MSG_MOUSE_MOVE, 70, 70}}},
      {"two warps in one drag: the second counts from the host's pointer",
       {{H, MOUSE_PRESS, 50, 50, MSG_LBUTTON_DOWN, 50, 50},
        {W, MOUSE_MOVE, 200, 120, 0, 0, 0},
        {W, MOUSE_MOVE, 300, 200, 0, 0, 0},
        {H, MOUSE_MOVE, 51, 50, MSG_MOUSE_MOVE, 301, 200},
        {W, MOUSE_MOVE, 100, 100, 0, 0, 0},
        {H, MOUSE_RELEASE, 52, 51, MSG_LBUTTON_UP, 101, 101}}},
      {"warped with the button up: the next press is the last shifted event",
       {{H, MOUSE_MOVE, 50, 50, MSG_MOUSE_MOVE, 50, 50},
        {W, MOUSE_MOVE, 100, 100, 0, 0, 0},
        {H, MOUSE_MOVE, 52, 49, MSG_MOUSE_MOVE, 102, 99},
        {H, MOUSE_PRESS, 52, 49, MSG_LBUTTON_DOWN, 102, 99},
        {H, MOUSE_RELEASE, 52, 49, MSG_LBUTTON_UP, 52, 49}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const Step& s : c.steps) {
      WinPoint at = ClientToScreen(frame, {static_cast<int16_t>(s.x), static_cast<int16_t>(s.y)});
      if (s.warp) {
        WarpCursor(at);
        EXPECT_EQ(GetCursorPos().x, at.x);
        EXPECT_EQ(GetCursorPos().y, at.y);
        continue;
      }
      SCOPED_TRACE(testing::Message() << "host at " << s.x << "," << s.y);
      TestMouse(s.action, s.x, s.y);
      QueuedMessage m;
      ASSERT_TRUE(PeekMessage(&m, frame, MSG_MOUSE_FIRST, MSG_MOUSE_LAST, PEEK_REMOVE));
      EXPECT_EQ(m.message, s.message);
      EXPECT_EQ(LowWord(m.lParam), s.ex);
      EXPECT_EQ(HighWord(m.lParam), s.ey);
      WinPoint expected =
          ClientToScreen(frame, {static_cast<int16_t>(s.ex), static_cast<int16_t>(s.ey)});
      EXPECT_EQ(GetCursorPos().x, expected.x);
      EXPECT_EQ(GetCursorPos().y, expected.y);
      EXPECT_FALSE(PeekMessage(&m, frame, MSG_MOUSE_FIRST, MSG_MOUSE_LAST, PEEK_KEEP));
    }
  }
}

TEST_F(WarpTest, ShiftEndsWhenTheDragEndedElsewhere) {
  // The release reached the layer by another road: the host's next positions are
  // its own again, and so is a warp's offset taken from the layer's pointer.
  TestMouse(MOUSE_PRESS, 50, 50);
  WarpCursor(ClientToScreen(frame, {200, 120}));
  InjectMouse(frame, MOUSE_RELEASE, 80, 80);
  TestMouse(MOUSE_MOVE, 55, 55);
  QueuedMessage m;
  while (PeekMessage(&m, frame, MSG_MOUSE_FIRST, MSG_MOUSE_LAST, PEEK_REMOVE)) {
  }
  EXPECT_EQ(LowWord(m.lParam), 55);
  EXPECT_EQ(HighWord(m.lParam), 55);
  // A press while the button was held at the warp: that release went astray.
  TestMouse(MOUSE_PRESS, 60, 60);
  WarpCursor(ClientToScreen(frame, {10, 10}));
  TestMouse(MOUSE_PRESS, 61, 61);
  while (PeekMessage(&m, frame, MSG_MOUSE_FIRST, MSG_MOUSE_LAST, PEEK_REMOVE)) {
  }
  EXPECT_EQ(m.message, MSG_LBUTTON_DOWN);
  EXPECT_EQ(LowWord(m.lParam), 61);
  EXPECT_EQ(HighWord(m.lParam), 61);
}

}  // namespace
