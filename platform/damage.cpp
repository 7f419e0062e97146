// Merging changed areas into a few rectangles.
#include "platform/damage.h"

#include <algorithm>
#include <cstdint>

namespace {

int64_t Area(const raster::IRect& r) {
  return static_cast<int64_t>(r.r - r.l) * (r.b - r.t);
}

raster::IRect Bounds(const raster::IRect& a, const raster::IRect& b) {
  return raster::IRect{std::min(a.l, b.l), std::min(a.t, b.t), std::max(a.r, b.r),
                       std::max(a.b, b.b)};
}

// Whether one rectangle for both costs no more pixels than the two apart.
bool Mergeable(const raster::IRect& a, const raster::IRect& b) {
  return !raster::Intersect(a, b).Empty() || Area(Bounds(a, b)) <= Area(a) + Area(b);
}

}  // namespace

void DamageList::Add(const raster::IRect& added) {
  if (added.Empty()) return;
  raster::IRect r = added;
  for (;;) {
    // Every merge removes one rectangle, so this ends.
    size_t i = 0;
    while (i < count_ && !Mergeable(rects_[i], r))
      ++i;
    if (i < count_) {
      r = Bounds(r, rects_[i]);
      Remove(i);
      continue;
    }
    if (count_ < kMost) break;
    size_t best = 0;
    int64_t growth = INT64_MAX;
    for (size_t j = 0; j < count_; ++j) {
      int64_t g = Area(Bounds(rects_[j], r)) - Area(rects_[j]);
      if (g < growth) {
        growth = g;
        best = j;
      }
    }
    r = Bounds(r, rects_[best]);
    Remove(best);
  }
  rects_[count_++] = r;
}
