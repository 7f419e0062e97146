// What the connector code shares between its files: the rubber-band entry of
// connector points, rebuilding one connector, and the hierarchy bookkeeping.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/port.h"
#include "store/store.h"

struct WindowRecord;

// Ctrl held: the pointer's smaller offset from where Ctrl was pressed is dropped.
// Alt (with two points or more): the nearer corner of the right angle on the last
// and the first point. Shared by the polygon and connector entries.
struct AxisLock {
  bool held = false;
  Point origin = {0, 0};
};
Point ConstrainedPoint(AxisLock* lock, Point pointer, uint16_t mods, const Point* points,
                       int16_t count);

// Follows the pointer with a rubber band (XOR, 1-point black pen) from the last of
// `points`, the placed segments drawn with it. Each press hit-tests nodes and
// regions: a hit ends the entry (its point appended, *hit set); a miss appends a bend
// while `bends` is set and fewer than `maxBends` bends are stored. Escape or a
// double click cancels (false). The feedback is erased in every case.
bool EnterConnectorPoints(BlockNum page, WindowRecord* record, std::vector<Point>* points,
                          bool bends, int16_t maxBends, BlockNum* hit);

// Reads the connector and builds it again from its template and stored bends;
// false (nothing shown) when the rebuild failed.
bool RebuildConnector(BlockNum connector);

// A valid block (not the root) of the given kind.
bool IsKindOf(BlockNum block, int32_t kind);
// Whether the object is a node standing for another object (a port node).
bool IsPortNode(BlockNum object);
// The steps a new or reconnected connector triggers in the page hierarchy.
void ConnectorBookkeeping(BlockNum connector);
// Deletes a hidden cross link, when the number really names one.
void DeleteCrossLink(BlockNum link);
