// Carets: one per window, a rectangle drawn over the window's client area when the
// frame is presented (inverting what is there), never into the window's image.
// A new caret is hidden; ShowCaret and HideCaret nest (shown at count 0). It blinks
// at the desktop's rate, except on the offscreen platform.
#pragma once

#include <cstdint>

#include "platform/window.h"

// Replaces the window's caret by one of the given size at (0, 0).
bool CreateCaret(WindowHandle window, int16_t width, int16_t height);
bool DestroyCaret(WindowHandle window);
// Client coordinates of the caret's top-left.
bool SetCaretPos(WindowHandle window, int16_t x, int16_t y);
bool ShowCaret(WindowHandle window);
bool HideCaret(WindowHandle window);

// --- Test support ----------------------------------------------------------------
struct CaretInfo {
  bool exists;
  bool shown;    // hide count 0
  WinRect rect;  // client coordinates
  int hideCount;
};
CaretInfo GetCaretInfo(WindowHandle window);
