// Blowup, Reduce and Cleanup of a page.
#include "pages/pages_internal.h"

void ZoomPage(BlockNum, Fixed) {}
void CleanupPage(BlockNum) {}
