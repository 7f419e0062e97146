// The entry points of text files, find and fonts still to come.
#include "text/text.h"

void RemapTextFonts() {}
