// The frame on the offscreen platform: composing (z-order, non-client parts where
// the layout puts them, the outline and caret overlays), and Qt input reaching
// window procedures (caption drags, scroll-bar arrows, the system menu, keys).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "platform/app.h"
#include "platform/caret.h"
#include "platform/cursor.h"
#include "platform/frame.h"
#include "platform/gdi.h"
#include "platform/keyboard.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "platform/window_region.h"

namespace {

// Bits of Got::held: the modifier keys down as the procedure saw the message.
enum : uint8_t { HELD_SHIFT = 1, HELD_CONTROL = 2, HELD_ALT = 4 };

// One message as PageProc received it. `held` has to be sampled at delivery, because the key state
// may have changed again by the time a test reads the log.
struct Got {
  WindowHandle window;
  uint16_t message;
  uint16_t wParam;
  int32_t lParam;
  uint8_t held;
};

// One log for every window of the "Page" class. SetUp empties it, and tests that loop over cases
// clear it again so that counts cover a single case.
std::vector<Got>& Log() {
  static std::vector<Got> log;
  return log;
}

// Pixels are 0xAARRGGBB. Red and blue are the two fills PageProc paints, and white is what the
// tests expect where the bare frame shows.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// Masking with KEY_STATE_DOWN leaves the toggled bit out, so only keys physically held count.
uint8_t HeldModifiers() {
  auto down = [](uint8_t key) { return (GetKeyState(key) & KEY_STATE_DOWN) != 0; };
  return static_cast<uint8_t>((down(KEY_SHIFT) ? HELD_SHIFT : 0) |
                              (down(KEY_CONTROL) ? HELD_CONTROL : 0) |
                              (down(KEY_ALT) ? HELD_ALT : 0));
}

// Records each message, then lets DefWindowProc act on everything but MSG_PAINT. Caption drags,
// scroll-bar clicks and the system menu depend on that default handling, so a new case here should
// fall through to it unless it replaces it on purpose.
int32_t PageProc(WindowHandle window, uint16_t message, uint16_t wParam, int32_t lParam) {
  // Logged before any handling, so messages sent while this one is being handled come after it in
  // the log.
  Log().push_back({window, message, wParam, lParam, HeldModifiers()});
  // The word at offset 2 set to 1: a client press takes the capture and keeps it over the release
  // (as polygon entry does between clicks); the next press gives it back.
  if (GetWindowWord(window, 2) == 1 && message == MSG_LBUTTON_DOWN) {
    // A toggle on the capture: the first press takes it, the release leaves it alone, and the
    // second press gives it back.
    if (GetCapture() == window) {
      ReleaseCapture();
    } else {
      SetCapture(window);
    }
  }
  // Word 0 picks the fill: 1 is red, any other value blue. The brush is handed straight to the
  // fill and never selected into the context, so it can be deleted before EndPaint.
  if (message == MSG_PAINT) {
    PaintInfo info;
    DcHandle dc = BeginPaint(window, &info);
    GdiObject brush =
        CreateSolidBrush(GetWindowWord(window, 0) == 1 ? RgbColor(255, 0, 0) : RgbColor(0, 0, 255));
    WinRect c = GetClientRect(window);
    FillRectWith(dc, 0, 0, c.right, c.bottom, brush);
    DeleteObject(brush);
    EndPaint(window, &info);
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

// Gives a window each non-client part the tests aim at: caption, system-menu box, sizing border
// and both scroll bars. The hidden-window test takes STYLE_VISIBLE back out.
constexpr uint32_t kPageStyle = STYLE_CHILD | STYLE_VISIBLE | STYLE_CAPTION | STYLE_SYSMENU |
                                STYLE_SIZING_BORDER | STYLE_HSCROLL | STYLE_VSCROLL;

// Two overlapping siblings on the test frame. `back` covers x 40 to 340 and y 30 to 270, `front` x
// 200 to 500 and y 150 to 390, so they share x 200 to 340 and y 150 to 270. `front` is created
// later and lies on top. Many tests rely on these numbers.
class FrameFixture : public ::testing::Test {
 protected:
  // The order matters: the reset comes before the class is registered, and the class before any
  // window of it is created. A failed ASSERT here skips the test body, but GoogleTest still runs
  // TearDown.
  void SetUp() override {
    ResetWindowSystem();
    Log().clear();
    ASSERT_TRUE(RegisterWindowClass({"Page", PageProc, CLASS_OWN_DC | CLASS_DOUBLE_CLICKS, 2}));
    frame = StartTestFrame();
    ASSERT_NE(frame, 0);
    back = CreateWindowIn("Page", "Back", kPageStyle, 40, 30, 300, 240, frame);
    SetWindowWord(back, 0, 1);
    front = CreateWindowIn("Page", "Front", kPageStyle, 200, 150, 300, 240, frame);
    SetWindowWord(front, 0, 2);
    // `back` gets its word only after creation, so it is invalidated to make a paint read the new
    // value. `front` needs no such step, since any value but 1 paints blue.
    InvalidateRect(back, nullptr, true);
    RunUntilIdle();
  }
  void TearDown() override { StopTestFrame(); }

  // A point of a part of a window (its layout, window coordinates) in frame client
  // coordinates.
  WinPoint Centre(WindowHandle window, const WinRect& part) const {
    // Window coordinates count from the outer top-left corner, so adding the window's position in
    // its parent is enough. For `back` at (40, 30), a part {100, 4, 140, 20} gives (160, 42). The
    // result is in frame coordinates only for a direct child of the frame.
    WinRect r = GetWindowRectInParent(window);
    return {static_cast<int16_t>(r.left + (part.left + part.right) / 2),
            static_cast<int16_t>(r.top + (part.top + part.bottom) / 2)};
  }
  // A client point of a window in frame client coordinates.
  WinPoint FromClient(WindowHandle window, int x, int y) const {
    // Climbs one level only, so the window must be a direct child of the frame.
    return ClientToParent(window, {static_cast<int16_t>(x), static_cast<int16_t>(y)});
  }
  // Returns copies in order of arrival, which stay valid when the log is cleared or grows.
  std::vector<Got> Received(WindowHandle window, uint16_t message) const {
    std::vector<Got> out;
    for (const Got& g : Log()) {
      if (g.window == window && g.message == message) out.push_back(g);
    }
    return out;
  }

  WindowHandle frame = 0, back = 0, front = 0;
};

// A darker blue than kBlue, so a caption pixel cannot be mistaken for the front window's client
// area.
constexpr uint32_t kCaption = 0xFF000080;

using FrameTest = FrameFixture;
using FrameInputTest = FrameFixture;

TEST_F(FrameTest, GrabGivesTheFrameSizeAndWindowImagesTheirClientSize) {
  PixelBuffer f = GrabFrame();
  EXPECT_EQ(f.width, 1024);
  EXPECT_EQ(f.height, 768);
  PixelBuffer w = GrabWindowClient(back);
  // The client rectangle starts at (0, 0), so its right and bottom are also its width and height.
  WinRect c = GetClientRect(back);
  EXPECT_EQ(w.width, c.right);
  EXPECT_EQ(w.height, c.bottom);
  EXPECT_EQ(w.At(0, 0), kRed);
}

TEST_F(FrameTest, ChildrenComposeInZOrderWithTheirNonClientParts) {
  PixelBuffer f = GrabFrame();
  WindowLayout l = GetWindowLayout(back);
  // Caption colour to the right of the centred title, the client just below it.
  WinPoint cap = Centre(back, {static_cast<int16_t>(l.caption.right - 12), l.caption.top,
                               static_cast<int16_t>(l.caption.right - 4), l.caption.bottom});
  EXPECT_EQ(f.At(cap.x, cap.y), kCaption);
  // Client row 0 is the strictest choice: a client composed one row too low would show something
  // else here.
  WinPoint firstRow = FromClient(back, 10, 0);
  EXPECT_EQ(f.At(firstRow.x, firstRow.y), kRed);
  // The system-menu box and the sizing border are not caption-coloured.
  WinPoint box = Centre(back, l.sysMenuBox);
  EXPECT_NE(f.At(box.x, box.y), kCaption);
  WinRect outer = GetWindowRectInParent(back);
  EXPECT_EQ(f.At(outer.left, outer.top + 40), 0xFF000000u);  // the outer line
  EXPECT_EQ(f.At(outer.left - 1, outer.top + 40), kWhite);   // the frame behind
  // The scroll bars: arrows drawn where the layout has them, not client pixels.
  ScrollBarLayout bar;
  ASSERT_TRUE(GetScrollBarLayout(back, BAR_VERT, &bar));
  // One pixel in from the arrow box's corner. The point is given in client coordinates, although
  // the scroll bar lies outside the client area.
  WinPoint arrow = FromClient(back, bar.upArrow.left + 1, bar.upArrow.top + 1);
  EXPECT_NE(f.At(arrow.x, arrow.y), kRed);
  // Where the front window overlaps the back one, the front one shows.
  WinPoint overlap = FromClient(front, 20, 20);
  // Checks the premise of the next steps: if the fixture's windows no longer overlapped here, the
  // colours below would prove nothing about z-order.
  ASSERT_TRUE(RectContains(GetWindowRectInParent(back), overlap));
  EXPECT_EQ(f.At(overlap.x, overlap.y), kBlue);
  // Bringing the back window to the top turns that around.
  BringWindowToTop(back);
  EXPECT_EQ(GrabFrame().At(overlap.x, overlap.y), kRed);
  // Hidden windows are not shown.
  ShowWindow(back, SHOW_HIDE);
  ShowWindow(front, SHOW_HIDE);
  EXPECT_EQ(GrabFrame().At(overlap.x, overlap.y), kWhite);
}

TEST_F(FrameTest, HiddenWindowsHoldNoPixelsUntilTheyAreDrawnOrShown) {
  const uint32_t hiddenStyle = kPageStyle & ~STYLE_VISIBLE;
  WindowHandle painted = CreateWindowIn("Page", "Painted", hiddenStyle, 60, 60, 300, 240, frame);
  WindowHandle drawn = CreateWindowIn("Page", "Drawn", hiddenStyle, 400, 60, 300, 240, frame);
  ASSERT_TRUE(painted && drawn);
  SetWindowWord(painted, 0, 1);
  // Lets any pending paint run, so the zero sizes below show that a hidden window is not painted
  // even when the queue is idle.
  RunUntilIdle();
  EXPECT_EQ(WindowImageBytes(painted), 0);
  EXPECT_EQ(WindowImageBytes(drawn), 0);
  // Sizing the window and setting up its context draw nothing yet.
  MoveWindow(drawn, 400, 60, 320, 260);
  const DcHandle dc = WindowDc(drawn);
  // An origin of (-10, -10) puts logical (0, 0) at client pixel (10, 10). The excluded square 5 to
  // 10 thus covers client pixels 15 to 20, and the fill of 0 to 10 below covers 10 to 20 apart
  // from that square.
  SetWindowOrg(dc, -10, -10);
  ExcludeClipRect(dc, 5, 5, 10, 10);
  GdiObject green = CreateSolidBrush(RgbColor(0, 255, 0));
  GdiObject old = SelectObject(dc, green);
  EXPECT_EQ(WindowImageBytes(drawn), 0);
  // Drawing while hidden is kept and shows when the window is shown.
  FillRectWith(dc, 0, 0, 10, 10, green);
  SelectObject(dc, old);
  DeleteObject(green);
  const WinRect c = GetClientRect(drawn);
  // The first drawing allocates the whole client area at 4 bytes a pixel, not just the part it
  // touches.
  EXPECT_EQ(WindowImageBytes(drawn), int64_t{c.right} * c.bottom * 4);
  // Drops the pending update. Otherwise showing the window would run PageProc, which would fill
  // the client area blue over the green square.
  ValidateRect(drawn, nullptr);
  ShowWindow(drawn, SHOW_NORMAL);
  RunUntilIdle();
  const PixelBuffer shown = GrabFrame();
  // (12, 12) lies in the filled square, (18, 18) in the excluded part, (8, 8) before the shifted
  // origin, and the last point in the far corner that nothing drew on.
  for (auto [x, y, colour] : {std::tuple{12, 12, 0xFF00FF00u},
                              {18, 18, kWhite},
                              {8, 8, kWhite},
                              {c.right - 1, c.bottom - 1, kWhite}}) {
    WinPoint at = FromClient(drawn, x, y);
    EXPECT_EQ(shown.At(at.x, at.y), colour) << x << "," << y;
  }
  // Shown for the first time, a window is painted in full.
  ShowWindow(painted, SHOW_NORMAL);
  RunUntilIdle();
  const WinRect pc = GetClientRect(painted);
  // The far corner shows that the paint reached the whole client area. The point lies over
  // `front`, but this window was created later and is above it.
  WinPoint inside = FromClient(painted, pc.right - 1, pc.bottom - 1);
  EXPECT_EQ(GrabFrame().At(inside.x, inside.y), kRed);
}

TEST_F(FrameTest, TitleBytesAreDrawnThroughWindows1252) {
  // The same caption with and without the active marks differs only by them.
  WinPoint cap = Centre(back, GetWindowLayout(back).caption);
  // Counts the white title pixels in a box 160 wide and 12 high around the caption's centre.
  auto captionInk = [&]() {
    PixelBuffer f = GrabFrame();
    int ink = 0;
    for (int x = cap.x - 80; x < cap.x + 80; ++x)
      for (int y = cap.y - 6; y < cap.y + 6; ++y)
        ink += f.At(x, y) == kWhite;
    return ink;
  };
  int plain = captionInk();
  // Makes sure the box really holds title text; with no ink at all the comparison below would mean
  // little.
  EXPECT_GT(plain, 10);
  // The literal is split because a hex escape takes in every hex digit that follows: in "\xABBack"
  // the letters B, a and c would become part of the escape.
  SetWindowTitle(back,
                 "\xAB"
                 "Back\xBB");
  EXPECT_GT(captionInk(), plain + 6);  // « and » have ink of their own
}

TEST_F(FrameTest, DraggingTheCaptionMovesTheWindowAndItsPixels) {
  WinRect before = GetWindowRectInParent(back);
  WinPoint grip = Centre(back, GetWindowLayout(back).caption);
  WinPoint oldClient = FromClient(back, 5, 5);
  // The moves add up to (-20, +200) from the grip, and the release repeats the last position, so
  // `back` goes from (40, 30) to (20, 230).
  TestMouse(MOUSE_PRESS, grip.x, grip.y);
  TestMouse(MOUSE_MOVE, grip.x - 10, grip.y + 100);
  TestMouse(MOUSE_MOVE, grip.x - 20, grip.y + 200);
  TestMouse(MOUSE_RELEASE, grip.x - 20, grip.y + 200);
  RunUntilIdle();
  WinRect after = GetWindowRectInParent(back);
  EXPECT_EQ(after.left, before.left - 20);
  EXPECT_EQ(after.top, before.top + 200);
  PixelBuffer f = GrabFrame();
  // Asked for again after the move, since FromClient depends on where the window is now. Both
  // points lie left of `front`, so it cannot hide either.
  WinPoint newClient = FromClient(back, 5, 5);
  EXPECT_EQ(f.At(newClient.x, newClient.y), kRed);
  EXPECT_EQ(f.At(oldClient.x, oldClient.y), kWhite);  // uncovered: the frame
  EXPECT_FALSE(Received(back, MSG_MOVE).empty());
}

TEST_F(FrameTest, TheMoveLoopShowsAnInvertedOutlineWhileDragging) {
  // Static so that the lambda below can use them without a capture.
  static PixelBuffer during;
  static WinPoint release;
  WinRect before = GetWindowRectInParent(back);
  WinPoint grip = Centre(back, GetWindowLayout(back).caption);
  // The shift takes the outline to x 540 and y 330, past the right edge of `front` at 500, so all
  // of it falls on the bare frame.
  release = {static_cast<int16_t>(grip.x + 500), static_cast<int16_t>(grip.y + 300)};
  TestMouse(MOUSE_PRESS, grip.x, grip.y);
  TestMouse(MOUSE_MOVE, release.x, release.y);
  // The drag loop runs inside RunUntilIdle, so the outline can be grabbed only from a callback
  // made while that loop waits for input. The callback must be set first, and it has to send the
  // release that ends the loop.
  WhenQueueWaits([] {
    during = GrabFrame();
    TestMouse(MOUSE_RELEASE, release.x, release.y);
  });
  RunUntilIdle();
  // Confirms that the callback ran and took a whole frame before its pixels are read.
  ASSERT_EQ(during.width, 1024);
  // The outline's corner lies on the white frame: inverted to black; inside it
  // the frame stays white; the window itself has not moved yet.
  int left = before.left + 500, top = before.top + 300;
  // Black at both the corner and one pixel further in means the outline is at least two pixels
  // thick; ten pixels in, it has ended.
  EXPECT_EQ(during.At(left, top), 0xFF000000u);
  EXPECT_EQ(during.At(left + 1, top + 1), 0xFF000000u);
  EXPECT_EQ(during.At(left + 10, top + 10), kWhite);
  // A client point of the window at its old place, read during the drag and again after it: red
  // first, then white once the window has gone.
  EXPECT_EQ(during.At(before.left + 10, before.top + 60), kRed);
  PixelBuffer after = GrabFrame();
  EXPECT_EQ(after.At(left, top), 0xFF000000u);  // now the window's own border
  EXPECT_EQ(GetWindowRectInParent(back).left, left);
  WinPoint moved = FromClient(back, 10, 10);
  EXPECT_EQ(after.At(moved.x, moved.y), kRed);
  EXPECT_EQ(after.At(before.left + 10, before.top + 60), kWhite);
}

TEST_F(FrameTest, CaretInvertsThePresentedPixelsButNotTheImage) {
  // Kept to compare with the image while the caret shows. The caret is laid over the composed
  // frame and must leave the window's own pixels alone.
  PixelBuffer image = GrabWindowClient(back);
  ASSERT_TRUE(CreateCaret(back, 2, 12));
  SetCaretPos(back, 10, 10);
  WinPoint at = FromClient(back, 10, 10);
  EXPECT_EQ(GrabFrame().At(at.x, at.y), kRed);  // created hidden
  ShowCaret(back);
  // At (10, 10) and 2 by 12 in size, the caret covers columns 10 and 11 and rows 10 to 21.
  // Inverting red FF0000 gives 00FFFF with alpha kept; the first column past it stays red.
  PixelBuffer f = GrabFrame();
  EXPECT_EQ(f.At(at.x, at.y), 0xFF00FFFFu);
  EXPECT_EQ(f.At(at.x + 1, at.y + 11), 0xFF00FFFFu);
  EXPECT_EQ(f.At(at.x + 2, at.y), kRed);
  EXPECT_EQ(GrabWindowClient(back).pixels, image.pixels);
  // Hiding nests.
  HideCaret(back);
  HideCaret(back);
  ShowCaret(back);
  EXPECT_EQ(GrabFrame().At(at.x, at.y), kRed);
  // A caret under the front window stays covered.
  WinPoint overlap = FromClient(front, 20, 20);
  // Goes through screen coordinates to express the same point in the client area of `back`.
  WinPoint inBack = ScreenToClient(back, ClientToScreen(frame, overlap));
  SetCaretPos(back, inBack.x, inBack.y);
  ShowCaret(back);
  // `shown` is the caret's own state and does not depend on being covered, so it is true even
  // though the next check sees only the front window.
  EXPECT_TRUE(GetCaretInfo(back).shown);
  EXPECT_EQ(GrabFrame().At(overlap.x, overlap.y), kBlue);
  // The caret goes with the window that owns it.
  DestroyWindow(back);
  EXPECT_FALSE(GetCaretInfo(back).exists);
}

// The frame keeps what it showed and composes only what changed since: after each
// change, what it shows must be what composing all of it afresh gives.
TEST_F(FrameTest, WhatChangedIsShownAsAWholeNewCompositionWouldShowIt) {
  // A red child inside the blue `front`, so that a change two levels below the frame is covered
  // too.
  WindowHandle inner = CreateWindowIn("Page", "Inner", STYLE_CHILD | STYLE_VISIBLE | STYLE_BORDER,
                                      10, 10, 80, 60, front);
  SetWindowWord(inner, 0, 1);
  InvalidateRect(inner, nullptr, true);
  // Both windows have the same style and so the same borders, which makes this 200 - 40 + 30 = 190
  // and 150 - 30 + 30 = 150 in the client area of `back`.
  RunUntilIdle();
  // A point of the back window's client area that the front one covers.
  const WinPoint under = ScreenToClient(back, ClientToScreen(front, {30, 30}));
  // The changes are plain function pointers, so lambdas passed here cannot capture and get the
  // handles and the point as arguments. Steps build on one another without a reset: the later
  // caret steps need the caret created earlier.
  struct Step {
    const char* name;
    void (*change)(WindowHandle frame, WindowHandle back, WindowHandle front, WindowHandle inner,
                   WinPoint under);
  };
  const Step steps[] = {
      {"an ellipse in not-xor, partly under the front window",
       [](WindowHandle, WindowHandle back, WindowHandle, WindowHandle, WinPoint under) {
         DcHandle dc = WindowDc(back);
         SetRop2(dc, ROP2_NOTXORPEN);
         // Runs from (150, 100) to (230, 190), while the client area of `front` starts at (160,
         // 120) in these coordinates, so part of the ellipse is covered and part is seen.
         DrawEllipse(dc, 150, 100, static_cast<int16_t>(under.x + 40),
                     static_cast<int16_t>(under.y + 40));
         // The class has its own context, which keeps its settings between calls, so the mode must
         // be put back for later drawing in this window.
         SetRop2(dc, ROP2_COPYPEN);
       }},
      {"text in the front window",
       [](WindowHandle, WindowHandle, WindowHandle front, WindowHandle, WinPoint) {
         TextOut(WindowDc(front), 100, 120, "Changed", 7);
       }},
      {"a fill in the window inside the front one",
       [](WindowHandle, WindowHandle, WindowHandle, WindowHandle inner, WinPoint) {
         FillRectWith(WindowDc(inner), 5, 5, 30, 20, GetStockObject(STOCK_BLACK_BRUSH));
       }},
      {"a line in the frame's own image, behind every window",
       [](WindowHandle frame, WindowHandle, WindowHandle, WindowHandle, WinPoint) {
         // Crosses the frame diagonally. It may show only where no window covers it.
         DcHandle dc = WindowDc(frame);
         MoveTo(dc, 0, 20);
         LineTo(dc, 1000, 700);
       }},
      {"pixels scrolled", [](WindowHandle, WindowHandle, WindowHandle front, WindowHandle,
                             WinPoint) { ScrollDcPixels(WindowDc(front), 0, 0, 200, 200, 7, 5); }},
      {"a caret shown under the front window and beside it",
       [](WindowHandle, WindowHandle back, WindowHandle, WindowHandle, WinPoint under) {
         CreateCaret(back, 30, 14);
         // Starts at x 140 and is 30 wide, so it straddles the left edge of `front`, whose client
         // area starts at 160.
         SetCaretPos(back, static_cast<int16_t>(under.x - 50), under.y);
         ShowCaret(back);
       }},
      {"the caret moved", [](WindowHandle, WindowHandle back, WindowHandle, WindowHandle,
                             WinPoint) { SetCaretPos(back, 12, 40); }},
      {"the caret hidden", [](WindowHandle, WindowHandle back, WindowHandle, WindowHandle,
                              WinPoint) { HideCaret(back); }},
      {"a scroll bar's thumb moved",
       [](WindowHandle, WindowHandle, WindowHandle front, WindowHandle, WinPoint) {
         // The range is set first so that position 7 is taken on the scale 0 to 10.
         SetScrollRange(front, BAR_VERT, 0, 10);
         SetScrollPos(front, BAR_VERT, 7);
       }},
      {"a title changed", [](WindowHandle, WindowHandle back, WindowHandle, WindowHandle,
                             WinPoint) { SetWindowTitle(back, "A longer title than before"); }},
      {"a part repainted",
       [](WindowHandle, WindowHandle, WindowHandle front, WindowHandle, WinPoint) {
         // Word 0 now selects red, but only a patch of 50 by 30 pixels is invalid, so the rest of
         // `front` stays blue.
         SetWindowWord(front, 0, 1);
         WinRect part{40, 40, 90, 70};
         InvalidateRect(front, &part, true);
       }},
      {"the back window brought to the top",
       [](WindowHandle, WindowHandle back, WindowHandle, WindowHandle, WinPoint) {
         // Kept for last, because earlier steps count on `front` covering `back`.
         BringWindowToTop(back);
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const PixelBuffer before = GrabFrame();
    step.change(frame, back, front, inner, under);
    RunUntilIdle();
    // Has to be taken before PresentFrame, which composes everything again and would hide an area
    // the partial update had left out.
    const PixelBuffer shown = GrabFrame();
    PresentFrame();
    const PixelBuffer fresh = GrabFrame();
    ASSERT_EQ(shown.width, fresh.width);
    // A step that changed nothing would pass the comparison below without testing anything.
    EXPECT_NE(before.pixels, fresh.pixels);  // the step changed what is seen
    // Finds the first difference instead of comparing the vectors in an EXPECT_EQ, so a failure
    // names one pixel. With a width of 1024, index 2058 is reported as (10, 2).
    auto differ = std::mismatch(shown.pixels.begin(), shown.pixels.end(), fresh.pixels.begin());
    if (differ.first != shown.pixels.end()) {
      const long at = differ.first - shown.pixels.begin();
      ADD_FAILURE() << "first differing pixel at (" << at % shown.width << ", " << at / shown.width
                    << ")";
    }
  }
}

TEST(CursorTest, NamedCursorsLoadOnceAndOwnImagesHaveInkAroundTheirHotSpot) {
  const char* names[] = {"arrow",           "ibeam",           "wait",        "cross",
                         "xhair_cur",       "text_cur",        "group_cur",   "connector_cur",
                         "box_cur",         "rounded_box_cur", "elipse_cur",  "polygon_cur",
                         "reg_polygon_cur", "wedge_cur",       "picture_cur", "label_cur",
                         "palette_cur",     "fingers_cur",     "drag_cur",    "formgrp_cur"};
  std::vector<CursorHandle> seen;
  for (const char* name : names) {
    CursorHandle c = LoadNamedCursor(name);
    ASSERT_NE(c, 0) << name;
    // Loading the same name again must give the same handle, and the next line makes sure that no
    // earlier name already had it.
    EXPECT_EQ(LoadNamedCursor(name), c);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), c), 0) << name;
    seen.push_back(c);
    // Names without "_cur" are checked for their handles only; the image checks below are for the
    // program's own cursors.
    if (std::string(name).find("_cur") == std::string::npos) continue;
    uint8_t cells[32 * 32];
    // Starts out of range, so a hot spot that was not filled in fails the check below.
    int hx = -1, hy = -1;
    ASSERT_TRUE(OwnCursorImage(name, cells, &hx, &hy));
    ASSERT_TRUE(hx >= 0 && hx < 32 && hy >= 0 && hy < 32) << name;
    int ink = 0, nearHot = 0;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        ink += cells[y * 32 + x] == 1;
        // Counts non-zero cells in the 5 by 5 square around the hot spot, cut off at the image's
        // edges. The ink count takes in only cells equal to 1.
        nearHot += cells[y * 32 + x] != 0 && std::abs(x - hx) <= 2 && std::abs(y - hy) <= 2;
      }
    }
    EXPECT_GT(ink, 15) << name;
    EXPECT_GT(nearHot, 0) << name;
  }
  EXPECT_EQ(LoadNamedCursor("no_such_cur"), 0);
  // SetCurrentCursor returns the cursor it replaces, which the next line uses to check the first
  // call. Index 5 is "text_cur".
  CursorHandle first = SetCurrentCursor(seen[0]);
  EXPECT_EQ(SetCurrentCursor(seen[5]), seen[0]);
  EXPECT_STREQ(CursorName(GetCurrentCursor()), "text_cur");
  // Puts back the cursor from before the test, or leaves the arrow if there was none.
  SetCurrentCursor(first ? first : seen[0]);
}

