// The icons of the Connector Attributes dialog: where the arrowheads sit on a line,
// and the three connector shapes, each shape in two directions.
#include <cstdlib>
#include <cstring>

#include "resources/resources.h"

namespace {

constexpr uint32_t kClear = 0x00000000;
constexpr uint32_t kBlack = 0xFF000000;

// The ends of the sample lines, inside the icon's margin.
constexpr int kNear = 3;
constexpr int kFar = ICON_SIZE - 4;
constexpr int kMiddle = ICON_SIZE / 2;
constexpr int kArrowLength = 8;
constexpr int kArrowHalfWidth = 4;

struct Canvas {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(ICON_SIZE * ICON_SIZE, kClear);
  void Set(int x, int y) {
    if (x < 0 || y < 0 || x >= ICON_SIZE || y >= ICON_SIZE) return;
    pixels[static_cast<size_t>(y) * ICON_SIZE + x] = kBlack;
  }
  // Two pixels wide, so that the line survives scaling down.
  void Dot(int x, int y) {
    Set(x, y);
    Set(x + 1, y);
    Set(x, y + 1);
    Set(x + 1, y + 1);
  }
  void Line(int x0, int y0, int x1, int y1) {
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, error = dx + dy;
    for (;;) {
      Dot(x0, y0);
      if (x0 == x1 && y0 == y1) return;
      int twice = 2 * error;
      if (twice >= dy) {
        error += dy;
        x0 += sx;
      }
      if (twice <= dx) {
        error += dx;
        y0 += sy;
      }
    }
  }
};

int IntSqrt(int n) {
  int r = 0;
  while ((r + 1) * (r + 1) <= n)
    ++r;
  return r;
}

// A filled arrowhead on the middle line with its tip at x = tip, pointing away from
// the line's other end (direction -1: left, 1: right).
void Arrowhead(Canvas* c, int tip, int direction) {
  for (int i = 0; i <= kArrowLength; ++i) {
    int half = i * kArrowHalfWidth / kArrowLength;
    for (int y = kMiddle - half; y <= kMiddle + half + 1; ++y)
      c->Set(tip - direction * i, y);
  }
}

std::vector<uint32_t> DrawArrows(bool atDestination, bool atSource) {
  Canvas c;
  c.Line(kNear, kMiddle, kFar, kMiddle);
  if (atDestination) Arrowhead(&c, kFar + 1, 1);
  if (atSource) Arrowhead(&c, kNear, -1);
  return c.pixels;
}

// A quarter ellipse around `centre` towards the corner (cornerX, cornerY): it leaves
// one end along a side of the rectangle they span and reaches the other along the
// other side.
std::vector<uint32_t> DrawQuarter(int centreX, int centreY, int cornerX, int cornerY) {
  Canvas c;
  const int a = std::abs(cornerX - centreX), b = std::abs(cornerY - centreY);
  const int sx = cornerX > centreX ? 1 : -1, sy = cornerY > centreY ? 1 : -1;
  // Stepping along both axes leaves no gaps where the arc runs steep or flat.
  for (int dx = 0; dx <= a; ++dx)
    c.Dot(centreX + sx * dx, centreY + sy * (b * IntSqrt(a * a - dx * dx) / a));
  for (int dy = 0; dy <= b; ++dy)
    c.Dot(centreX + sx * (a * IntSqrt(b * b - dy * dy) / b), centreY + sy * dy);
  return c.pixels;
}

std::vector<uint32_t> DrawStraight(bool rising) {
  Canvas c;
  if (rising) {
    c.Line(kNear, kFar, kFar, kNear);
  } else {
    c.Line(kNear, kNear, kFar, kFar);
  }
  return c.pixels;
}

constexpr const char* kNames[] = {
    "atl", "atr", "abl", "abr", "strtl", "strtr", "ctl", "ctr", "csl", "csr",
};

}  // namespace

std::span<const char* const> ConnectorIconNames() {
  return kNames;
}

std::vector<uint32_t> ConnectorIconPixels(const char* name) {
  if (!name) return {};
  auto is = [name](const char* candidate) { return std::strcmp(name, candidate) == 0; };
  if (is("atl")) return DrawArrows(true, false);
  if (is("atr")) return DrawArrows(false, true);
  if (is("abl")) return DrawArrows(true, true);
  if (is("abr")) return DrawArrows(false, false);
  if (is("strtl")) return DrawStraight(true);
  if (is("strtr")) return DrawStraight(false);
  // Curve Top: from a lower end up first, then across to the upper one; Curve Side:
  // across first, then up. The corner is where the two sides meet.
  if (is("ctl")) return DrawQuarter(kFar, kFar, kNear, kNear);
  if (is("ctr")) return DrawQuarter(kNear, kFar, kFar, kNear);
  if (is("csl")) return DrawQuarter(kNear, kNear, kFar, kFar);
  if (is("csr")) return DrawQuarter(kFar, kNear, kNear, kFar);
  return {};
}
