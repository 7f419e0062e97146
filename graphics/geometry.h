// Points and rectangles in drawing coordinates (signed 16-bit, y grows downwards).
// A Rect is half-open: it covers top..bottom-1 and left..right-1.
#pragma once

#include <cstdint>

struct Point {
  int16_t v;
  int16_t h;
};

struct Rect {
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
};
