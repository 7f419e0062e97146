// platform_demo: a frame with two overlapping page-like windows and a plain one.
//   platform_demo                      runs until the frame is closed
//   platform_demo --screenshot F.png   renders, saves the frame and exits
//   platform_demo --screenshot F.png --script
//                                      also drags a caption, clicks a scroll bar and
//                                      closes a window from its system menu, saving
//                                      F-1.png, F-2.png and F-3.png after each step
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/frame.h"
#include "platform/gdi.h"
#include "platform/keyboard.h"
#include "platform/queue.h"
#include "platform/testing.h"
#include "platform/window.h"

namespace {

// Builds a frame holding two scrollable pages and a plain strip, then either runs a message loop
// or saves screenshots, optionally while driving the windows with simulated mouse input. Build
// registers the classes, creates the windows and opens the frame; after that the window procedures
// do the work, as messages reach them. A page keeps its scroll positions in its scroll bars and
// its number in a window word, so PaintPage can redraw it from the window alone. The scripted run
// goes through the same procedures as a user's clicks.
constexpr int16_t kKindWord = 0;  // window word: 1 and 2 for the pages

int16_t S(int v) {
  return static_cast<int16_t>(v);
}

void Text(DcHandle dc, int x, int y, const std::string& s) {
  TextOut(dc, S(x), S(y), s.c_str(), S(static_cast<int>(s.size())));
}

// Redraws the whole page from the window's state. The figures move against the scroll position: at
// horizontal position 10, dx is -10 and the first rectangle starts at x = 10 instead of 20. The
// scroll read-out at the bottom ignores dx and dy, so it stays put.
void PaintPage(WindowHandle window, DcHandle dc) {
  int16_t kind = GetWindowWord(window, kKindWord);
  int dx = -GetScrollPos(window, BAR_HORZ), dy = -GetScrollPos(window, BAR_VERT);
  WinRect c = GetClientRect(window);
  FillRectWith(dc, 0, 0, c.right, c.bottom, GetStockObject(STOCK_WHITE_BRUSH));
  GdiObject red = CreateSolidBrush(RgbColor(220, 40, 40));
  GdiObject green = CreateSolidBrush(RgbColor(40, 170, 60));
  GdiObject blue = CreateSolidBrush(RgbColor(50, 90, 220));
  GdiObject wide = CreatePen(PEN_STYLE_SOLID, 3, COLOR_BLACK);
  GdiObject oldBrush = SelectObject(dc, kind == 1 ? red : blue);
  DrawRectangle(dc, S(dx + 20), S(dy + 20), S(dx + 120), S(dy + 90));
  SelectObject(dc, green);
  DrawEllipse(dc, S(dx + 140), S(dy + 30), S(dx + 260), S(dy + 120));
  GdiObject oldPen = SelectObject(dc, wide);
  SelectObject(dc, GetStockObject(STOCK_NULL_BRUSH));
  DrawRectangle(dc, S(dx + 60), S(dy + 60), S(dx + 200), S(dy + 150));
  // The original pen and, below, the original brush go back into the device context before the
  // created objects are deleted, so that it never keeps a deleted object selected.
  SelectObject(dc, oldPen);
  SelectObject(dc, kind == 1 ? blue : red);
  DrawRoundRect(dc, S(dx + 30), S(dy + 160), S(dx + 110), S(dy + 200), 16, 16);
  SelectObject(dc, oldBrush);
  DeleteObject(red);
  DeleteObject(green);
  DeleteObject(blue);
  DeleteObject(wide);
  SetBkMode(dc, BK_TRANSPARENT);
  Text(dc, dx + 130, dy + 170, kind == 1 ? "Page one" : "Page two");
  char line[64];
  std::snprintf(line, sizeof line, "scroll %d, %d", GetScrollPos(window, BAR_HORZ),
                GetScrollPos(window, BAR_VERT));
  Text(dc, 8, c.bottom - 22, line);
}

void Scroll(WindowHandle window, int16_t bar, uint16_t code, int16_t thumb) {
  int16_t pos = GetScrollPos(window, bar);
  switch (code) {
    case SCROLL_LINE_UP:
      pos = S(pos - 5);
      break;
    case SCROLL_LINE_DOWN:
      pos = S(pos + 5);
      break;
    case SCROLL_PAGE_UP:
      pos = S(pos - 20);
      break;
    case SCROLL_PAGE_DOWN:
      pos = S(pos + 20);
      break;
    case SCROLL_THUMB_POSITION:
      pos = thumb;
      break;
    // Codes without a case, such as those sent while the thumb is being dragged, change nothing,
    // so the page moves once the thumb is let go.
    default:
      return;
  }
  SetScrollPos(window, bar, pos);
  // No erase is asked for, because PaintPage fills the entire client area itself.
  InvalidateRect(window, nullptr, false);
}

// The front page shows its title framed by « and ».
void MarkActive(WindowHandle window) {
  for (WindowHandle w = GetFirstChild(GetParent(window)); w; w = GetNextSibling(w)) {
    // The plain window has no page number and is passed over, so its empty title is never framed.
    if (GetWindowWord(w, kKindWord) == 0) continue;
    char t[64];
    int16_t n = GetWindowTitle(w, t, sizeof t);
    std::string title(t, static_cast<size_t>(n));
    // 171 is the byte 0xAB, the opening mark. The cast matters where char is signed, as the byte
    // would then compare as -85.
    bool marked = !title.empty() && static_cast<unsigned char>(title[0]) == 171;
    // Drops one byte at each end: the 13 bytes of a framed "Drawing two" become the 11 from index
    // 1. Testing for the mark first keeps a second click from framing the title twice.
    if (marked && w != window) SetWindowTitle(w, title.substr(1, title.size() - 2).c_str());
    if (!marked && w == window) SetWindowTitle(w, ("\xAB" + title + "\xBB").c_str());
  }
}

int32_t PageProc(WindowHandle window, uint16_t message, uint16_t wParam, int32_t lParam) {
  switch (message) {
    case MSG_PAINT: {
      PaintInfo info;
      DcHandle dc = BeginPaint(window, &info);
      PaintPage(window, dc);
      EndPaint(window, &info);
      return 0;
    }
    case MSG_HSCROLL:
    case MSG_VSCROLL:
      Scroll(window, message == MSG_HSCROLL ? BAR_HORZ : BAR_VERT, wParam, LowWord(lParam));
      return 0;
    case MSG_LBUTTON_DOWN:
    case MSG_NC_LBUTTON_DOWN:
      BringWindowToTop(window);
      MarkActive(window);
      // Breaks instead of returning, so the default procedure still gets the press and can start a
      // caption drag or open the system menu.
      break;
    case MSG_SIZE:
      InvalidateRect(window, nullptr, true);
      break;
    default:
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

int32_t PlainProc(WindowHandle window, uint16_t message, uint16_t wParam, int32_t lParam) {
  if (message == MSG_PAINT) {
    PaintInfo info;
    DcHandle dc = BeginPaint(window, &info);
    WinRect c = GetClientRect(window);
    FillRectWith(dc, 0, 0, c.right, c.bottom, GetStockObject(STOCK_LTGRAY_BRUSH));
    SetBkMode(dc, BK_TRANSPARENT);
    Text(dc, 6, 4, "A plain window: no caption, a one-pixel border");
    EndPaint(window, &info);
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

int32_t FrameProc(WindowHandle window, uint16_t message, uint16_t wParam, int32_t lParam) {
  if (message == MSG_CLOSE) {
    // Closing does not destroy the frame here. The quit message ends MainLoop, and main then calls
    // CloseFrame.
    PostQuitMessage(0);
    return 0;
  }
  if (message == MSG_PAINT) {
    PaintInfo info;
    DcHandle dc = BeginPaint(window, &info);
    WinRect c = GetClientRect(window);
    FillRectWith(dc, 0, 0, c.right, c.bottom, GetStockObject(STOCK_GRAY_BRUSH));
    EndPaint(window, &info);
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

struct Windows {
  WindowHandle frame, one, two, plain;
};

// Classes have to be registered before windows name them, and the frame comes before the children
// that take it as parent. The two extra bytes of the page class hold the 16-bit page number.
Windows Build() {
  RegisterWindowClass({"DemoFrame", FrameProc, 0, 0});
  RegisterWindowClass({"DemoPage", PageProc, CLASS_OWN_DC | CLASS_DOUBLE_CLICKS, 2});
  RegisterWindowClass({"DemoPlain", PlainProc, CLASS_OWN_DC, 0});
  Windows w{};
  w.frame = CreateWindowIn("DemoFrame", "Platform demo", 0, 0, 0, 800, 600, 0);
  OpenFrame(w.frame, false);
  constexpr uint32_t kPage = STYLE_CHILD | STYLE_VISIBLE | STYLE_CAPTION | STYLE_SYSMENU |
                             STYLE_SIZING_BORDER | STYLE_HSCROLL | STYLE_VSCROLL |
                             STYLE_CLIP_SIBLINGS;
  // The strip lies along the bottom edge of the 600-high frame: 572 + 28 = 600.
  w.plain = CreateWindowIn("DemoPlain", "", STYLE_CHILD | STYLE_VISIBLE | STYLE_BORDER, 0, 572, 800,
                           28, w.frame);
  w.one = CreateWindowIn("DemoPage", "Drawing one", kPage, 30, 30, 380, 300, w.frame);
  SetWindowWord(w.one, kKindWord, 1);
  // The pages overlap on purpose, from x 250 to 410 and y 170 to 330, so that raising one and
  // clipping siblings can be seen.
  w.two = CreateWindowIn("DemoPage", "Drawing two", kPage, 250, 170, 400, 320, w.frame);
  SetWindowWord(w.two, kKindWord, 2);
  MarkActive(w.two);
  ShowWindow(w.frame, SHOW_NORMAL);
  return w;
}

// Dispatches until nothing waits, as the main loop would between user actions.
bool Save(const std::string& path) {
  // Waiting messages, paints included, are handled first, so the picture shows the result of the
  // preceding step.
  RunUntilIdle();
  bool ok = SavePng(GrabFrame(), path.c_str());
  std::printf("%s %s\n", ok ? "saved" : "could not save", path.c_str());
  std::fflush(stdout);
  return ok;
}

// "F.png" with 1 gives "F-1.png", and a name without the extension, "out", gives "out-1.png". A
// name that is nothing but ".png" is not stripped.
std::string Numbered(const std::string& file, int n) {
  std::string base = file;
  if (base.size() > 4 && base.compare(base.size() - 4, 4, ".png") == 0) {
    base.resize(base.size() - 4);
  }
  return base + "-" + std::to_string(n) + ".png";
}

// The client point of a window's part, in frame client coordinates.
WinPoint InFrame(WindowHandle frame, WindowHandle window, const WinRect& part, bool client) {
  // Takes the centre of the part, adds the screen origin it is measured from (the client area or
  // the outer window, by the flag) and converts that to the frame's client area, where the
  // simulated mouse works.
  WinRect outer = GetWindowRectOnScreen(window);
  WinPoint origin = ClientToScreen(window, {0, 0});
  int x = (part.left + part.right) / 2 + (client ? origin.x : outer.left);
  int y = (part.top + part.bottom) / 2 + (client ? origin.y : outer.top);
  return ScreenToClient(frame, {S(x), S(y)});
}

// Returns the process exit code: 0 if the pictures were saved, the menu answered and the first
// window is gone, otherwise 1.
int Script(const Windows& w, const std::string& file) {
  bool ok = Save(file);
  // 1: drag the first window by its caption.
  WinPoint grip = InFrame(w.frame, w.one, GetWindowLayout(w.one).caption, false);
  TestMouse(MOUSE_PRESS, grip.x, grip.y);
  // Four moves of (15, 25) add up to (60, 100), the point of the release below, so the window gets
  // several drag positions rather than one jump.
  for (int i = 1; i <= 4; ++i)
    TestMouse(MOUSE_MOVE, grip.x + 15 * i, grip.y + 25 * i);
  TestMouse(MOUSE_RELEASE, grip.x + 60, grip.y + 100);
  // Save stands before && so that it runs even after an earlier failure; the other order would
  // skip the remaining pictures.
  ok = Save(Numbered(file, 1)) && ok;
  // 2: click the second window's vertical down arrow twice.
  ScrollBarLayout bar;
  GetScrollBarLayout(w.two, BAR_VERT, &bar);
  WinPoint arrow = InFrame(w.frame, w.two, bar.downArrow, true);
  for (int i = 0; i < 2; ++i) {
    TestClick(arrow.x, arrow.y);
    RunUntilIdle();
  }
  ok = Save(Numbered(file, 2)) && ok;
  // 3: close the first window from its system menu.
  WinPoint box = InFrame(w.frame, w.one, GetWindowLayout(w.one).sysMenuBox, false);
  // The box was located again after the drag, since the window is no longer where it was built.
  TestClick(box.x, box.y);
  RunUntilIdle();
  bool chosen = ChooseSystemMenuItem("Close");
  RunUntilIdle();
  std::printf("system menu %s; first window %s\n", chosen ? "answered" : "did not open",
              IsWindow(w.one) ? "still open" : "closed");
  ok = Save(Numbered(file, 3)) && ok && chosen && !IsWindow(w.one);
  return ok ? 0 : 1;
}

int MainLoop() {
  QueuedMessage m;
  while (GetMessage(&m, 0, 0, 0)) {
    if (m.message == MSG_KEY_DOWN || m.message == MSG_SYS_KEY_DOWN) TranslateKeyMessage(m);
    DispatchMessage(m);
  }
  // When GetMessage returns false, m holds the quit message, whose wParam is the code given to
  // PostQuitMessage.
  return static_cast<int16_t>(m.wParam);
}

}  // namespace

int main(int argc, char** argv) {
  std::string file;
  bool script = false;
  for (int i = 1; i < argc; ++i) {
    // A following argument counts as a value unless it starts with two dashes. So "--screenshot
    // --script" has no file name and ends in the usage text with code 2, while "--script" may
    // stand alone or take the name itself.
    bool hasValue = i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0;
    if (std::strcmp(argv[i], "--screenshot") == 0 && hasValue) {
      file = argv[++i];
    } else if (std::strcmp(argv[i], "--script") == 0) {
      script = true;
      if (hasValue) file = argv[++i];
    } else {
      std::fprintf(stderr, "usage: platform_demo [--screenshot FILE.png] [--script]\n");
      return 2;
    }
  }
  if (script && file.empty()) file = "platform_demo.png";
  Windows w = Build();
  int result = 0;
  if (script) {
    result = Script(w, file);
  } else if (!file.empty()) {
    result = Save(file) ? 0 : 1;
  } else {
    result = MainLoop();
  }
  CloseFrame();
  return result;
}
