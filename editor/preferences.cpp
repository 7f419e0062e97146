// The preferences and their start values.
#include "editor/preferences.h"

// The preferences travel with the diagram: they are defined, with these start
// values, with the file format (files/format_records.cpp).

void SetPreference(Preference preference, int16_t value) {
  switch (preference) {
    case Preference::AvoidPalettes:
      avoidPalettes = value;
      break;
    case Preference::WindowScrollBars:
      windowScrollBars = value;
      break;
    case Preference::RemoveFileBeforeSave:
      removeFileBeforeSave = value;
      break;
    case Preference::LineCompatibility:
      lineCompatibility = value;
      break;
    case Preference::AutomaticScrolling:
      automaticScrolling = value;
      break;
    case Preference::StructureOutline:
      structureOutline = value;
      break;
    case Preference::ScrollRate:
      scrollRate = value;
      break;
  }
}

void ResetPreferences() {
  avoidPalettes = 1;
  windowScrollBars = 1;
  removeFileBeforeSave = 0;
  lineCompatibility = 0;
  automaticScrolling = 0;
  structureOutline = 0;
  scrollRate = 24;
}
