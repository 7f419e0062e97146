// Diagram objects: nodes, the creation tools, connectors and regions.
#pragma once

#include <cstdint>
#include <vector>

#include "objects/connectors.h"
#include "objects/nodes.h"
#include "objects/region_hierarchy.h"
#include "objects/regions.h"
#include "platform/dialog.h"
#include "resources/commands.h"
#include "store/store.h"

// The Create menu's handler (401 to 416).
void CreateCommand(int16_t command);
// A press on the page with a creation tool (401 to 409) or the palette drop (417).
void CreateWithTool(int16_t tool);
// Leaving the Label tool puts text display back as it was before the tool.
void RestoreTextModeAfterLabel();
// A label on `page` with its top-left corner at *press (nullptr: placed
// automatically), holding an empty text without word wrap; text display goes on.
BlockNum CreateLabel(BlockNum page, const Point* press);
void ResetLabelToolState();
// Puts the creation settings back to their start values: the default attributes,
// the connector settings, the wedge angles and the regular polygon's (tests).
void ResetObjectsState();
// Set the creation settings a diagram carries, as their dialogs do on OK: the
// default attributes, the settings for future connectors, the wedge angles and the
// regular polygon's sides and "Above Center?".
void SetDefaultAttributes(const AttributeRecord& attributes);
void SetFutureConnectorSettings(const ConnectorSettings& settings);
void SetWedgeAngles(int32_t start, int32_t end);
void SetRegularPolygon(int16_t sides, int16_t vertexAbove);

// --- Creation tools -------------------------------------------------------------------
// The tools (TOOL_*) are named in resources/commands.h, by the number of the Create
// command that chooses them.
// A Create command that chooses a tool (401 to 409): without Ctrl the tool becomes
// current; with Ctrl every tool but Polygon and Picture makes its object at once.
void ChooseCreateTool(int16_t command);
// Runs the tool on the current page without the mouse; the new object (current and
// scrolled into view) or 0.
BlockNum CreateWithoutMouse(int16_t tool);
// Runs a tool's procedure with the mouse from the press just made on the current
// page (box, rounded box, ellipse, wedge, polygon, regular polygon, picture); the new
// node or 0.
BlockNum CreateWithMouse(int16_t tool);
// Places a template for creation without the mouse: below the last node, continuing
// the line of the last two, or at the first offset on an empty page.
void AutoPlace(const PageDefaults* model, BlockNum page, NodeTemplate* tmpl);
// The vertices of the current regular polygon (sides and "Above Center?") of radius
// `radius` around (cx, cy), all in Coord; gives the vertex count.
int16_t RegularPolygonVertices(Coord cx, Coord cy, Coord radius, NodeVertex* vertices);

// --- Attribute dialogs -------------------------------------------------------------
// Set Attributes... (413): the Attributes dialog on the current object or the defaults.
void SetAttributesCommand();
// Set Wedge Angles... (415) and Set Polygon Attributes... (416).
void WedgeAnglesCommand();
void RegularPolygonCommand();
// The templates of the Attributes, Connector Attributes, Regular Polygon Attributes
// and Wedge Angles dialogs.
const DialogTemplate& NodeAttributesTemplate();
const DialogTemplate& ConnectorAttributesTemplate();
std::vector<const DialogTemplate*> ObjectDialogTemplates();
