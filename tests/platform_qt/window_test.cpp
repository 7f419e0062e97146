// Windows: geometry, hit codes, the tree, scroll bars, invalid areas and painting.
#include <gtest/gtest.h>

#include <vector>

#include "platform/queue.h"
#include "platform/window.h"
#include "platform/window_region.h"

namespace {

// Holds one call to the window procedure with its arguments as they arrived. Messages in this log
// can be compared by order, target window and parameters after the call under test has returned.
struct Got {
  WindowHandle window;
  uint16_t message;
  uint16_t wParam;
  int32_t lParam;
};
// Grows across the whole process because it is a plain global that ResetWindowSystem has no access
// to by name. SetUp clears it, and tests clear it again just before the step whose messages they
// count.
std::vector<Got> gGot;
int32_t gEraseAnswer = -1;  // -1: default handling
int gReshowOnSize = 0;      // MSG_SIZE handler shows the vertical bar again this often

// Logs the message before acting on it, so a message sent from inside a handler lands after the
// one that caused it. The order tests for destroying and focus rely on this.
int32_t RecordingProc(WindowHandle w, uint16_t message, uint16_t wParam, int32_t lParam) {
  gGot.push_back({w, message, wParam, lParam});
  // An answer of 0 or more goes straight back and DefWindowProc never sees the erase message. A
  // negative setting falls through to the default handling.
  if (message == MSG_ERASE_BACKGROUND && gEraseAnswer >= 0) return gEraseAnswer;
  if (message == MSG_SIZE && gReshowOnSize > 0) {
    // Counts down before the call below, because SetScrollRange can send another MSG_SIZE and
    // re-enter this procedure. Decrementing afterwards would let the nested calls run without a
    // limit.
    --gReshowOnSize;
    SetScrollRange(w, BAR_VERT, 0, 10);
  }
  return DefWindowProc(w, message, wParam, lParam);
}

// Returns copies in arrival order, so the result stays usable after gGot is cleared or grows.
std::vector<Got> Received(uint16_t message) {
  std::vector<Got> out;
  for (const Got& g : gGot) {
    if (g.message == message) out.push_back(g);
  }
  return out;
}

constexpr uint32_t kPageStyle = STYLE_CHILD | STYLE_CLIP_SIBLINGS | STYLE_CAPTION |
                                STYLE_SIZING_BORDER | STYLE_HSCROLL | STYLE_VSCROLL |
                                STYLE_SYSMENU | STYLE_VISIBLE;

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes first, so that classes and windows start from an empty system; the classes
    // must then be registered before the windows that name them are created.
    ResetWindowSystem();
    gGot.clear();
    gEraseAnswer = -1;
    gReshowOnSize = 0;
    ASSERT_TRUE(RegisterWindowClass({"Frame", RecordingProc, CLASS_OWN_DC, 1}));
    ASSERT_TRUE(RegisterWindowClass({"Page", RecordingProc, CLASS_DOUBLE_CLICKS, 1}));
    ASSERT_TRUE(RegisterWindowClass({"Redraw", RecordingProc, CLASS_HREDRAW | CLASS_VREDRAW, 1}));
    frame = CreateWindowIn("Frame", "F", STYLE_VISIBLE, 100, 50, 800, 600, 0);
    // 10,20 .. 310,220: edge 4, caption 4..22, bars 16 wide, client 276 x 158.
    page = CreateWindowIn("Page", "P", kPageStyle, 10, 20, 300, 200, frame);
    ASSERT_TRUE(frame && page);
    // Creation sends messages of its own through RecordingProc. Dropping them here lets a test
    // count from zero.
    gGot.clear();
  }
  void TearDown() override { ResetWindowSystem(); }

  // Adds the page's screen origin to a point measured from its outer corner, not from its client
  // area. The page sits at 110,70 on the screen, so 100,50 becomes 210,120.
  WinPoint Screen(int16_t x, int16_t y) {  // window coordinates of the page
    WinRect r = GetWindowRectOnScreen(page);
    return {static_cast<int16_t>(r.left + x), static_cast<int16_t>(r.top + y)};
  }

  WindowHandle frame = 0, page = 0;
};

