// The dispatcher state and its start values, and the tool.
#include "editor/state.h"

void SetMode(int16_t command) {
  mode = command;
  if (RememberedMode == 0) RememberedMode = command;
}

int16_t GetMode() {
  return mode;
}

void ClearMode() {
  mode = 0;
  RememberedMode = 0;
}
