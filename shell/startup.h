// The program's start-up and main loop, and the procedures of the frame and the
// status window. Only the shell includes this.
#pragma once

#include <cstdint>

#include "editor/editor.h"

// --- Start-up, the frame and the status window --------------------------------------
constexpr uint16_t MSG_START = 0xBFFF;

// The window procedures of the classes "Zozadi" and "Status".
int32_t VEZEZEWNDPROC(WindowHandle window, uint16_t message, uint16_t wParam, int32_t lParam);
int32_t STATWNDPROC(WindowHandle window, uint16_t message, uint16_t wParam, int32_t lParam);

// Start-up up to the main loop: the single-instance check, the classes, the
// cursors and the frame, with the start message posted. `commandLine` is the name of
// a diagram file or empty; it is kept for the start message. False when the program
// must stop (silently for a second instance: `secondInstance` says so).
// `fixedSize` opens the frame's client area at width x height and keeps it there
// (tests); otherwise the frame is maximised.
bool StartEditor(const char* commandLine, bool* secondInstance, bool fixedSize = false,
                 int16_t width = 1024, int16_t height = 768);
// The same for the command-line tools: no single-instance lock (they can run beside
// an editor), the frame at a fixed size on whatever platform Qt was given.
bool StartEditorForTools();
// The main loop; gives the quit message's code.
int RunMainLoop();
// Takes one message as the main loop does (accelerators, characters, dispatch);
// false when it was the quit message (its code in *exitCode).
bool MainLoopStep(int* exitCode);
// Whether the frame's start message has done its work.
extern bool& startDone;
// CurrentTime() when the main loop last took a key or mouse message.
extern uint32_t& lastInputTime;
// Notes key or mouse input now: the main loop calls it for each such message.
void NoteUserInput();
// The frame's timer for recovery copies, and what it does: a copy when one is due,
// unless the user is typing, dragging or in a dialog.
constexpr uint16_t RECOVERY_TIMER = 0x5243;
constexpr uint32_t RECOVERY_TIMER_MILLISECONDS = 1000;
// How long the keys and the mouse must have been still.
constexpr uint32_t RECOVERY_QUIET_MILLISECONDS = 1000;
void RecoveryTimer();
// Puts the shell's state back to its start values: the observers, the event's
// window, the menus' last state and the start flag (tests).
void ResetShellState();
// Measures the frame's client rectangle and its screen origin again and lays out
// the status bar.
void MeasureFrame();
// Registers "Zozadi", "Page" and "Status" (skipping a class that exists).
bool RegisterEditorClasses();
// An empty diagram: a fresh object store numbering, the root's four stubs, the ten
// page window slots emptied; no page.
bool MakeEmptyDiagram();
// The start message's work (the frame's procedure runs it).
void StartMessageWork();

// --- Test support -----------------------------------------------------------------
// Runs the main loop's steps while messages wait; false when the quit message was
// taken (its code in *exitCode).
bool RunEditorUntilIdle(int* exitCode);
// Closes the frame and forgets the windows, the store and the shell's state.
void StopEditorForTests();
