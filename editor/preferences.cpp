// The preferences and their start values.
#include "editor/preferences.h"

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
