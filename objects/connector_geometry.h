// What the connector geometry files share: the ends on their objects' outlines,
// arrowheads and the quarter ellipse of curved connectors. Pure computations; nothing
// here allocates or writes a block.
#pragma once

#include <cstdint>
#include <vector>

#include "objects/connectors.h"

// An offset under this (1/512 point) counts as none.
constexpr Coord kNoOffset = 64;

// A Coord rounded to drawing coordinates, saturated to 16 bits.
int16_t ToDrawing(Coord c);
Point ToDrawingPoint(const ConnectorPoint& p);
// The length of (dx, dy) as a Coord.
Coord CoordLength(Coord dx, Coord dy);
// Whether two points are closer than kNoOffset on both axes.
bool SamePoint(const ConnectorPoint& a, const ConnectorPoint& b);

// The centre of an end object; a page (or none) counts as 0, 0.
ConnectorPoint EndCentre(BlockNum object);
// Where the ray from `centre` towards `toward` leaves the object's outline; the
// centre itself for shapes without an outline to clip to.
ConnectorPoint ClipToOutline(BlockNum object, ConnectorPoint centre, ConnectorPoint toward);

// Curve Top and Curve Side: the corner the curve turns around.
ConnectorPoint CurveCorner(int32_t shape, ConnectorPoint start, ConnectorPoint end);

// An arrowhead: the triangle tip, left, right; the line ends at base.
struct ConnectorArrow {
  bool present = false;
  ConnectorPoint tip{}, base{}, left{}, right{};
};
// The arrowhead at points[0] (`atDest` false) or points[count-1], pointing from the
// nearest point that differs from the tip.
ConnectorArrow MakeArrow(const ConnectorPoint* points, int16_t count, bool atDest, Coord length,
                         Coord halfWidth);

// The path of a connector before anything is allocated: the ends clipped to their
// outlines (a curve's corner between them), the arrowheads, and the line's points
// with its ends moved back to the arrowheads' bases.
struct ConnectorLayout {
  bool curved = false;
  std::vector<ConnectorPoint> points;  // ends clipped (the arrow tips)
  std::vector<ConnectorPoint> line;    // ends at the arrowheads' bases
  ConnectorArrow dest, source;
};
ConnectorLayout LayoutConnector(const ConnectorTemplate& tmpl, int16_t count,
                                const ConnectorPoint* points);

// The quarter ellipse of a curve from start to end (drawing coordinates): the
// ellipse's bounds, the start angle and the arc. A start and end on one horizontal or
// vertical line give start angle 0 and arc 0: the straight piece is the line from the
// bounds' top-left to their bottom-right.
struct QuarterArc {
  Rect bounds;
  int16_t startAngle;
  int8_t arc;
};
QuarterArc CurveArc(int32_t shape, Point start, Point end);
// The point of the ellipse in `r` at `angle` (degrees clockwise from twelve o'clock).
Point EllipseAt(const Rect& r, int32_t angle);
