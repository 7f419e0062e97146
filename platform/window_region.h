// A set of pixels as non-overlapping rectangles: the invalid area of a window. It may
// grow to cover more than was added (never less), as an invalid area may.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/window.h"

class UpdateRegion {
 public:
  bool Empty() const { return rects_.empty(); }
  void Clear() { rects_.clear(); }
  // The bounding rectangle; (0, 0, 0, 0) when empty.
  WinRect Bounds() const;
  void Add(const WinRect& rect);
  void Subtract(const WinRect& rect);
  // Keeps only what lies inside `rect`.
  void IntersectWith(const WinRect& rect);
  void Offset(int dx, int dy);
  void AddRegion(const UpdateRegion& other);
  bool Contains(WinPoint point) const;
  const std::vector<WinRect>& Rects() const { return rects_; }

  // The most pieces kept before the region becomes its bounding rectangle.
  static constexpr size_t kMostRects = 64;

 private:
  std::vector<WinRect> rects_;
};

bool RectEmpty(const WinRect& rect);
WinRect IntersectRects(const WinRect& a, const WinRect& b);
bool RectContains(const WinRect& rect, WinPoint point);