// Uses EXPECT for the four sides separately, so one failure reports all the wrong sides and the
// test carries on.
void ExpectRect(const WinRect& r, int left, int top, int right, int bottom) {
  EXPECT_EQ(r.left, left);
  EXPECT_EQ(r.top, top);
  EXPECT_EQ(r.right, right);
  EXPECT_EQ(r.bottom, bottom);
}

TEST_F(WindowTest, ClientAreaAndConversionsFollowTheStyle) {
  ExpectRect(GetClientRect(page), 0, 0, 276, 158);
  // The frame has no edge or caption, so its own position adds directly: x is 100 + 10 + 4 = 114
  // and y is 50 + 20 + 22 = 92.
  WinPoint s = ClientToScreen(page, {0, 0});
  EXPECT_EQ(s.x, 100 + 10 + 4);
  EXPECT_EQ(s.y, 50 + 20 + 22);
  WinPoint p = ClientToParent(page, {1, 2});
  EXPECT_EQ(p.x, 15);
  EXPECT_EQ(p.y, 44);
  // A point left of and above the client area gives negative coordinates, not clamped ones: 100 -
  // 114 = -14 and 50 - 92 = -42.
  WinPoint back = ScreenToClient(page, {100, 50});
  EXPECT_EQ(back.x, -14);
  EXPECT_EQ(back.y, -42);

  // Expected client sizes for a 100 x 80 window. A caption brings a 1 pixel border and takes 18
  // rows: 80 - 2 - 18 = 60. With a sizing border of 4 and a vertical bar of 16, the width is 100 -
  // 8 - 16 = 76 and the height 80 - 8 - 18 = 54.
  struct Case {
    uint32_t style;
    int width, height;
  } cases[] = {
      {STYLE_CHILD, 100, 80},
      {STYLE_CHILD | STYLE_BORDER, 98, 78},
      {STYLE_CHILD | STYLE_DIALOG_FRAME, 92, 72},
      {STYLE_CHILD | STYLE_CAPTION, 98, 60},
      {STYLE_CHILD | STYLE_CAPTION | STYLE_SIZING_BORDER | STYLE_VSCROLL, 76, 54},
  };
  for (const Case& c : cases) {
    WindowHandle w = CreateWindowIn("Page", nullptr, c.style, 0, 0, 100, 80, frame);
    WinRect client = GetClientRect(w);
    EXPECT_EQ(client.right, c.width) << std::hex << c.style;
    EXPECT_EQ(client.bottom, c.height) << std::hex << c.style;
  }
}

TEST_F(WindowTest, HitCodesForEveryPart) {
  // In window coordinates the client area is 4..280 by 22..180, with the bars in the next 16
  // pixels. Corners reach further along an edge than the edge is thick, so 10,2 is top left and
  // 298,190 is bottom right. The right side is exclusive: x = 299 still hits, x = 300 does not.
  struct Case {
    int16_t x, y;  // page window coordinates (300 x 200)
    int16_t hit;
  } cases[] = {
      {100, 50, HIT_CLIENT},        {100, 10, HIT_CAPTION},    {10, 10, HIT_SYSMENU},
      {290, 190, HIT_SIZEBOX},      {100, 190, HIT_HSCROLL},   {290, 100, HIT_VSCROLL},
      {1, 100, HIT_LEFT},           {298, 100, HIT_RIGHT},     {100, 1, HIT_TOP},
      {100, 198, HIT_BOTTOM},       {1, 1, HIT_TOP_LEFT},      {10, 2, HIT_TOP_LEFT},
      {298, 1, HIT_TOP_RIGHT},      {1, 198, HIT_BOTTOM_LEFT}, {299, 199, HIT_BOTTOM_RIGHT},
      {298, 190, HIT_BOTTOM_RIGHT}, {300, 100, HIT_NOWHERE},   {-1, -1, HIT_NOWHERE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HitTestWindow(page, Screen(c.x, c.y)), c.hit) << c.x << "," << c.y;
  }
  // A thin border without a sizing frame gives one code for its sides, and it is one pixel thick:
  // the point at 1,1 is already client.
  WindowHandle bordered = CreateWindowIn(
      "Page", nullptr, STYLE_CHILD | STYLE_BORDER | STYLE_VISIBLE, 400, 300, 50, 50, frame);
  WinRect r = GetWindowRectOnScreen(bordered);
  EXPECT_EQ(HitTestWindow(bordered, {r.left, static_cast<int16_t>(r.top + 20)}), HIT_BORDER);
  EXPECT_EQ(HitTestWindow(bordered, {static_cast<int16_t>(r.left + 1), r.top}), HIT_BORDER);
  EXPECT_EQ(
      HitTestWindow(bordered, {static_cast<int16_t>(r.left + 1), static_cast<int16_t>(r.top + 1)}),
      HIT_CLIENT);

  // Hidden bars give their place to the client area and the size box goes.
  SetScrollRange(page, BAR_HORZ, 0, 0);
  EXPECT_EQ(HitTestWindow(page, Screen(100, 190)), HIT_CLIENT);
  EXPECT_EQ(HitTestWindow(page, Screen(290, 190)), HIT_VSCROLL);
}

