// The page windows' scroll bars.
#pragma once

#include <cstdint>

#include "graphics/geometry.h"

struct WindowRecord;

// Makes a page window's scroll bars if needed, sets their ranges and positions, and
// shows them when the window is in front.
void AddScrollBars(WindowRecord* record);
// Hides both bars of a page window.
void RemoveScrollBars(WindowRecord* record);
// Every page window's ranges and positions again (page size or scale changed).
void SetScrollRanges();
// Both positions from the window's view.
void UpdateScrollPositions(WindowRecord* record);
// Hides the bars of a page window that is not the current window.
void HideInactiveScrollBars(WindowRecord* record);

// Shows (activated) or hides the scroll bars of a page window.
void ScrollBarsOnActivate(WindowRecord* record, bool activated);
// Lays out a page window's scroll bars after its size changed.
void ScrollBarsAfterResize(WindowRecord* record);
// A press in a page window's scroll bar (local point): tracks it.
void TrackScrollBar(WindowRecord* record, int16_t bar, Point local);
// The scroll bar under a local point of the window, or -1.
int16_t ScrollBarAt(WindowRecord* record, Point local);
