// Editing the vertices of a polygon: inserting, moving and deleting one.
#include "edit/edit.h"

void EditVertices(BlockNum, int16_t) {}
