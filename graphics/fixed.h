// Fixed-point arithmetic, square roots and whole-degree trigonometry.
//
// Fixed is 16.16; Coord is 17.15 (one unit is one drawing unit, a point at 100 %).
// 0x7FFFFFFF and 0x80000001 stand for plus and minus infinity. Everything here is
// integer arithmetic with the truncation, rounding and saturation rules stated for
// each operation; nothing allocates or touches a device.
#pragma once

#include <cstdint>

#include "graphics/geometry.h"

using Fixed = int32_t;
using Coord = int32_t;

constexpr Fixed FIXED_ONE = 0x00010000;
constexpr Fixed FIXED_INFINITY = 0x7FFFFFFF;
constexpr Fixed FIXED_MINUS_INFINITY = static_cast<Fixed>(0x80000001);

// Conversions.
Coord CoordFromInt(int32_t n);
int32_t CoordToInt(Coord s);
int32_t FixedRound(Fixed f);
Fixed FixedSnap(Fixed f);

// Arithmetic.
Fixed FixedMul(Fixed a, Fixed b);
int32_t FixedScale(Fixed factor, int32_t value);
Fixed FixedDiv(Fixed a, Fixed b);
int32_t FixedDivInt(int32_t a, int32_t n);

// Roots and distances.
int32_t IntSqrt(uint32_t x);
Fixed FixedSqrt(Fixed f);
int32_t CoordDistance(Coord x1, Coord y1, Coord x2, Coord y2);
bool PointInEllipse(Coord px, Coord py, Coord height, Coord width, Coord cx, Coord cy);

// Trigonometry: angles in whole degrees clockwise from twelve o'clock.
Fixed SinDeg(int32_t d);
Fixed CosDeg(int32_t d);
Fixed SinFixedDeg(Fixed f);
Fixed CosFixedDeg(Fixed f);
int32_t AtanDeg(Fixed t);
int32_t SlopeAngle(int32_t dx, int32_t dy);
Fixed AtanFixedDeg(Fixed t);
Fixed Atan2FixedDeg(Fixed x, Fixed y);
int32_t EllipsePointAngle(const Rect& r, Point p);

// The two tables (91 entries each, for 0 to 90 degrees).
extern const Fixed kSineTable[91];
extern const Fixed kTangentTable[91];