TEST_F(FrameInputTest, ScrollArrowClicksArriveAsLineScrolls) {
  ScrollBarLayout v, h;
  ASSERT_TRUE(GetScrollBarLayout(front, BAR_VERT, &v));
  ASSERT_TRUE(GetScrollBarLayout(front, BAR_HORZ, &h));
  // The layout uses the same names for both bars: on the horizontal one `upArrow` is the left
  // arrow, and its click arrives as SCROLL_LINE_UP.
  struct Case {
    WinRect arrow;
    uint16_t message, code;
  } cases[] = {{v.upArrow, MSG_VSCROLL, SCROLL_LINE_UP},
               {v.downArrow, MSG_VSCROLL, SCROLL_LINE_DOWN},
               {h.upArrow, MSG_HSCROLL, SCROLL_LINE_UP},
               {h.downArrow, MSG_HSCROLL, SCROLL_LINE_DOWN}};
  for (const Case& c : cases) {
    Log().clear();
    WinPoint p =
        FromClient(front, (c.arrow.left + c.arrow.right) / 2, (c.arrow.top + c.arrow.bottom) / 2);
    TestClick(p.x, p.y);
    RunUntilIdle();
    std::vector<Got> got = Received(front, c.message);
    // At least two, not exactly two: the line scroll comes first and SCROLL_END last, and further
    // line scrolls between them are accepted.
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got.front().wParam, c.code);
    EXPECT_EQ(got.back().wParam, SCROLL_END);
  }
}

