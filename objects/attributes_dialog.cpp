// Set Attributes: the Attributes dialog on the current object, or on the attributes
// of future objects.
#include "objects/objects.h"

void SetAttributesCommand() {}
