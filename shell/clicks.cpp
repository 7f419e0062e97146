// Presses in the content of a window.
#include "shell/events.h"
#include "shell/windows.h"

// Placeholder bodies until this file is written.

void ContentClick() {}
