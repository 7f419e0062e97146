// Mouse capture, the keyboard focus and the active top-level window.
#include "platform/window.h"
#include "platform/window_internal.h"

using namespace window_internal;

namespace {

WindowHandle gCapture = 0;
WindowHandle gFocus = 0;
WindowHandle gActive = 0;

}  // namespace

namespace window_internal {

void ForgetWindow(WindowHandle window) {
  if (gCapture == window) gCapture = 0;
  if (gFocus == window) gFocus = 0;
  if (gActive == window) gActive = 0;
}

void ResetFocus() {
  gCapture = gFocus = gActive = 0;
}

}  // namespace window_internal

WindowHandle SetCapture(WindowHandle window) {
  WindowHandle old = gCapture;
  gCapture = IsWindow(window) ? window : 0;
  // Input that came in before the capture, after the message being handled (the
  // press that takes the capture), belongs to the capture window too.
  if (gCapture && gCapture != old) RouteWaitingMouseInput(gCapture);
  return old;
}

void ReleaseCapture() {
  gCapture = 0;
}

WindowHandle GetCapture() {
  return gCapture;
}

WindowHandle SetFocus(WindowHandle window) {
  if (window != 0 && !IsWindow(window)) return 0;
  WindowHandle old = gFocus;
  if (window == old) return old;
  if (old) SendMessage(old, MSG_KILL_FOCUS, window, 0);
  if (window != 0 && !IsWindow(window)) return old;
  gFocus = window;
  if (window) SendMessage(window, MSG_SET_FOCUS, old, 0);
  return old;
}

WindowHandle GetFocus() {
  return gFocus;
}

WindowHandle SetActiveWindow(WindowHandle window) {
  if (window != 0 && (!IsWindow(window) || GetParent(window) != 0)) return 0;
  WindowHandle old = gActive;
  if (window == old) return old;
  gActive = window;
  if (old) SendMessage(old, MSG_ACTIVATE, 0, window);
  if (window && IsWindow(window)) SendMessage(window, MSG_ACTIVATE, 1, old);
  return old;
}

WindowHandle GetActiveWindow() {
  return gActive;
}
