// The MakeUp menu and the tools it chooses.
#include "edit/edit.h"

void MakeUpCommand(int16_t) {}
void ToolClick(int16_t) {}
