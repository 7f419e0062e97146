// Where an image changed since it was last shown: a few rectangles that together
// cover every changed pixel, so that only they need composing and showing again.
#pragma once

#include <cstddef>

#include "platform/raster.h"

class DamageList {
 public:
  // Adds a changed area. Rectangles that overlap, or whose bounds waste nothing, are
  // merged; past kMost, the new one joins the rectangle it enlarges least.
  void Add(const raster::IRect& r);
  bool Empty() const { return count_ == 0; }
  size_t Count() const { return count_; }
  const raster::IRect* begin() const { return rects_; }
  const raster::IRect* end() const { return rects_ + count_; }
  void Clear() { count_ = 0; }

  static constexpr size_t kMost = 8;

 private:
  void Remove(size_t i) { rects_[i] = rects_[--count_]; }

  raster::IRect rects_[kMost];
  size_t count_ = 0;
};
