// Window messages become input events; tools that follow the mouse poll further
// events.
#pragma once

#include <cstdint>

#include "editor/state.h"

// --- Making events ------------------------------------------------------------------
// Fills inputEvent from a message (client mouse points made frame-global).
void MakeEvent(WindowHandle window, uint16_t message, uint16_t wParam, int32_t lParam);

// The dispatcher, installed by the shell at start-up: an event made here for the
// shell to handle goes to it. nullptr: such events are made only.
extern void (*&eventDispatcher)();

// After the front window went (hidden, closed, or gone with its page): the page
// window now in front becomes the active one as a click on its title makes it,
// with its page current, its title framed and its scroll bars shown.
void ActivateFrontWindow();

// --- Tests on events and keys ------------------------------------------------------
// Whether the key (a virtual key) is held down now.
bool KeyHeld(uint8_t key);
// Whether the event is the cancel the tools stop on ('.' with MOD_ALT).
bool IsCancel(const InputEvent& event);

// --- Polling while tracking the mouse -------------------------------------------------
// Fill `out` (and inputEvent) with the next event of the mask, or a cancel ('.' with
// MOD_ALT); 1 when one was taken, else 0 with a null event at the cursor.
int16_t PollEvent(uint16_t mask, InputEvent* out);
int16_t PeekEvent(uint16_t mask, InputEvent* out);
// Non-zero while the button is held and no button message is waiting.
int16_t ButtonHeld();
// The cursor in local coordinates of the current port.
void MousePosition(Point* out);