TEST_F(WindowTest, ChildAtPointSkipsHiddenKeepsDisabledFrontFirst) {
  // Created after the page, so it lies in front of it; the point 20,30 falls inside both, while
  // 10,10 is above the page's top at 20.
  WindowHandle back = CreateWindowIn("Page", nullptr, STYLE_CHILD | STYLE_VISIBLE | STYLE_DISABLED,
                                     0, 0, 50, 50, frame);
  WindowHandle hidden = CreateWindowIn("Page", nullptr, STYLE_CHILD, 0, 0, 50, 50, frame);
  EXPECT_EQ(GetFirstChild(frame), hidden);
  EXPECT_EQ(ChildWindowFromPoint(frame, {10, 10}), back);  // hidden skipped, disabled kept
  EXPECT_EQ(ChildWindowFromPoint(frame, {20, 30}), back);  // overlaps page: back is in front
  BringWindowToTop(page);
  EXPECT_EQ(ChildWindowFromPoint(frame, {20, 30}), page);
  // With no child under the point the answer is the parent itself; 0 is kept for points outside
  // the parent, such as x = 900 in a frame 800 wide.
  EXPECT_EQ(ChildWindowFromPoint(frame, {700, 500}), frame);
  EXPECT_EQ(ChildWindowFromPoint(frame, {900, 10}), 0);
  ShowWindow(hidden, SHOW_NO_ACTIVATE);
  EXPECT_EQ(ChildWindowFromPoint(frame, {10, 10}), hidden);
  EXPECT_EQ(GetFirstChild(frame), page);  // showing without activation keeps the order
}

TEST_F(WindowTest, DestroyTellsParentThenChildrenAndForgetsThem) {
  WindowHandle inner =
      CreateWindowIn("Page", nullptr, STYLE_CHILD | STYLE_VISIBLE, 0, 0, 10, 10, page);
  // Gives the inner window the focus, the capture and a queued message, so that destroying its
  // parent has state to clean up.
  SetFocus(inner);
  SetCapture(inner);
  PostMessage(inner, MSG_USER, 0, 0);
  gGot.clear();
  EXPECT_TRUE(DestroyWindow(page));
  std::vector<Got> destroyed = Received(MSG_DESTROY);
  // Destroying the page reaches the inner window too, and the page hears of it first, while its
  // child's message is still to come.
  ASSERT_EQ(destroyed.size(), 2u);
  EXPECT_EQ(destroyed[0].window, page);
  EXPECT_EQ(destroyed[1].window, inner);
  EXPECT_FALSE(IsWindow(page));
  EXPECT_FALSE(IsWindow(inner));
  EXPECT_EQ(GetCapture(), 0);
  EXPECT_EQ(QueuedMessageCount(), 0);
  EXPECT_EQ(GetFirstChild(frame), 0);
  // A handle that has already been destroyed is refused with false.
  EXPECT_FALSE(DestroyWindow(page));
}

TEST_F(WindowTest, TitlesAreBytesAndWordsAreSixteenBits) {
  // The literal is split because a hex escape takes in as many hex digits as follow, and the D of
  // the next word is one. The bytes above 127 must come back unchanged; the length is 15 without
  // the terminator.
  const char framed[] =
      "\xAB"
      "Diagram  P. 1\xBB";
  ASSERT_TRUE(SetWindowTitle(page, framed));
  char buffer[41];
  EXPECT_EQ(GetWindowTitle(page, buffer, sizeof buffer), 15);
  EXPECT_STREQ(buffer, framed);
  // The size counts the terminator, so a buffer of 4 receives 3 bytes and stays a valid string.
  EXPECT_EQ(GetWindowTitle(page, buffer, 4), 3);
  EXPECT_STREQ(buffer,
               "\xAB"
               "Di");
  // Returns the previous value, which is 0 for a fresh window. Reading back -6 shows that the word
  // is signed.
  EXPECT_EQ(SetWindowWord(page, 0, -6), 0);
  EXPECT_EQ(GetWindowWord(page, 0), -6);
  EXPECT_EQ(GetWindowWord(page, 2), 0);  // one word only
  EXPECT_EQ(GetParent(page), frame);
  // The parent is the first argument and the possible child the second.
  EXPECT_TRUE(IsChildOf(frame, page));
}