TEST_F(FrameInputTest, SystemMenuCloseReachesTheProcedureAsTheCloseCommand) {
  WinPoint box = Centre(front, GetWindowLayout(front).sysMenuBox);
  TestClick(box.x, box.y);
  RunUntilIdle();
  ASSERT_TRUE(IsSystemMenuOpen());
  EXPECT_TRUE(Received(front, MSG_SYS_COMMAND).empty());  // nothing before the choice
  ASSERT_TRUE(ChooseSystemMenuItem("Close"));
  RunUntilIdle();
  EXPECT_FALSE(IsSystemMenuOpen());
  std::vector<Got> got = Received(front, MSG_SYS_COMMAND);
  ASSERT_EQ(got.size(), 1u);
  // In a system command the low four bits of wParam are reserved for the system's own use, so they
  // are masked off before comparing.
  EXPECT_EQ(got[0].wParam & 0xFFF0, SYSCMD_CLOSE);
  EXPECT_FALSE(IsWindow(front));  // default handling closed it
}

TEST_F(FrameInputTest, SecondPressOnTheBoxIsANonClientDoubleClick) {
  WinPoint box = Centre(front, GetWindowLayout(front).sysMenuBox);
  TestClick(box.x, box.y);
  RunUntilIdle();
  ASSERT_TRUE(IsSystemMenuOpen());
  // The open menu takes this press, which still has to reach the window as a double click on its
  // box as well as close the menu.
  TestClick(box.x, box.y);  // lands on the open popup's window first
  RunUntilIdle();
  EXPECT_FALSE(IsSystemMenuOpen());
  std::vector<Got> got = Received(front, MSG_NC_LBUTTON_DOUBLE);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].wParam, HIT_SYSMENU);
}

