// Diagram objects: nodes, the creation tools, connectors and regions.
#pragma once

#include <cstdint>

#include "objects/nodes.h"
#include "store/store.h"

// The Create menu's handler (401 to 416).
void CreateCommand(int16_t command);
// A press on the page with a creation tool (401 to 409) or the palette drop (417).
void CreateWithTool(int16_t tool);
// Leaving the Label tool puts text display back as it was before the tool.
void RestoreTextModeAfterLabel();
