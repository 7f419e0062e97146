#include "platform/window_region.h"
#include "platform/narrow.h"

#include <algorithm>

namespace {

// Appends the parts of `a` outside `b` (at most four).
void AppendDifference(const WinRect& a, const WinRect& b, std::vector<WinRect>* out) {
  WinRect cut = IntersectRects(a, b);
  if (RectEmpty(cut)) {
    out->push_back(a);
    return;
  }
  // The top and bottom pieces take the full width, the side pieces only the rows of the cut, so
  // none overlap. (0, 0, 10, 10) without (3, 3, 6, 6) gives (0, 0, 10, 3), (0, 6, 10, 10), (0, 3,
  // 3, 6) and (6, 3, 10, 6).
  if (a.top < cut.top) out->push_back({a.left, a.top, a.right, cut.top});
  if (cut.bottom < a.bottom) out->push_back({a.left, cut.bottom, a.right, a.bottom});
  if (a.left < cut.left) out->push_back({a.left, cut.top, cut.left, cut.bottom});
  if (cut.right < a.right) out->push_back({cut.right, cut.top, a.right, cut.bottom});
}

}  // namespace

bool RectEmpty(const WinRect& rect) {
  // Inverted rectangles count as empty too.
  return rect.left >= rect.right || rect.top >= rect.bottom;
}

WinRect IntersectRects(const WinRect& a, const WinRect& b) {
  WinRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
  if (RectEmpty(r)) return {0, 0, 0, 0};
  return r;
}

// Right and bottom are exclusive, so rectangles that touch share no point.
bool RectContains(const WinRect& rect, WinPoint point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
         point.y < rect.bottom;
}

// The result may cover pixels that are not in the region.
WinRect UpdateRegion::Bounds() const {
  if (rects_.empty()) return {0, 0, 0, 0};
  WinRect b = rects_.front();
  for (const WinRect& r : rects_) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

void UpdateRegion::Add(const WinRect& rect) {
  if (RectEmpty(rect)) return;
  // Keep the rectangles disjoint: add only the pieces not covered yet.
  std::vector<WinRect> pieces{rect};
  for (const WinRect& have : rects_) {
    std::vector<WinRect> rest;
    for (const WinRect& piece : pieces)
      AppendDifference(piece, have, &rest);
    pieces.swap(rest);
    if (pieces.empty()) return;
  }
  rects_.insert(rects_.end(), pieces.begin(), pieces.end());
  // Thousands of small invalidations (a layout of many boxes, a long erase) would
  // make every later Add walk thousands of pieces: past a few dozen the region
  // becomes its bounding rectangle. Painting more than was invalidated is always
  // right; only a little more is drawn.
  if (rects_.size() > kMostRects) rects_.assign(1, Bounds());
}

void UpdateRegion::Subtract(const WinRect& rect) {
  if (RectEmpty(rect)) return;
  std::vector<WinRect> rest;
  for (const WinRect& have : rects_)
    AppendDifference(have, rect, &rest);
  rects_.swap(rest);
}

void UpdateRegion::IntersectWith(const WinRect& rect) {
  std::vector<WinRect> rest;
  for (const WinRect& have : rects_) {
    WinRect cut = IntersectRects(have, rect);
    if (!RectEmpty(cut)) rest.push_back(cut);
  }
  rects_.swap(rest);
}

void UpdateRegion::Offset(int dx, int dy) {
  std::vector<WinRect> moved;
  for (const WinRect& r : rects_) {
    WinRect m{Clamp16(r.left + dx), Clamp16(r.top + dy), Clamp16(r.right + dx),
              Clamp16(r.bottom + dy)};
    // A rectangle pushed past the coordinate limit shrinks, and is dropped once clamping leaves it
    // no width or height.
    if (!RectEmpty(m)) moved.push_back(m);
  }
  rects_.swap(moved);
}

void UpdateRegion::AddRegion(const UpdateRegion& other) {
  // Goes through Add, as the two regions may overlap.
  for (const WinRect& r : other.rects_)
    Add(r);
}

bool UpdateRegion::Contains(WinPoint point) const {
  return std::any_of(rects_.begin(), rects_.end(),
                     [&](const WinRect& r) { return RectContains(r, point); });
}
