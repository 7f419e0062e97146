// The graphics layer: points and rectangles, fixed-point arithmetic and angles.
#pragma once

#include "graphics/fixed.h"