TEST_F(WindowTest, EmptyScrollRangeHidesTheBarAndResizesOnce) {
  SetScrollRange(page, BAR_VERT, 0, 0);
  std::vector<Got> sizes = Received(MSG_SIZE);
  ASSERT_EQ(sizes.size(), 1u);
  // The low word carries the client width and the high word the height. Without the vertical bar
  // the width grows by 16, from 276 to 292, and the height stays at 158.
  EXPECT_EQ(LowWord(sizes[0].lParam), 292);
  EXPECT_EQ(HighWord(sizes[0].lParam), 158);
  EXPECT_FALSE(IsScrollBarShown(page, BAR_VERT));
  ScrollBarLayout layout;
  EXPECT_FALSE(GetScrollBarLayout(page, BAR_VERT, &layout));

  // The size handler shows the bar again: kept, with one more size message only.
  gGot.clear();
  gReshowOnSize = 5;
  // Hiding this bar sends MSG_SIZE, whose handler gives the vertical bar a range again while the
  // outer call is still running. Five such answers are allowed, yet at most two size messages may
  // result, so the nesting has to settle. The end state is 276 wide with the vertical bar and 158
  // + 16 = 174 high without the horizontal one.
  SetScrollRange(page, BAR_HORZ, 0, 0);
  EXPECT_TRUE(IsScrollBarShown(page, BAR_VERT));
  EXPECT_LE(Received(MSG_SIZE).size(), 2u);
  EXPECT_EQ(GetClientRect(page).right, 276);
  EXPECT_EQ(GetClientRect(page).bottom, 174);
}

TEST_F(WindowTest, ScrollBarLayoutInClientCoordinates) {
  SetScrollPos(page, BAR_VERT, 50);
  ScrollBarLayout v;
  ASSERT_TRUE(GetScrollBarLayout(page, BAR_VERT, &v));
  // The bar starts at x = 276, just past the client's right side, so its coordinates lie outside
  // the client rectangle though they use its origin.
  ExpectRect(v.bar, 276, 0, 292, 158);
  ExpectRect(v.upArrow, 276, 0, 292, 16);
  ExpectRect(v.downArrow, 276, 142, 292, 158);
  // The track between the arrows is 158 - 32 = 126 high and the thumb takes 16 of it, leaving 110
  // of travel. Position 50 of 100 gives 16 + 55 = 71.
  ExpectRect(v.thumb, 276, 71, 292, 87);  // 16 + 50 * (126 - 16) / 100
  ScrollBarLayout h;
  ASSERT_TRUE(GetScrollBarLayout(page, BAR_HORZ, &h));
  ExpectRect(h.bar, 0, 158, 276, 174);
  // Returns the old position, not the clamped new one.
  EXPECT_EQ(SetScrollPos(page, BAR_VERT, 500), 50);
  EXPECT_EQ(GetScrollPos(page, BAR_VERT), 100);  // clamped to the range
}