TEST_F(FrameInputTest, QtKeysBecomeVirtualKeysByPosition) {
  SetFocus(front);
  // A `scan` of 0 means the scan code is not checked. Where a row has a native code, the expected
  // scan code is 8 less: 59 gives 51, which is 0x33, and 38 gives 30, which is 0x1E.
  struct Case {
    int qtKey;
    uint32_t mods, native;
    const char* text;
    uint8_t key;
    uint8_t scan;
  } cases[] = {
      {'<', HOST_SHIFT, 59, "<", KEY_COMMA, 0x33},  // Qt reports the shifted symbol
      {'<', HOST_SHIFT, 0, "<", KEY_COMMA, 0x33},   // no native code: US positions
      {'>', HOST_SHIFT, 60, ">", KEY_PERIOD, 0x34},
      {',', 0, 59, ",", KEY_COMMA, 0x33},
      {'!', HOST_SHIFT, 10, "!", '1', 0x02},
      {'A', 0, 38, "a", 'A', 0x1E},
      {HOST_KEY_TAB, 0, 23, "\t", KEY_TAB, 0x0F},
      {HOST_KEY_LEFT, 0, 0, "", KEY_LEFT, 0},
      {HOST_KEY_ESCAPE, 0, 9, "\x1b", KEY_ESCAPE, 0x01},
  };
  for (const Case& c : cases) {
    Log().clear();
    TestHostKey(c.qtKey, c.mods, c.native, c.text, true);
    TestHostKey(c.qtKey, c.mods, c.native, c.text, false);
    RunUntilIdle();
    std::vector<Got> down = Received(front, MSG_KEY_DOWN);
    // Exactly one, so the press is neither lost nor doubled. A shifted symbol such as '<' must
    // arrive as the key it sits on, KEY_COMMA.
    ASSERT_EQ(down.size(), 1u) << c.qtKey;
    EXPECT_EQ(down[0].wParam, c.key) << c.qtKey;
    if (c.scan) {
      // The scan code sits in bits 16 to 23 of lParam.
      EXPECT_EQ((down[0].lParam >> 16) & 0xFF, c.scan) << c.qtKey;
    }
    EXPECT_EQ(Received(front, MSG_KEY_UP).size(), 1u) << c.qtKey;
  }
}

