// The dispatcher hands each event to the handler of its kind; commands are routed by
// number to the menu that owns them. Only the shell includes this.
#pragma once

#include <cstdint>

#include "editor/editor.h"

// MakeEvent, then DispatchEvent.
void DispatchMessageEvent(WindowHandle window, uint16_t message, uint16_t wParam, int32_t lParam);
// A further dispatch of a mouse move at the cursor, in the window's client coordinates.
void DispatchFollowUpNull(WindowHandle window);

// The procedure of page windows and of the Show Page, page structure and spare
// windows (their window word tells them apart).
int32_t PAGEWNDPROC(WindowHandle window, uint16_t message, uint16_t wParam, int32_t lParam);

// --- Dispatching --------------------------------------------------------------------
void DispatchEvent();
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
extern void (*&eventObserver)(const InputEvent& event);
extern void (*&commandObserver)(int16_t command, int16_t group);
// Installs the event observer (nullptr: none), for the tests of other folders that
// watch what the dispatcher receives.
void SetEventObserver(void (*observer)(const InputEvent& event));

// The record FindWindowPart found for the event being handled (ContentClick's w).
extern WindowRecord*& eventWindow;

// Drops a PickedObject waiting to be dropped (redrawing the group's marks) and takes
// the highlight off the PickedSource it came from.
void DiscardPickedObject();
