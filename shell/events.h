// Window messages become input events; the dispatcher hands each event to the
// handler of its kind; commands are routed by number to the menu that owns them;
// tools that follow the mouse poll further events.
#pragma once

#include <cstdint>

#include "shell/state.h"

// --- Making events ------------------------------------------------------------------
// Fills inputEvent from a message (client mouse points made frame-global).
void MakeEvent(WindowHandle window, uint16_t message, uint16_t wParam, int32_t lParam);
// MakeEvent, then DispatchEvent.
void DispatchMessageEvent(WindowHandle window, uint16_t message, uint16_t wParam, int32_t lParam);
// A further dispatch of a mouse move at the cursor, in the window's client coordinates.
void DispatchFollowUpNull(WindowHandle window);

// The procedure of page windows and of the Show Page, page structure and spare
// windows (their window word tells them apart).
int32_t PAGEWNDPROC(WindowHandle window, uint16_t message, uint16_t wParam, int32_t lParam);

// --- Dispatching --------------------------------------------------------------------
void DispatchEvent();
// After the front window went (hidden, closed, or gone with its page): the page
// window now in front becomes the active one as a click on its title makes it,
// with its page current, its title framed and its scroll bars shown.
void ActivateFrontWindow();
// The part of the window under inputEvent.pos; `where` gets the window's record
// (nullptr for the frame and for no window).
int16_t FindWindowPart(WindowRecord** where);
void DoMenuCommand(int16_t command);
void DoCommand(int16_t command, int16_t group);
void ContentClick();
void HandleKey();
void IdleEvent();
void CancelMode();

// Test support: called with every event DispatchEvent receives, and with every
// command DoCommand runs (before it is routed). nullptr: none.
extern void (*eventObserver)(const InputEvent& event);
extern void (*commandObserver)(int16_t command, int16_t group);

// The record FindWindowPart found for the event being handled (ContentClick's w).
extern WindowRecord* eventWindow;

// --- The tool ---------------------------------------------------------------------------
void SetMode(int16_t command);
int16_t GetMode();
void ClearMode();
// Drops a PickedObject waiting to be dropped (redrawing the group's marks) and takes
// the highlight off the PickedSource it came from.
void DiscardPickedObject();

// --- Polling while tracking the mouse -------------------------------------------------
// Fill `out` (and inputEvent) with the next event of the mask, or a cancel ('.' with
// MOD_ALT); 1 when one was taken, else 0 with a null event at the cursor.
int16_t PollEvent(uint16_t mask, InputEvent* out);
int16_t PeekEvent(uint16_t mask, InputEvent* out);
// Non-zero while the button is held and no button message is waiting.
int16_t ButtonHeld();
// The cursor in local coordinates of the current port.
void MousePosition(Point* out);

// --- Windows ------------------------------------------------------------------------------
WindowRecord* TopWindow();
BlockNum WindowPage(const WindowRecord* record);
