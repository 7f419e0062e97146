// Connectors: their slots and flags, the settings for future connectors, the
// template, making them, their geometry (ends on the outlines, bends, curves,
// arrowheads, the text box), keeping them attached, and their attributes dialog.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/fixed.h"
#include "objects/nodes.h"
#include "store/store.h"

// Connector slots (besides those shared with nodes: attributes 6..11, SEL_SHAPE,
// the text-box offset in SEL_CENTER_X/Y, the arrowhead length in SEL_HEIGHT and
// half-width in SEL_WIDTH, the text-box ratios in SEL_SCALE_X and SEL_SCALE_Y).
enum : int16_t {
  SEL_COARSE_SUBPAGE = 18,  // the coarse node's subpage when one end is a coarse node
  SEL_ARROWS = 19,          // ARROWS_*
  SEL_CURVATURE = 20,       // CURVATURE_ROUNDED | the curvature (Coord)
  SEL_CROSS_LINK = 21,      // the hidden cross-page connector made for this one
  SEL_SOURCE = 22,          // the source's owner
  SEL_SOURCE_END = 23,      // the source as picked (node or region)
  SEL_DEST = 24,            // the destination's owner
  SEL_DEST_END = 25,        // the destination as picked
};

// A connector linking pages of the hierarchy, not part of its page's drawing; it
// carries FLAG_NOT_SELECTABLE and FLAG_MARKED as well.
constexpr int32_t FLAG_CROSS_LINK = 0x0001;
constexpr int32_t CROSS_LINK_FLAGS = 0x0007;

// A connector drawn with the mouse has at most this many points, ends included.
constexpr int16_t MAX_CONNECTOR_POINTS = 61;

// While set, new connectors start no bookkeeping in the page hierarchy (no cross
// link, port node or coarse subpage): coarsening makes those of its own.
extern bool connectorBookkeepingHeld;
// A connector with a port node P at one end, standing for X on the page above: the
// hidden connector between X and the other end is made there, which ties the two
// pages' drawings together, and stored in SEL_CROSS_LINK.
void MakeCrossLink(BlockNum connector);

// ConnectorSettings with its ARROWS_* and CURVATURE_* numbers, futureConnectorSettings,
// InitialConnectorSettings and ConnectorTextRatio travel with the diagram: they are
// declared in files/settings_records.h.
// Fills futureConnectorSettings with its start values if it is not initialised.
void InitConnectorSettings();

// The image of slots 6..27 of a connector: what BuildConnectorGeometry builds from
// (the ends are read from sourceEnd and destEnd), and what it writes back.
#pragma pack(push, 1)
struct alignas(4) ConnectorTemplate {
  AttributeRecord attributes;  // 6..11
  int32_t shape;               // 12
  int32_t reserved13;
  Coord textDx;            // 14: offset of the text box from its default place
  Coord textDy;            // 15
  Coord arrowLength;       // 16
  Coord arrowWidth;        // 17: half-width
  BlockNum coarseSubpage;  // 18
  int32_t arrows;          // 19
  int32_t curvature;       // 20
  BlockNum crossLink;      // 21
  BlockNum source;         // 22
  BlockNum sourceEnd;      // 23
  BlockNum dest;           // 24
  BlockNum destEnd;        // 25
  int32_t data;            // 26
  BlockNum textParent;     // 27
};
#pragma pack(pop)
static_assert(sizeof(ConnectorTemplate) == 88);

// A point of a connector's path in page coordinates (Coord), as NodeVertex.
using ConnectorPoint = NodeVertex;

// --- Owners and attachment -------------------------------------------------------------
// The owner of an object: while it is a region, its parent's parent.
BlockNum OwnerOf(BlockNum object);
// The connectors of `page` attached to `object` (by owner for a node, by end or
// owner for a region or connector); cross links are left out.
std::vector<BlockNum> AttachedConnectors(BlockNum page, BlockNum object);

// --- Geometry ----------------------------------------------------------------------------
// Reads slots 6..27 of a connector and its points: the two ends (placeholders, set
// from the ends' centres when built) with the stored bends between them.
void ReadConnector(BlockNum connector, ConnectorTemplate* tmpl,
                   std::vector<ConnectorPoint>* points);
// Frees a connector's drawable geometry (slots 4 and 5 and what they hold).
void FreeConnectorGeometry(BlockNum connector);
// From the template and the points (first and last are placeholders for the ends):
// the ends clipped to their outlines, the curve, arrowheads, outline polygon, text
// box; writes slots 6..27 and 4..5 of `connector`. 0 when memory ran out (the
// connector then holds no geometry).
int16_t BuildConnectorGeometry(const ConnectorTemplate& tmpl, BlockNum connector, int16_t count,
                               const ConnectorPoint* points);
// Rebuilds every connector attached to the objects (after they moved or changed
// size or shape), moves the connectors' regions along, records them in history and
// invalidates their areas; message 103 on a failed rebuild.
void UpdateConnectors(BlockNum page, const BlockNum* objects, int16_t count);
// Cleanup's re-routing: builds every connector of the page again from its slots and
// stored bends (cross links left out). What is derived from them (the outline or
// curve record, arrowheads, rounded bends, the text box) is not kept in diagram and
// page files, so a page read from one gets it here. Message 103 for each failure.
void RerouteConnectors(BlockNum page);
// The straight connector's path points in drawing coordinates (ends clipped, bends
// as stored, rounding not applied); a curved one's start, middle of the arc, end.
// Used for handles and hit testing.
std::vector<Point> ConnectorPathPoints(BlockNum connector);

// --- Making ------------------------------------------------------------------------------
// The Connector tool with the mouse from the press just made on `page`.
BlockNum DrawConnector(BlockNum page);
// The Connector command without the mouse (Ctrl+F5): joins the last two nodes.
BlockNum ConnectLastTwo(BlockNum page);
// Picks a source and a destination with prompts 179 and 180; false when cancelled.
bool PickConnectorEnds(BlockNum page, BlockNum* source, BlockNum* destination);
// A new connector from `source` to `destination` (as picked), with the default
// attributes and the settings for future connectors; 0 on failure (reported).
BlockNum CreateConnector(const PageDefaults* model, BlockNum page, BlockNum source,
                         BlockNum destination);
// Gives a byte copy of a connector its own geometry handles; 0 when memory ran out.
int16_t CopyConnectorResources(BlockNum source, BlockNum copy);

// --- Editing -----------------------------------------------------------------------------
// Dragging a connector's end handle (`end` 0: the source, 1: the destination) to
// another node or region. (Its bends are edited by the vertex editing of edit/.)
void ReconnectEnd(BlockNum connector, int16_t end);

// --- The Connector Attributes dialog -----------------------------------------------
// Set Conn Attributes... (414).
void ConnectorAttributesCommand();
