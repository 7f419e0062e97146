// Fonts realised from logical fonts through Qt, with the classic height rules,
// face substitution, and glyph coverage masks for drawing glyph by glyph.
#pragma once

#include <QtGui/QFont>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi.h"

struct GlyphMask {
  int left = 0, top = 0;  // offset from the pen position at the cell's top
  int width = 0, height = 0;
  // The ink as runs of a row: [x0, x1) of row y, relative to left and top.
  struct Run {
    int y, x0, x1;
  };
  std::vector<Run> runs;
};

struct RealFont {
  QFont font;
  int ascent = 0, descent = 0, internalLeading = 0, externalLeading = 0;
  int aveWidth = 0, maxWidth = 0;
  int underlinePos = 0, strikePos = 0, lineWidth = 1;  // below / above the baseline
  LogFont asked{};
  std::string face;  // the face name reported for it
  std::array<int, 256> advance{};
  // The unhinted advances in pixels: what explicit-advance layout sums, so that
  // rounding each character's width does not pile up along a line.
  std::array<double, 256> exactAdvance{};
  std::array<std::unique_ptr<GlyphMask>, 256> glyphs;  // made when first drawn
  const GlyphMask& Glyph(uint8_t byte);
  int Height() const { return ascent + descent; }
};

// The realised font for a logical font at a device height in pixels (signed as in
// LogFont) and average width in pixels (0 = natural).
RealFont& RealizeFont(const LogFont& font, int pixelHeight, int pixelWidth);
// Whether fonts are restricted to the fixed test families.
bool FontsPinned();
