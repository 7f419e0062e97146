// The Create menu and the creation tools as the shell calls them, before they are
// built.
#include "objects/objects.h"

void CreateCommand(int16_t) {}
void CreateWithTool(int16_t) {}
void RestoreTextModeAfterLabel() {}