TEST_F(WindowTest, InvalidateValidateAndBeginPaint) {
  // Starting with nothing invalid matters here: otherwise the bounds below would include the area
  // left from creation.
  ValidateRect(page, nullptr);  // created windows start invalid
  EXPECT_FALSE(GetUpdateRect(page, nullptr));

  WinRect a{10, 10, 20, 20}, b{30, 5, 40, 15};
  InvalidateRect(page, &a, false);
  InvalidateRect(page, &b, false);
  WinRect bounds;
  ASSERT_TRUE(GetUpdateRect(page, &bounds));
  ExpectRect(bounds, 10, 5, 40, 20);
  WinRect left{0, 0, 25, 100};
  // Covers the first rectangle fully and stops at x = 25, short of the second one, so only the
  // second remains.
  ValidateRect(page, &left);
  ASSERT_TRUE(GetUpdateRect(page, &bounds));
  ExpectRect(bounds, 30, 5, 40, 15);
  PaintInfo info;
  BeginPaint(page, &info);
  EndPaint(page, &info);
  // BeginPaint hands over the bounds that were pending, and the window has no update area
  // afterwards.
  ExpectRect(info.paint, 30, 5, 40, 15);
  EXPECT_FALSE(info.mustErase);
  EXPECT_TRUE(Received(MSG_ERASE_BACKGROUND).empty());  // no erase was asked for
  EXPECT_FALSE(GetUpdateRect(page, nullptr));

  // With erasing: the erase message decides; 0 leaves the erasing to the painter.
  struct Case {
    int32_t answer;
    bool mustErase;
  } cases[] = {{-1, false}, {0, true}, {1, false}};
  for (const Case& c : cases) {
    gGot.clear();
    gEraseAnswer = c.answer;
    // Clipping leaves 0,100..276,158; joined with the small rectangle at 10,10 the bounds become
    // 0,10..276,158.
    WinRect big{-5, 100, 400, 300};  // clipped to the client area
    InvalidateRect(page, &big, true);
    // Asks for no erasing, but must not cancel the request made by the call before it: one erase
    // message is still expected.
    InvalidateRect(page, &a, false);
    SetWindowDc(page, 7);
    BeginPaint(page, &info);
    EXPECT_EQ(info.dc, 7);
    ExpectRect(info.paint, 0, 10, 276, 158);
    EXPECT_EQ(info.mustErase, c.mustErase) << c.answer;
    ASSERT_EQ(Received(MSG_ERASE_BACKGROUND).size(), 1u);
    // The erase message carries the window's device context in wParam, the same value that
    // BeginPaint returns in info.dc.
    EXPECT_EQ(Received(MSG_ERASE_BACKGROUND)[0].wParam, 7);
    EXPECT_FALSE(IsErasePending(page));
  }
}

TEST_F(WindowTest, ScrollingCarriesTheInvalidAreaAlong) {
  ValidateRect(page, nullptr);
  WinRect pending{10, 10, 20, 20};
  InvalidateRect(page, &pending, false);
  // The pending rectangle would move to y = -20..-10 and drops out of the client area. The bottom
  // 30 rows, 128..158, have no old contents and become invalid, with erasing requested although
  // the pending area asked for none.
  ScrollUpdateRegion(page, nullptr, 0, -30);  // contents move up by 30
  WinRect bounds;
  ASSERT_TRUE(GetUpdateRect(page, &bounds));
  ExpectRect(bounds, 0, 128, 276, 158);  // the pending area left; the strip uncovered
  EXPECT_TRUE(IsErasePending(page));
  WinRect strip{0, 128, 276, 158};
  ValidateRect(page, &strip);
  EXPECT_FALSE(GetUpdateRect(page, nullptr));

  InvalidateRect(page, &pending, false);
  // Moving right and down uncovers a strip 5 wide at the left and one 5 high at the top.
  // Validating both strips leaves just the pending rectangle, shifted from 10,10 to 15,15.
  ScrollUpdateRegion(page, nullptr, 5, 5);
  WinRect moved{15, 15, 25, 25}, top{0, 0, 276, 5}, left{0, 0, 5, 158};
  ValidateRect(page, &top);
  ValidateRect(page, &left);
  ASSERT_TRUE(GetUpdateRect(page, &bounds));
  ExpectRect(bounds, moved.left, moved.top, moved.right, moved.bottom);
}

