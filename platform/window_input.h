// User input entering the queue. The host (and tests) report presses, moves,
// releases and keys here; they pass through hit testing like real input and are
// posted as client or non-client mouse messages and key messages. Nothing here runs
// a window procedure.
#pragma once

#include <cstdint>

#include "platform/window.h"

enum MouseAction : uint8_t {
  MOUSE_MOVE,
  MOUSE_PRESS,  // the left button
  MOUSE_RELEASE,
};

// A left-button action at a point in the client coordinates of a top-level window.
// Goes to the capture window if there is one, else to the front visible, enabled
// window at the point; a point outside the top-level window is dropped.
void InjectMouse(WindowHandle topLevel, MouseAction action, int16_t x, int16_t y);

// A key pressed or released, with the bytes it types (ANSI, may be nullptr), to the
// focus window (or the active window without one). A scan code of 0 takes the key's
// usual one. Alt held (without Control) makes system-key messages.
void InjectKey(uint8_t key, uint8_t scanCode, bool down, const char* text);

// The modifier keys the host reports held with a mouse event, given before the
// event. The mouse message carries them, and taking it makes them the key state,
// so the key state as of that message is the host's even when the host sent no
// key event (a key pressed while another program had the keyboard).
void InjectModifierKeys(bool shift, bool control, bool alt);

// Two presses on one window within this time (milliseconds) and this distance
// (pixels along each axis) make a double click, for classes that ask for them.
void SetDoubleClickLimits(uint32_t time, int16_t distance);
