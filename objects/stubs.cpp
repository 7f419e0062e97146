// The Label tool's text mode, before the text engine is built.
#include "objects/objects.h"

void RestoreTextModeAfterLabel() {}
