// System messages for the frame window from their host sources: the session
// manager's request to save (the shutdown message, sent), WIN.INI changing on disk
// (profile change), the system's font set changing (font change), the memory budget
// running low (system error) and the printer's settings changing (device-mode
// change). OpenFrame installs the sources and CloseFrame removes them.
#pragma once

// Posts the device-mode change to the frame (after the printer's settings were
// changed); nothing when no frame is open or one is already waiting.
void NotifyDeviceModeChange();
