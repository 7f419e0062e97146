// The page hierarchy's links to an object whose owner changes: when a node becomes
// a region (or a region a node again) or is merged into another, the port nodes
// standing for it, the hidden cross links of its connectors and the port nodes of a
// coarse owner follow, so that Refine finds every link where it belongs.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/fixed.h"
#include "store/store.h"

// The port nodes standing for `from` (on the subpages of its page's coarse nodes)
// stand for `to` instead.
void RepointPortNodes(BlockNum from, BlockNum to);
// After a region became a node again: the port nodes on the subpages of its page's
// coarse nodes that stood for its old owner because of its connectors stand for it, when they
// served only its connectors; a port node that also serves the old owner's other
// connectors keeps them, and the region's port connectors go to a copy of it that
// stands for the region.
void SeparatePortNodes(const std::vector<BlockNum>& connectors, BlockNum region, BlockNum oldOwner);
// The hidden cross links of `object`: those on `page` that end on it (at any depth
// of regions) and the originals, followed down every level, of the connectors'
// SEL_CROSS_LINK. Each end lying on `object` gets `owner` as its owner; with
// `replaceEnd`, an end that is `object` itself becomes `owner` as picked too.
void FollowCrossLinks(BlockNum page, const std::vector<BlockNum>& connectors, BlockNum object,
                      BlockNum owner, bool replaceEnd);
// The subpage of a coarse node (not an attached one), else 0.
BlockNum CoarseSubpage(BlockNum node);
// Where the line from the subpage's centre along (dx, dy) meets its border: the
// border rectangle, or for an elliptic border the ellipse inside it.
void BorderPoint(BlockNum subpage, Coord dx, Coord dy, Coord* x, Coord* y);
// A port node on the subpage of the coarse node `coarse`, standing for `object` (a
// node or region) and centred where the line from the coarse node's centre to the
// object's leaves the border; 16 by 16 points, a box when the object's outline is
// rectangular, else an ellipse; slot 21 names `connector` (0 for none). 0 when
// `coarse` is no coarse node, `object` no node or region, or none could be made.
BlockNum MakePortNode(BlockNum coarse, BlockNum object, BlockNum connector);
// When `coarse` is a coarse node: a port node on its subpage for each connector
// that has none yet, standing for its far end and naming the connector. Connectors
// whose far end is the coarse node itself get none.
void MakePortNodesFor(BlockNum coarse, const std::vector<BlockNum>& connectors);
