// The page windows' scroll bars and the preferences that govern them.
#pragma once

#include <cstdint>

#include "graphics/geometry.h"

struct WindowRecord;

extern bool scrollBarsEnabled;
extern int16_t scrollRate;  // the keyboard scroll step in pixels

// Shows (activated) or hides the scroll bars of a page window.
void ScrollBarsOnActivate(WindowRecord* record, bool activated);
// Lays out a page window's scroll bars after its size changed.
void ScrollBarsAfterResize(WindowRecord* record);
// A press in a page window's scroll bar (local point): tracks it.
void TrackScrollBar(WindowRecord* record, int16_t bar, Point local);
// The scroll bar under a local point of the window, or -1.
int16_t ScrollBarAt(WindowRecord* record, Point local);
