// Diagram objects: nodes, the creation tools, connectors and regions.
#pragma once

#include <cstdint>

#include "store/store.h"

// Node slots (besides those of the object store).
enum : int16_t {
  SEL_SUBPAGE = 18,     // the page that refines this node
  SEL_PORT_OF = 19,     // the object this port node stands for
  SEL_ATTACHMENT = 21,  // non-zero when the coarse node is attached
};
enum : int32_t {
  FLAG_LABEL = 0x0080,
};

// The Create menu's handler (401 to 416).
void CreateCommand(int16_t command);
// A press on the page with a creation tool (401 to 409) or the palette drop (417).
void CreateWithTool(int16_t tool);
// Leaving the Label tool puts text display back as it was before the tool.
void RestoreTextModeAfterLabel();
