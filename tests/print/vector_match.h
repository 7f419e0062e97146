// Comparing a vector page, rendered by an outside reader, with the screen's own
// drawing of it. Vector renderers antialias where the screen sets whole pixels, so
// the rule allows exactly that and no more: each channel of a rendered pixel must
// lie within the range of the screen's 3 x 3 pixels around it, widened by
// kVectorTolerance (an edge's blend of its neighbours passes; a fill of the wrong
// colour, a missing figure or text in the wrong place does not), and pixels off
// the screen's by more than kVectorTolerance at all must stay a small share.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>

constexpr int kVectorTolerance = 24;

struct VectorMatch {
  int outside = 0;    // pixels outside their neighbourhood's range
  int differing = 0;  // pixels off the screen's own by more than the tolerance
  int compared = 0;
};

// `rendered(x, y)` and `screen(x, y)` give 0xRRGGBB of the same w x h page.
inline VectorMatch MatchVectorPage(int w, int h, const std::function<uint32_t(int, int)>& rendered,
                                   const std::function<uint32_t(int, int)>& screen) {
  VectorMatch m;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      ++m.compared;
      const uint32_t r = rendered(x, y), s = screen(x, y);
      bool differs = false, outside = false;
      for (int shift = 0; shift <= 16; shift += 8) {
        const int v = static_cast<int>((r >> shift) & 0xFF);
        if (std::abs(v - static_cast<int>((s >> shift) & 0xFF)) > kVectorTolerance) differs = true;
        int low = 255, high = 0;
        for (int yy = std::max(0, y - 1); yy <= std::min(h - 1, y + 1); ++yy)
          for (int xx = std::max(0, x - 1); xx <= std::min(w - 1, x + 1); ++xx) {
            const int n = static_cast<int>((screen(xx, yy) >> shift) & 0xFF);
            low = std::min(low, n);
            high = std::max(high, n);
          }
        if (v < low - kVectorTolerance || v > high + kVectorTolerance) outside = true;
      }
      m.differing += differs;
      m.outside += outside;
    }
  return m;
}
