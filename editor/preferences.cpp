// The preferences and their start values.
#include "editor/preferences.h"

// The preferences travel with the diagram: they are defined, with these start
// values, with the file format (files/format_records.cpp).

void ResetPreferences() {
  avoidPalettes = 1;
  windowScrollBars = 1;
  removeFileBeforeSave = 0;
  lineCompatibility = 0;
  automaticScrolling = 0;
  structureOutline = 0;
  scrollRate = 24;
}
