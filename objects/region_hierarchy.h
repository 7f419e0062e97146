// The page hierarchy's links to an object whose owner changes: when a node becomes
// a region (or a region a node again) or is merged into another, the port nodes
// standing for it, the hidden cross links of its connectors and the port nodes of a
// coarse owner follow, so that Refine finds every link where it belongs.
#pragma once

#include <cstdint>
#include <vector>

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
// When `coarse` is a coarse node whose subpage is not attached: a port node on the
// subpage for each connector, standing for its far end and recording the connector
// in slot 21, placed on the border towards that end as Coarsen places its ports.
// Connectors whose far end is the coarse node itself get none.
void MakePortNodesFor(BlockNum coarse, const std::vector<BlockNum>& connectors);
