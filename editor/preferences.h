// The preferences, kept with each diagram (the settings record).
#pragma once

#include <cstdint>

extern int16_t avoidPalettes;         // new page windows avoid palette windows
extern int16_t windowScrollBars;      // page windows have scroll bars
extern int16_t removeFileBeforeSave;  // saving deletes the old file first
extern int16_t lineCompatibility;     // scaling leaves line thickness alone
extern int16_t automaticScrolling;    // a newly current object is scrolled into view
extern int16_t structureOutline;      // the page structure window: 0 tree, 1 outline
extern int16_t scrollRate;            // the scroll step in pixels, 1 to 500
// Every preference back to its start value.
void ResetPreferences();
