// The graphics layer: points and rectangles, fixed-point arithmetic and angles, and
// the drawing port.
#pragma once

#include "graphics/fixed.h"
#include "graphics/port.h"
