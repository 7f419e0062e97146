// The preferences, kept with each diagram (the settings record).
#pragma once

#include <cstdint>

#include "files/settings_records.h"  // the preference variables

// The preference variables (avoidPalettes to scrollRate) are declared with the
// other settings a diagram carries, in files/settings_records.h.
// Every preference back to its start value.
void ResetPreferences();
