// The preferences and their start values; page window scroll bars: the calls the
// dispatcher makes, which lay out and track nothing until the bars are built.
#include "shell/scrollbars.h"

int16_t avoidPalettes = 1;
int16_t windowScrollBars = 1;
int16_t removeFileBeforeSave = 0;
int16_t lineCompatibility = 0;
int16_t automaticScrolling = 0;
int16_t structureOutline = 0;
int16_t scrollRate = 24;

void ResetPreferences() {
  avoidPalettes = 1;
  windowScrollBars = 1;
  removeFileBeforeSave = 0;
  lineCompatibility = 0;
  automaticScrolling = 0;
  structureOutline = 0;
  scrollRate = 24;
}

void AddScrollBars(WindowRecord*) {}
void RemoveScrollBars(WindowRecord*) {}
void SetScrollRanges() {}
void UpdateScrollPositions(WindowRecord*) {}
void HideInactiveScrollBars(WindowRecord*) {}
void ScrollBarsOnActivate(WindowRecord*, bool) {}
void ScrollBarsAfterResize(WindowRecord*) {}
void TrackScrollBar(WindowRecord*, int16_t, Point) {}
int16_t ScrollBarAt(WindowRecord*, Point) {
  return -1;
}
