// Coarsening part of a page into a coarse node with a subpage, refining it back,
// and detaching a node from its page: what pages/ shares about them.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "graphics/fixed.h"
#include "store/store.h"

constexpr int32_t SUBOPT_SCALE_DISTANCES = 0x1;
constexpr int32_t SUBOPT_PAGE_PROPORTIONS = 0x4;
constexpr int32_t SUBOPT_NODE_SHAPE = 0x8;

// A connector with one end inside the detail and one outside.
struct Crossing {
  BlockNum connector;
  bool sourceInterior;
  BlockNum interiorEnd;  // as picked
  BlockNum outside;      // the outside end's owner
  BlockNum outsideEnd;   // as picked
  BlockNum port = 0;
};
// Its arrowheads as seen from the outside end.
int32_t TurnedArrows(const Crossing& c);
// One coarse connector on `page` per outside object (in the order they first come),
// from it to the coarse node, with the union of their turned arrowheads; those made
// go to *made. False when one could not be made.
bool MakeCoarseConnectors(BlockNum page, BlockNum coarse, BlockNum subpage,
                          const std::vector<Crossing>& crossing, std::vector<BlockNum>* made);

// Moves geometry between a parent page and a subpage: a point's offset from the
// coarse node's centre times num / den (the parent page's scale to 100 %, and with
// SUBOPT_SCALE_DISTANCES the border's size over the node's).
struct HierarchyTransform {
  Coord centerX;
  Coord centerY;
  int64_t num;
  int64_t den;
};
HierarchyTransform SubpageTransform(BlockNum coarse, BlockNum subpage, int32_t options);
// A size through the transform (`inverse`: back to the parent page).
Coord ScaleSize(Coord v, const HierarchyTransform& t, bool inverse);
// Coarsen's last step: a subpage with a window makes `first` current and scrolls it
// into view; one without gets the frame and scroll origin its window will open with,
// `first` at the frame's centre.
void ShowFirstOfDetail(BlockNum subpage, BlockNum first);
// Moves the blocks, in their order, to the end of `list`, out of their old lists'
// histories; a walk of each old list, not one for each block.
void MoveChildren(const std::vector<BlockNum>& blocks, BlockNum list);
// Moves nodes and connectors to `page` (their stubs' ends), through the transform
// (`inverse`: from the subpage back to the parent page), leaving their old page's
// histories; connectors' bends go along and they are routed anew.
void MoveDetail(const std::vector<BlockNum>& nodes, const std::vector<BlockNum>& connectors,
                BlockNum page, const HierarchyTransform& t, bool inverse);
// The page's window (if any) is to be drawn again whole: Coarsen and Refine change
// much of it, and its area to repaint then stays one rectangle however many objects
// they erase.
void RepaintPageWindow(BlockNum page);
// Removes a connector: from its page's history, its area, its block.
void RemoveConnector(BlockNum connector);
// Destroys the hidden connector that making `connector` from a port node tied to it
// on the page above, and clears the link.
void DropCrossLink(BlockNum connector);
// Rebuilds a connector's geometry from its slots and bends.
void RouteConnectorAgain(BlockNum connector);
// Before a Refine destroys the blocks `gone` (its coarse connectors, or what is left
// on `subpage`): port nodes on other pages made for one of them take the original
// `shownFor` it (a port connector's, shown again on `page`) or none, and stand for
// what a port node of the subpage stood for; a hidden connector of the subpage that
// a connector further down names goes up to `page`, or that link is cleared.
void ReleaseRefined(const std::vector<BlockNum>& gone,
                    const std::unordered_map<BlockNum, BlockNum>& shownFor, BlockNum subpage,
                    BlockNum page);
