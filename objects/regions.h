// Regions: nodes attached to a container (a node, a connector or another region),
// kept under the container's region list, that move and scale with it.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/fixed.h"
#include "store/store.h"

// Appends the regions of the object and theirs, depth first (each region followed by
// those below it), down to `levels` levels below the object. Iterative: a damaged
// file may nest regions deeper than the stack would take.
void CollectRegions(BlockNum object, int32_t levels, std::vector<BlockNum>* regions);
// The object's region list (its first child), made when it has none; 0 with
// message 135 when it cannot be made.
BlockNum RegionList(BlockNum object);
// The number of regions an object has (the children of its region list).
int32_t RegionCount(BlockNum object);
// The point regions keep their offsets from: a node's or region's centre, the
// midpoint of a connector's two ends as picked.
void ReferencePoint(BlockNum container, Coord* x, Coord* y);
// Whether a connector end as picked is `object` or one of its regions at any depth.
bool EndOn(BlockNum end, BlockNum object);
// Makes `object` (a node or region) a region of `container`; false when refused
// (its message shown) or impossible.
int16_t MakeRegion(BlockNum container, BlockNum object);
// The region becomes a node of its page again, keeping its place and its regions.
void UnmakeRegion(BlockNum region);
// Every region of the object becomes a node.
void UnmakeRegions(BlockNum object);
// Keeps the object's regions, at every depth, with its new reference point (nx, ny):
// each keeps its offset from the reference, multiplied by fx and fy when they are
// not 0, and then the widths and heights of the regions (labels excepted) too.
// Their drawable geometry is left to RederiveGeometry of the object.
void MoveRegions(BlockNum object, Fixed fx, Fixed fy, Coord nx, Coord ny);
// RederiveGeometry of every region of the object.
void RederiveRegions(BlockNum object);
// After a connector was rebuilt: its regions follow its new reference point.
void FollowConnector(BlockNum connector);
// Make Region (411): with Shift the regions become nodes again, else the current
// object (or the group's members) become regions of a container the user picks.
void MakeRegionMenuCommand();
void MakeRegionCommand(const BlockNum* objects, int16_t count);
