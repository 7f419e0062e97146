// Starting the Qt backend once for the whole process.
#pragma once

#include <cstdint>

// Creates the application object on first use. Without a display (no DISPLAY and
// no WAYLAND_DISPLAY) or with QT_QPA_PLATFORM=offscreen, Qt's offscreen platform
// is used. Safe to call any number of times.
void EnsurePlatformStarted();
// Drops Qt's own diagnostics (about the offscreen platform, the runtime directory),
// so that a command-line tool's standard error holds only its own messages.
void QuietHostDiagnostics();
// Whether the backend runs on the offscreen platform (tests).
bool IsOffscreen();
// The screen's resolution in dots per inch; fixed at 96 on the offscreen platform.
int ScreenDpi();

// The system beep; every type sounds the default beep. Nothing is heard on the
// offscreen platform.
void MessageBeep(int16_t type);
// Test support: how many beeps were asked for since the process started.
int BeepCount();
