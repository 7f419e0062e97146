// Mouse cursors by name, shown over the whole program as the classic global cursor
// is, and moving the pointer.
#pragma once

#include <cstdint>

#include "platform/window.h"

using CursorHandle = uint16_t;  // 0 = none

// The system's "arrow", "ibeam" (text beam), "wait" (hourglass) and "cross" (cross
// hair), and the program's own 32 x 32 cursors: "xhair_cur", "text_cur",
// "group_cur", "connector_cur", "box_cur", "rounded_box_cur", "elipse_cur",
// "polygon_cur", "reg_polygon_cur", "wedge_cur", "picture_cur", "label_cur",
// "palette_cur", "fingers_cur", "drag_cur", "formgrp_cur". 0 for other names.
// Loading a name again gives the same handle.
CursorHandle LoadNamedCursor(const char* name);
// Shows the cursor; gives the one shown before (0 at first).
CursorHandle SetCurrentCursor(CursorHandle cursor);
CursorHandle GetCurrentCursor();
const char* CursorName(CursorHandle cursor);  // "" for 0

// Moves the pointer to a screen point: the queue's cursor position always, the
// host's pointer where the platform lets a program move it. Where it does not
// (offscreen, Wayland), the host's later mouse positions are shifted so that they
// go on from that point, up to the release of the button held at the warp (or,
// warped with the button up, the next press).
void WarpCursor(WinPoint screen);

// --- Test support ----------------------------------------------------------------
// One of the program's own cursors as 32 x 32 cells, rows first: 0 transparent,
// 1 black, 2 white; and its hot spot. False for other names.
bool OwnCursorImage(const char* name, uint8_t cells[32 * 32], int* hotX, int* hotY);
