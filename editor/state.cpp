// The tool: choosing, reading and clearing it. The dispatcher state it belongs to
// is defined in editor_state.cpp.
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
