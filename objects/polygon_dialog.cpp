// The Regular Polygon Attributes and Wedge Angles dialogs.
#include "objects/objects.h"

void WedgeAnglesCommand() {}
void RegularPolygonCommand() {}
