// The tool: choosing, reading and clearing it; and the setters of the dispatcher's
// marks and modes. The dispatcher state they belong to is defined in editor_state.cpp.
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

void SetDiagramChanged(bool changed) {
  DiagramChanged = changed;
}

void SetTextMode(bool on) {
  textMode = on;
}

// Whatever ends or changes the text being edited lets the paged store swap the
// edited block out again; the new record's block is pinned by who opens it.
void SetTextEditing(Handle textRecord) {
  if (textRecord != textEditing) SetPinnedBlock(0);
  textEditing = textRecord;
}

void SetDoubleClick(bool on) {
  doubleClick = on;
}

void SetEventModifiers(uint16_t mods) {
  inputEvent.mods = mods;
}
