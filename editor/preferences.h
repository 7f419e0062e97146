// The preferences, kept with each diagram (the settings record).
#pragma once

#include <cstdint>

#include "files/settings_records.h"  // the preference variables

// The preference variables (avoidPalettes to scrollRate) are declared with the
// other settings a diagram carries, in files/settings_records.h.

// The preferences by name, for the one setter that sets each of them.
enum class Preference : int16_t {
  AvoidPalettes,
  WindowScrollBars,
  RemoveFileBeforeSave,
  LineCompatibility,
  AutomaticScrolling,
  StructureOutline,
  ScrollRate,
};
// Sets one preference to `value`.
void SetPreference(Preference preference, int16_t value);
// Every preference back to its start value.
void ResetPreferences();