// Ten thousand separate invalidations, as a layout of many boxes makes: the region
// stays a few pieces, still covering every one of them.
TEST(UpdateRegionTest, ManySmallPiecesBecomeTheirBounds) {
  // Squares of 2 x 2 at a spacing of 4 never touch, so they cannot be joined without covering
  // gaps. To stay within kMostRects the region has to cover more than was added, which is allowed;
  // losing a piece is not.
  UpdateRegion region;
  for (int i = 0; i < 10000; ++i) {
    const int16_t x = static_cast<int16_t>(4 * (i % 100)), y = static_cast<int16_t>(4 * (i / 100));
    region.Add({x, y, static_cast<int16_t>(x + 2), static_cast<int16_t>(y + 2)});
  }
  EXPECT_LE(region.Rects().size(), UpdateRegion::kMostRects);
  // A step of 37 samples different columns as well as rows, and the offset of 1 tests a pixel
  // inside the square.
  for (int i = 0; i < 10000; i += 37)
    EXPECT_TRUE(region.Contains(
        {static_cast<int16_t>(4 * (i % 100) + 1), static_cast<int16_t>(4 * (i / 100) + 1)}))
        << i;
  const WinRect b = region.Bounds();
  EXPECT_EQ(b.left, 0);
  EXPECT_EQ(b.top, 0);
  // The last square starts at 4 * 99 = 396 and is 2 wide, so the bounds end at 398.
  EXPECT_EQ(b.right, 398);
  EXPECT_EQ(b.bottom, 398);
  // A few pieces stay pieces.
  UpdateRegion few;
  few.Add({0, 0, 10, 10});
  few.Add({20, 0, 30, 10});
  EXPECT_EQ(few.Rects().size(), 2u);
  // The gap between two pieces must stay out while their number is small; merging too early would
  // cause needless painting.
  EXPECT_FALSE(few.Contains({15, 5}));
}

TEST_F(WindowTest, SizeChangeInvalidatesAllOrOnlyWhatWasGained) {
  WindowHandle redraw =
      CreateWindowIn("Redraw", nullptr, STYLE_CHILD | STYLE_VISIBLE, 0, 0, 100, 50, frame);
  ValidateRect(redraw, nullptr);
  ValidateRect(page, nullptr);
  gGot.clear();
  // This window's class has both redraw flags, so the new size makes all of it invalid, even
  // though the height shrank from 50 to 40.
  MoveWindow(redraw, 5, 5, 120, 40);
  // The page lacks those flags and grows by 20 in width, so only the gained columns 276..296 are
  // invalid. Its position stays the same, yet a move message is still expected below.
  MoveWindow(page, 10, 20, 320, 200);
  WinRect bounds;
  ASSERT_TRUE(GetUpdateRect(redraw, &bounds));
  ExpectRect(bounds, 0, 0, 120, 40);
  ASSERT_TRUE(GetUpdateRect(page, &bounds));
  ExpectRect(bounds, 276, 0, 296, 158);

  std::vector<Got> moves = Received(MSG_MOVE);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(LowWord(moves[0].lParam), 5);
  // The page's outer corner is at 10,20, but the message reports its client origin: 10 + 4 = 14
  // and 20 + 22 = 42. The other window has no edge, so there both corners agree.
  EXPECT_EQ(LowWord(moves[1].lParam), 14);  // client origin in the parent
  EXPECT_EQ(HighWord(moves[1].lParam), 42);
  std::vector<Got> sizes = Received(MSG_SIZE);
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_EQ(LowWord(sizes[1].lParam), 296);
}

TEST_F(WindowTest, FocusAndActivationTellBothWindows) {
  WindowHandle other =
      CreateWindowIn("Page", nullptr, STYLE_CHILD | STYLE_VISIBLE, 0, 0, 10, 10, frame);
  SetFocus(page);
  gGot.clear();
  EXPECT_EQ(SetFocus(other), page);
  // Counts the whole log, not one kind of message, so anything sent besides these two fails the
  // test. The loser is told first, and each message names the other window in wParam.
  ASSERT_EQ(gGot.size(), 2u);
  EXPECT_EQ(gGot[0].window, page);
  EXPECT_EQ(gGot[0].message, MSG_KILL_FOCUS);
  EXPECT_EQ(gGot[0].wParam, other);
  EXPECT_EQ(gGot[1].window, other);
  EXPECT_EQ(gGot[1].message, MSG_SET_FOCUS);
  EXPECT_EQ(gGot[1].wParam, page);

  ShowWindow(other, SHOW_HIDE);  // the focus leaves a hidden window for its parent
  EXPECT_EQ(GetFocus(), frame);

  gGot.clear();
  SetActiveWindow(frame);
  std::vector<Got> activate = Received(MSG_ACTIVATE);
  ASSERT_EQ(activate.size(), 1u);
  EXPECT_EQ(activate[0].wParam, 1);
  EXPECT_EQ(GetActiveWindow(), frame);
  // A child window is refused with 0.
  EXPECT_EQ(SetActiveWindow(page), 0);  // only top-level windows are active
}

}  // namespace