TEST_F(FrameInputTest, TypedTextArrivesAsWindows1252AndCapsLockToggles) {
  SetFocus(front);
  // The text is UTF-8: the two bytes C3 A9 are U+00E9, which must arrive as the single byte 0xE9.
  TestHostKey(0xC9, 0, 0, "\xC3\xA9", true);  // Qt's key number of é; no US position
  RunUntilIdle();
  std::vector<Got> chars = Received(front, MSG_CHAR);
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_EQ(chars[0].wParam, 0xE9);
  EXPECT_FALSE(GetKeyState(KEY_CAPS_LOCK) & KEY_STATE_TOGGLED);
  // A press and its release together toggle Caps Lock once; the check before them shows that it
  // started off.
  TestHostKey(HOST_KEY_CAPS_LOCK, 0, 66, "", true);
  TestHostKey(HOST_KEY_CAPS_LOCK, 0, 66, "", false);
  RunUntilIdle();
  EXPECT_TRUE(GetKeyState(KEY_CAPS_LOCK) & KEY_STATE_TOGGLED);
}

// A character Windows-1252 has no byte for (U+0101) is refused with a beep; one
// beside it in the same text still arrives.
TEST_F(FrameInputTest, ACharacterWithoutAWindows1252ByteIsRefusedWithABeep) {
  SetFocus(front);
  // Only differences from this starting count are tested, so earlier beeps do not matter.
  const int beeps = BeepCount();
  TestHostKey(0x100, 0, 0, "\xC4\x81", true);
  TestHostKey(0x100, 0, 0, "\xC4\x81", false);
  RunUntilIdle();
  EXPECT_TRUE(Received(front, MSG_CHAR).empty());
  // One beep for the press and none for the release, although both carry the same text.
  EXPECT_EQ(BeepCount() - beeps, 1);
  // An é followed by the refused character: one MSG_CHAR arrives, and the second beep brings the
  // total to 2.
  TestHostKey(0xC9, 0, 0, "\xC3\xA9\xC4\x81", true);
  RunUntilIdle();
  std::vector<Got> chars = Received(front, MSG_CHAR);
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_EQ(chars[0].wParam, 0xE9);
  EXPECT_EQ(BeepCount() - beeps, 2);
}

