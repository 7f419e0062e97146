/*
 * Checks the tables that turn pattern names, pattern numbers, transfer modes and arc angles into
 * the codes used for drawing. Each test walks a table of inputs and expected codes and prints the
 * failing input. The cases cover the listed values and also the fallback for values outside them,
 * since each mapping must return something usable. No state is shared, so the tests can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/port.h"

namespace {

// Names that match nothing, such as VERT, GRAY and the empty string, get the same 0x0007 as BLACK.
// DOT, DDOT and DDDOT differ from their second or third letter on, so their tests cannot hide one
// another.
TEST(Codes, PenCodeForNameTestsPrefixesInOrder) {
  struct Case {
    const char* name;
    uint16_t code;
  } cases[] = {
      {"NULL", 0x0500}, {"BLACK", 0x0007},  {"BACK", 0x0007}, {"WHITE", 0x0006},
      {"DASH", 0x0107}, {"DOT", 0x0207},    {"DDOT", 0x0307}, {"DDDOT", 0x0407},
      {"GRAY", 0x0007}, {"DKGRAY", 0x0007}, {"VERT", 0x0007}, {"", 0x0007},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PenCodeForName(c.name), c.code) << c.name;
}

// VERTX has its own code, but the longer VERTXX falls back to the code of VERT, so VERTX is not
// matched as a plain prefix. DKGRAY, DOT and DIAGX share 0x0205, and LTGRAY gets the same 0x0000
// as BLACK. Unlike for pens, BACK has a code of its own.
TEST(Codes, BrushCodeForNameTestsPrefixesInOrder) {
  struct Case {
    const char* name;
    uint16_t code;
  } cases[] = {
      {"NULL", 0x0100},   {"BLACK", 0x0000},  {"GRAY", 0x007F},   {"WHITE", 0x00FF},
      {"FWD", 0x0202},    {"BACK", 0x0203},   {"VERTX", 0x0204},  {"VERT", 0x0201},
      {"HORL", 0x0200},   {"DIAGX", 0x0205},  {"DKGRAY", 0x0205}, {"DOT", 0x0205},
      {"LTGRAY", 0x0000}, {"VERTXX", 0x0201},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BrushCodeForName(c.name), c.code) << c.name;
}

// Several numbers share one pen. Numbers without a special pen, -1 among them, draw black, while 0
// gives no pen at all.
TEST(Codes, LinePatternNumbers) {
  struct Case {
    int16_t style;
    uint16_t code;
  } cases[] = {
      {0, PEN_CODE_NONE},         {3, PEN_CODE_DOT},    {21, PEN_CODE_DOT},
      {24, PEN_CODE_DOT},         {102, PEN_CODE_DOT},  {13, PEN_CODE_WHITE},
      {20, PEN_CODE_WHITE},       {103, PEN_CODE_DASH}, {104, PEN_CODE_DASHDOT},
      {105, PEN_CODE_DASHDOTDOT}, {1, PEN_CODE_BLACK},  {25, PEN_CODE_BLACK},
      {-1, PEN_CODE_BLACK},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PenCodeForLinePattern(c.style), c.code) << c.style;
}

// Rows are grouped by result, with the styles that lead to it. Numbers outside the known patterns,
// such as -5, 109 and 116, give white, whereas unknown line patterns give black.
TEST(Codes, FillPatternNumbers) {
  struct Row {
    uint16_t code;
    std::initializer_list<int16_t> styles;
  } rows[] = {
      {BRUSH_CODE_BLACK, {1}},
      {BRUSH_CODE_DKGRAY, {2, 3, 5, 7}},
      {BRUSH_CODE_GRAY, {4, 9, 16, 19, 37}},
      {BRUSH_CODE_LTGRAY, {10, 15, 17, 18, 21, 22, 23, 24, 29, 32, 33, 36, 38}},
      {HatchBrushCode(HATCH_VERTICAL), {6, 8, 111}},
      {HatchBrushCode(HATCH_HORIZONTAL), {25, 27, 110}},
      {HatchBrushCode(HATCH_FDIAGONAL), {26, 28, 112}},
      {HatchBrushCode(HATCH_BDIAGONAL), {35, 113}},
      {HatchBrushCode(HATCH_CROSS), {11, 12, 30, 114}},
      {HatchBrushCode(HATCH_DIAGCROSS), {14, 31, 34, 115}},
      {BRUSH_CODE_WHITE, {0, 13, 20, 39, 109, 116, -5}},
  };
  for (const Row& row : rows)
    for (int16_t style : row.styles)
      EXPECT_EQ(BrushCodeForFillPattern(style), row.code) << style;
}

// Modes 1 to 3 and the same numbers plus 8 give the same operation, for example 2 and 10. The
// other modes listed, 0, 4, 8 and 12, all copy.
TEST(Codes, RasterOpForMode) {
  struct Case {
    int16_t mode, rop;
  } cases[] = {
      {1, ROP2_MASKPEN},     {9, ROP2_MASKPEN},      {2, ROP2_NOTXORPEN}, {10, ROP2_NOTXORPEN},
      {3, ROP2_MERGENOTPEN}, {11, ROP2_MERGENOTPEN}, {8, ROP2_COPYPEN},   {0, ROP2_COPYPEN},
      {4, ROP2_COPYPEN},     {12, ROP2_COPYPEN},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RasterOpForMode(c.mode), c.rop) << c.mode;
}

TEST(Codes, PatternTableOrderAndPadding) {
  EXPECT_STREQ(kPatternNames[PAT_WHITE].name, "WHITE");
  EXPECT_STREQ(kPatternNames[PAT_VERTX].name, "VERTX");
  EXPECT_STREQ(kPatternNames[PAT_DDDOT].name, "DDDOT");
  PatternName p = MakePatternName("DOT");
  EXPECT_EQ(std::memcmp(p.name, "DOT\0\0\0\0\0", 8), 0);
  // Longer names are cut to the eight bytes; no name gives an empty one.
  p = MakePatternName("VERYLONGNAME");
  // All eight bytes are taken by letters and no terminating zero is left, so the name has to be
  // compared by length and not as a C string.
  EXPECT_EQ(std::memcmp(p.name, "VERYLONG", 8), 0);
  p = MakePatternName(nullptr);
  EXPECT_EQ(std::memcmp(p.name, "\0\0\0\0\0\0\0\0", 8), 0);
}

// Which quarter FrameArcShape draws for a start and an extent.
TEST(Codes, ArcQuarterFromStartAndExtent) {
  // A positive or zero extent takes the start as the quarter. A negative one takes start plus
  // extent, raised by 360 when below zero: 10 - 100 = -90 gives 270. The result is -1 unless that
  // angle is 0, 90, 180 or 270, so a start of 360 is refused.
  struct Case {
    int16_t start, extent, quarter;
  } cases[] = {
      {0, 90, 0},    {90, 90, 90},  {180, 45, 180}, {270, 1000, 270}, {45, 90, -1},
      {90, -90, 0},  {0, -90, 270}, {180, -90, 90}, {30, -30, 0},     {10, -100, 270},
      {360, 90, -1}, {-90, 90, -1}, {90, 0, 90},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ArcQuarter(c.start, c.extent), c.quarter) << c.start << "," << c.extent;
}

}  // namespace
