// The page windows' scroll bars and the preferences that govern them.
#pragma once

#include <cstdint>

#include "graphics/geometry.h"

struct WindowRecord;

// The preferences, kept with each diagram (the settings record).
extern int16_t avoidPalettes;         // new page windows avoid palette windows
extern int16_t windowScrollBars;      // page windows have scroll bars
extern int16_t removeFileBeforeSave;  // saving deletes the old file first
extern int16_t lineCompatibility;     // scaling leaves line thickness alone
extern int16_t automaticScrolling;    // a newly current object is scrolled into view
extern int16_t structureOutline;      // the page structure window: 0 tree, 1 outline
extern int16_t scrollRate;            // the scroll step in pixels, 1 to 500
// Every preference back to its start value.
void ResetPreferences();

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