TEST_F(FrameInputTest, CaptureHoldsTheHostMouseSoMovesOutsideTheFrameArrive) {
  // Turns on the capture toggle in PageProc, so the click below leaves `front` holding the capture
  // after its release.
  SetWindowWord(front, 2, 1);
  WinPoint p = FromClient(front, 20, 20);
  TestClick(p.x, p.y);
  RunUntilIdle();
  ASSERT_EQ(GetCapture(), front);
  EXPECT_TRUE(IsMouseGrabbed());
  // No button held and beyond the frame's right edge: only the grab brings it.
  Log().clear();
  // The frame is 1024 pixels wide, so x 1100 lies outside it.
  TestMouse(MOUSE_MOVE, 1100, 300);
  RunUntilIdle();
  std::vector<Got> moves = Received(front, MSG_MOUSE_MOVE);
  ASSERT_EQ(moves.size(), 1u);
  // The position goes through the same conversions a real one would, and is expected with x in the
  // low word and y in the high word.
  WinPoint expected = ScreenToClient(front, ClientToScreen(frame, {1100, 300}));
  EXPECT_EQ(LowWord(moves[0].lParam), expected.x);
  EXPECT_EQ(HighWord(moves[0].lParam), expected.y);
  // The next press, outside as well, reaches the window, which releases the capture.
  TestClick(1100, 300);
  RunUntilIdle();
  // The log was cleared after the first click, so this counts only the press outside the frame.
  EXPECT_EQ(Received(front, MSG_LBUTTON_DOWN).size(), 1u);
  EXPECT_EQ(GetCapture(), 0);
  EXPECT_FALSE(IsMouseGrabbed());
}

