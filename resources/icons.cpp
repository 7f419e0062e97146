// The icons of the attribute choices, drawn from small descriptions: a line sample is
// a run pattern of dashes and gaps, a fill sample an 8 x 8 pattern inside a framed
// square.
#include <cstring>

#include "resources/resources.h"

namespace {

constexpr uint32_t kClear = 0x00000000;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kGrey = 0xFF808080;

// A line sample: lengths of dash, gap, dash, gap ... repeated along the line; an
// empty list draws a solid line.
struct LineIcon {
  const char* name;
  std::vector<int> runs;
};

// A fill sample: one byte per row, the high bit leftmost, a set bit black.
struct FillIcon {
  const char* name;
  uint8_t rows[8];
};

const LineIcon kLineIcons[] = {
    {"SOLID_ICO", {}},
    {"DOT_ICO", {2, 2}},
    {"DASH_ICO", {6, 3}},
    {"DASHDOT_ICO", {6, 3, 2, 3}},
    {"DASHDDOT_ICO", {6, 3, 2, 3, 2, 3}},
};

const FillIcon kFillIcons[] = {
    {"WHITE_ICO", {0, 0, 0, 0, 0, 0, 0, 0}},
    {"GREY_ICO", {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}},
    {"BLACK_ICO", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"FWD_ICO", {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}},
    {"BACK_ICO", {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}},
    {"VERT_ICO", {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08}},
    {"HORL_ICO", {0, 0, 0, 0xFF, 0, 0, 0, 0}},
    {"VERTX_ICO", {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08}},
    {"DIAGX_ICO", {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}},
};

constexpr const char* kNames[] = {
    "NONE_ICO",     "SOLID_ICO", "DOT_ICO",  "DASH_ICO",  "DASHDOT_ICO",
    "DASHDDOT_ICO", "WHITE_ICO", "GREY_ICO", "BLACK_ICO", "FWD_ICO",
    "BACK_ICO",     "VERT_ICO",  "HORL_ICO", "VERTX_ICO", "DIAGX_ICO",
};

// The square of a fill sample, its frame included.
constexpr int kSquareFirst = 4;
constexpr int kSquareLast = ICON_SIZE - 5;
// The line of a line sample: three rows across the middle.
constexpr int kLineTop = ICON_SIZE / 2 - 2;
constexpr int kLineRows = 3;
constexpr int kLineFirst = 2;
constexpr int kLineLast = ICON_SIZE - 3;

struct Canvas {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(ICON_SIZE * ICON_SIZE, kClear);
  void Set(int x, int y, uint32_t colour) {
    pixels[static_cast<size_t>(y) * ICON_SIZE + x] = colour;
  }
};

bool OnSquareEdge(int x, int y) {
  bool inside = x >= kSquareFirst && x <= kSquareLast && y >= kSquareFirst && y <= kSquareLast;
  return inside && (x == kSquareFirst || x == kSquareLast || y == kSquareFirst || y == kSquareLast);
}

// "Nothing": a dotted grey square with the background showing through.
std::vector<uint32_t> DrawNone() {
  Canvas c;
  for (int y = 0; y < ICON_SIZE; ++y) {
    for (int x = 0; x < ICON_SIZE; ++x) {
      if (OnSquareEdge(x, y) && (x + y) % 2 == 0) c.Set(x, y, kGrey);
    }
  }
  return c.pixels;
}

std::vector<uint32_t> DrawLine(const LineIcon& icon) {
  Canvas c;
  size_t run = 0;
  int left = icon.runs.empty() ? 0 : icon.runs[0];
  for (int x = kLineFirst; x <= kLineLast; ++x) {
    bool dash = run % 2 == 0;
    if (dash) {
      for (int y = kLineTop; y < kLineTop + kLineRows; ++y)
        c.Set(x, y, kBlack);
    }
    if (icon.runs.empty()) continue;
    if (--left == 0) {
      run = (run + 1) % icon.runs.size();
      left = icon.runs[run];
    }
  }
  return c.pixels;
}

std::vector<uint32_t> DrawFill(const FillIcon& icon) {
  Canvas c;
  for (int y = kSquareFirst; y <= kSquareLast; ++y) {
    for (int x = kSquareFirst; x <= kSquareLast; ++x) {
      bool black = OnSquareEdge(x, y) || ((icon.rows[y % 8] << (x % 8)) & 0x80) != 0;
      c.Set(x, y, black ? kBlack : kWhite);
    }
  }
  return c.pixels;
}

}  // namespace

std::span<const char* const> AttributeIconNames() {
  return kNames;
}

std::vector<uint32_t> AttributeIconPixels(const char* name) {
  if (!name) return {};
  if (std::strcmp(name, "NONE_ICO") == 0) return DrawNone();
  for (const LineIcon& icon : kLineIcons) {
    if (std::strcmp(name, icon.name) == 0) return DrawLine(icon);
  }
  for (const FillIcon& icon : kFillIcons) {
    if (std::strcmp(name, icon.name) == 0) return DrawFill(icon);
  }
  return {};
}