TEST_F(FrameInputTest, ModifiersOfMouseEventsReachTheKeyStateWithoutKeyEvents) {
  // Alt has no MOUSE_KEY_ bit, so in the second row it shows up in `held` but not in `keys`.
  struct Case {
    uint32_t host;
    uint8_t held;
    uint16_t keys;  // MOUSE_KEY_ bits besides the button
  } cases[] = {
      {HOST_SHIFT, HELD_SHIFT, MOUSE_KEY_SHIFT},
      {HOST_CONTROL | HOST_ALT, HELD_CONTROL | HELD_ALT, MOUSE_KEY_CONTROL},
      {0, 0, 0},
  };
  int x = 20;
  for (const Case& c : cases) {
    Log().clear();
    // The presses fall at x 40, 60 and 80.
    WinPoint p = FromClient(front, x += 20, 20);  // apart, so no double clicks
    TestMouse(MOUSE_PRESS, p.x, p.y, c.host);
    // With no modifiers passed, the release itself must clear them from the key state, as the `up`
    // check below confirms.
    TestMouse(MOUSE_RELEASE, p.x, p.y);  // let go of the keys and the button together
    RunUntilIdle();
    std::vector<Got> down = Received(front, MSG_LBUTTON_DOWN);
    ASSERT_EQ(down.size(), 1u) << c.host;
    EXPECT_EQ(down[0].held, c.held) << c.host;
    EXPECT_EQ(down[0].wParam, MOUSE_KEY_LBUTTON | c.keys) << c.host;
    std::vector<Got> up = Received(front, MSG_LBUTTON_UP);
    ASSERT_EQ(up.size(), 1u) << c.host;
    EXPECT_EQ(up[0].held, 0) << c.host;
  }
}

TEST_F(FrameInputTest, OffscreenDoubleClicksKeepTheFixedDistance) {
  // The offset applies to both axes: 4 pixels away still makes a double click, 5 makes two single
  // ones.
  struct Case {
    int offset;
    bool twice;
  } cases[] = {{4, true}, {5, false}};
  int y = 20;
  for (const Case& c : cases) {
    Log().clear();
    // The cases use rows 60 and 100, too far apart for one case's first click to pair with the
    // click before it.
    WinPoint p = FromClient(front, 20, y += 40);
    TestClick(p.x, p.y);
    TestClick(p.x + c.offset, p.y + c.offset);
    RunUntilIdle();
    EXPECT_EQ(Received(front, MSG_LBUTTON_DOUBLE).size(), c.twice ? 1u : 0u) << c.offset;
  }
}

// The pointer's start when the loop first waits, in frame client coordinates.
WinPoint gLoopStart;
// The pointer's total travel inside the loop. At file scope, the captureless lambda below can use
// it.
constexpr int kDx = 30, kDy = 40;

TEST_F(FrameInputTest, SystemMenuMoveAndSizeFollowThePointerUntilTheNextClick) {
  // Expected changes to the window's rectangle: Move shifts it by (30, 40) and keeps its size,
  // Size keeps the top-left corner and grows it by the same amounts.
  struct Case {
    const char* item;
    uint16_t command;
    int dLeft, dTop, dWidth, dHeight;
  } cases[] = {
      {"Move", SYSCMD_MOVE, kDx, kDy, 0, 0},
      {"Size", SYSCMD_SIZE, 0, 0, kDx, kDy},
  };
  for (const Case& c : cases) {
    Log().clear();
    // Read anew for each case, since Move has already shifted the window when Size starts.
    WinRect before = GetWindowRectInParent(front);
    WinPoint box = Centre(front, GetWindowLayout(front).sysMenuBox);
    TestClick(box.x, box.y);
    RunUntilIdle();
    ASSERT_TRUE(IsSystemMenuOpen()) << c.item;
    ASSERT_TRUE(ChooseSystemMenuItem(c.item)) << c.item;
    // The loop started by the menu choice runs inside RunUntilIdle, so its input comes from a
    // callback made once it waits. No button is held: plain moves steer the window, and the click
    // at the end finishes the loop.
    WhenQueueWaits([] {
      // Uses FrameWindow() because the lambda cannot reach the fixture's `frame`. The start has to
      // be read here, as choosing the item decides where the pointer is.
      gLoopStart = ScreenToClient(FrameWindow(), GetCursorPos());
      TestMouse(MOUSE_MOVE, gLoopStart.x + kDx / 2, gLoopStart.y + kDy / 2);
      TestMouse(MOUSE_MOVE, gLoopStart.x + kDx, gLoopStart.y + kDy);
      TestClick(gLoopStart.x + kDx, gLoopStart.y + kDy);
    });
    RunUntilIdle();
    std::vector<Got> got = Received(front, MSG_SYS_COMMAND);
    ASSERT_EQ(got.size(), 1u) << c.item;
    EXPECT_EQ(got[0].wParam & 0xFFF0, c.command) << c.item;
    // The loop started where the menu was chosen, not at the box.
    EXPECT_GT(gLoopStart.y, box.y) << c.item;
    WinRect after = GetWindowRectInParent(front);
    EXPECT_EQ(after.left - before.left, c.dLeft) << c.item;
    EXPECT_EQ(after.top - before.top, c.dTop) << c.item;
    EXPECT_EQ((after.right - after.left) - (before.right - before.left), c.dWidth) << c.item;
    EXPECT_EQ((after.bottom - after.top) - (before.bottom - before.top), c.dHeight) << c.item;
    EXPECT_TRUE(Received(front, MSG_LBUTTON_DOWN).empty()) << c.item;  // the loop's click
  }
}

}  // namespace

namespace {

// The frame's own erase whitens what was invalid, in the client area's pixels,
// whatever origin the window's context has been given (page ports move theirs).
TEST(FrameEraseTest, EraseFillsTheInvalidAreaInClientPixelsWhateverTheOrigin) {
  ResetWindowSystem();
  // DefWindowProc serves directly as the procedure, so whatever is whitened comes from default
  // handling alone.
  ASSERT_TRUE(RegisterWindowClass({"Plain", DefWindowProc, CLASS_OWN_DC, 0}));
  WindowHandle frame = StartTestFrame();
  ASSERT_NE(frame, 0);
  WindowHandle w = CreateWindowIn("Plain", "", STYLE_CHILD | STYLE_VISIBLE, 10, 10, 100, 80, frame);
  RunUntilIdle();
  DcHandle dc = WindowDc(w);
  // Drawn before the origin moves, so it covers the whole window, which has no border or caption.
  // Any white found later must come from the erase.
  FillRectWith(dc, 0, 0, 100, 80, GetStockObject(STOCK_BLACK_BRUSH));
  // With this origin, logical (20, 20) would land at pixel (-280, -180). An erase that went
  // through the context's mapping would miss the window and leave (30, 30) black.
  SetWindowOrg(dc, 300, 200);
  WinRect invalid = {20, 20, 40, 40};
  InvalidateRect(w, &invalid, true);
  RunUntilIdle();
  PixelBuffer image = GrabWindowClient(w);
  // (30, 30) lies inside the invalid square 20 to 40; the next two points lie on either side of it
  // and must stay black.
  EXPECT_EQ(image.At(30, 30), 0xFFFFFFFFu);
  EXPECT_EQ(image.At(5, 5), 0xFF000000u);
  EXPECT_EQ(image.At(60, 60), 0xFF000000u);
  EXPECT_EQ(GetWindowOrg(dc).x, 300);  // the context's mapping is left as it was
  StopTestFrame();
}

}  // namespace
