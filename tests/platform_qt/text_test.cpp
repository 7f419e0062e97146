// Fonts and text: classic height rules, face names, stable metrics on the pinned
// test fonts, the two code pages, and text drawn at the program's positions.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/codepage.h"
#include "platform/gdi.h"
#include "platform/metafile.h"
#include "tests/platform_qt/draw_support.h"

namespace {

// Checks text through real drawing contexts: a font description is built, selected into a small
// bitmap, then measured or drawn and read back pixel by pixel. Font fills in the description and
// FontDc owns the context and font for one test's scope, so most tests only compare what the
// measuring calls report with one another or with the pixels. Two tests use metafile and
// information contexts, where there are no pixels to read. The code page test needs no context at
// all.
LogFont Font(const char* face, int16_t height, uint8_t charSet = CHARSET_ANSI,
             int16_t weight = 400) {
  // Fields not set below stay zero. The snprintf cuts a face name that is too long and still
  // terminates it.
  LogFont lf{};
  lf.height = height;
  lf.weight = weight;
  lf.charSet = charSet;
  std::snprintf(lf.faceName, sizeof lf.faceName, "%s", face);
  return lf;
}

// A bitmap context with a font selected; deletes both.
struct FontDc {
  DcHandle dc;
  GdiObject font;
  FontDc(const LogFont& lf, int16_t w = 120, int16_t h = 40)
      : dc(CreateBitmapDc(w, h)), font(CreateFontFrom(lf)) {
    SelectObject(dc, font);
  }
  ~FontDc() {
    // The font must leave the context before it is deleted, so the stock font takes its place
    // first.
    SelectObject(dc, GetStockObject(STOCK_SYSTEM_FONT));
    DeleteObject(font);
    DeleteDc(dc);
  }
};

// With h = 20, a positive height may give a cell of 18 to 20, while -20 must give exactly 20 once
// the internal leading is taken off the cell height.
TEST(Fonts, PositiveHeightIsTheCellAndNegativeTheCharacter) {
  for (int16_t h : {8, 12, 20, 33}) {
    FontDc f(Font("Helv", h));
    TextMetrics tm;
    ASSERT_TRUE(GetTextMetrics(f.dc, &tm));
    EXPECT_LE(tm.height, h);
    EXPECT_GE(tm.height, h - 2) << h;  // the largest size that fits the cell
    EXPECT_EQ(tm.ascent + tm.descent, tm.height);
    EXPECT_GT(tm.aveCharWidth, 0);
    EXPECT_GE(tm.maxCharWidth, tm.aveCharWidth);
    EXPECT_EQ(tm.overhang, 0);
    FontDc g(Font("Helv", static_cast<int16_t>(-h)));
    ASSERT_TRUE(GetTextMetrics(g.dc, &tm));
    EXPECT_EQ(tm.height - tm.internalLeading, h);
  }
}

TEST(Fonts, MetricsAreStableAndExtentsAddUp) {
  TextMetrics a, b;
  {
    FontDc f(Font("Tms Rmn", 18, CHARSET_ANSI, 700));
    ASSERT_TRUE(GetTextMetrics(f.dc, &a));
    DevPoint whole = GetTextExtent(f.dc, "Hello", 5);
    int sum = 0;
    // Measures one character per pass. The sum equals the whole string's width only if no kerning
    // or rounding enters between characters.
    for (const char* c = "Hello"; *c != '\0'; ++c)
      sum += GetTextExtent(f.dc, c, 1).x;
    EXPECT_EQ(whole.x, sum);
    EXPECT_EQ(whole.y, a.height);
    EXPECT_GT(whole.x, 0);
    EXPECT_EQ(a.weight, 700);
  }
  // The first context and font are gone by now, so equal metrics come from a font created afresh.
  FontDc g(Font("Tms Rmn", 18, CHARSET_ANSI, 700));
  ASSERT_TRUE(GetTextMetrics(g.dc, &b));
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

TEST(Fonts, ExtentsAreInLogicalUnits) {
  FontDc f(Font("Helv", 20));
  DevPoint px = GetTextExtent(f.dc, "Wide text", 9);
  // Two logical units now make one pixel, so a height of 40 is 20 pixels and the extents should
  // come out doubled, give or take one for rounding.
  SetMapMode(f.dc, MAP_ANISOTROPIC);
  SetWindowExt(f.dc, 2, 2);
  SetViewportExt(f.dc, 1, 1);
  SelectObject(f.dc, GetStockObject(STOCK_SYSTEM_FONT));
  LogFont lf = Font("Helv", 40);  // the same 20 pixels
  GdiObject big = CreateFontFrom(lf);
  SelectObject(f.dc, big);
  DevPoint logical = GetTextExtent(f.dc, "Wide text", 9);
  EXPECT_NEAR(logical.x, 2 * px.x, 1);
  EXPECT_NEAR(logical.y, 2 * px.y, 1);
  // Puts the fixture's own font back so that big is no longer selected when it is deleted.
  SelectObject(f.dc, f.font);
  DeleteObject(big);
}

TEST(Fonts, FaceNamesOfSubstitutedAndRealisedFaces) {
  struct Case {
    const char* asked;
    const char* reported;
  };
  // Names match without regard to case and are reported in their proper spelling; an unknown face
  // reports the fallback that was really used.
  const Case cases[] = {{"Script", "Script"},
                        {"script", "Script"},
                        {"Helv", "Helv"},
                        {"Modern", "Modern"},
                        {"Times New Roman", "Times New Roman"},
                        {"DejaVu Serif", "DejaVu Serif"},
                        {"No Such Face", "DejaVu Sans"}};
  for (const Case& c : cases) {
    FontDc f(Font(c.asked, 12));
    char face[32] = {};
    // The returned length leaves out the terminator, so "Helv" gives 4.
    EXPECT_EQ(GetTextFace(f.dc, face, sizeof face), static_cast<int16_t>(std::strlen(c.reported)));
    EXPECT_STREQ(face, c.reported) << c.asked;
  }
}

TEST(CodePages, AnsiAndOemBytes) {
  struct Case {
    uint8_t set, byte;
    char16_t want;
  };
  // The same byte differs by set: 0x80 is the euro sign in ANSI but U+00C7 in OEM.
  const Case cases[] = {{CHARSET_ANSI, 0xAB, 0x00AB}, {CHARSET_ANSI, 0xBB, 0x00BB},
                        {CHARSET_ANSI, 0x80, 0x20AC}, {CHARSET_ANSI, 0x93, 0x201C},
                        {CHARSET_ANSI, 0x41, 0x0041}, {CHARSET_OEM, 0xC4, 0x2500},
                        {CHARSET_OEM, 0xAB, 0x00BD},  {CHARSET_OEM, 0xBB, 0x2557},
                        {CHARSET_OEM, 0x80, 0x00C7},  {CHARSET_OEM, 0xE1, 0x00DF}};
  for (const Case& c : cases) {
    EXPECT_EQ(ByteToUnicode(c.set, c.byte), c.want) << int{c.set} << " " << int{c.byte};
  }
  EXPECT_EQ(UnicodeToAnsiByte(0x20AC), 0x80);
  // The box line has no ANSI byte; -1 lies outside 0 to 255, so it can't be mistaken for one.
  EXPECT_EQ(UnicodeToAnsiByte(0x2500), -1);
}

TEST(Text, OemBoxLineIsDrawnAsALine) {
  FontDc f(Font("Courier", 16, CHARSET_OEM), 40, 24);
  SetBkMode(f.dc, BK_TRANSPARENT);
  const char line[] = "\xC4\xC4";
  TextOut(f.dc, 4, 2, line, 2);
  // The starting bounds lie outside the bitmap, so the first black pixel replaces them all. If
  // nothing is drawn, bottom stays -1 and the assertion below stops the test.
  int top = 99, bottom = -1, left = 99, right = -1;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 40; ++x) {
      if (drawtest::Pixel(f.dc, x, y) != 0xFF000000u) continue;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  ASSERT_GE(bottom, 0);
  EXPECT_LE(bottom - top, 2);                                       // a thin horizontal bar ...
  EXPECT_GE(right - left + 1, GetTextExtent(f.dc, line, 2).x - 1);  // ... across both cells
}

TEST(Text, OpaqueBackgroundFillsTheCellOnly) {
  FontDc f(Font("Helv", 16));
  SetBkColor(f.dc, RgbColor(255, 0, 0));
  TextOut(f.dc, 10, 5, "Ab", 2);
  DevPoint ext = GetTextExtent(f.dc, "Ab", 2);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 120; ++x) {
      bool inCell = x >= 10 && x < 10 + ext.x && y >= 5 && y < 5 + ext.y;
      uint32_t p = drawtest::Pixel(f.dc, x, y);
      if (inCell) {
        // Only pure background or pure text colour passes, so smoothed glyph edges would fail
        // here.
        EXPECT_TRUE(p == 0xFFFF0000u || p == 0xFF000000u) << x << "," << y;
      } else {
        EXPECT_EQ(p, 0xFFFFFFFFu) << x << "," << y;
      }
    }
  }
}

TEST(Text, AdvancesAndAlignmentPlaceEachCharacter) {
  FontDc one(Font("Helv", 16)), two(Font("Helv", 16));
  SetBkMode(one.dc, BK_TRANSPARENT);
  SetBkMode(two.dc, BK_TRANSPARENT);
  // The advances replace the glyphs' own widths: starting at 3, the characters land at 3, 23 and
  // 43, as in the three separate calls.
  const int16_t advances[] = {20, 20, 20};
  ExtTextOut(one.dc, 3, 4, "iWi", 3, advances);
  TextOut(two.dc, 3, 4, "i", 1);
  TextOut(two.dc, 23, 4, "W", 1);
  TextOut(two.dc, 43, 4, "i", 1);
  EXPECT_EQ(drawtest::Pixels(one.dc), drawtest::Pixels(two.dc));

  TextMetrics tm;
  ASSERT_TRUE(GetTextMetrics(one.dc, &tm));
  FontDc base(Font("Helv", 16)), top(Font("Helv", 16));
  SetTextAlign(base.dc, ALIGN_BASELINE);
  TextOut(base.dc, 5, 30, "Hg", 2);
  // Top-aligned text has its baseline one ascent below y, so starting at 30 - ascent puts it on
  // the same baseline as above.
  TextOut(top.dc, 5, static_cast<int16_t>(30 - tm.ascent), "Hg", 2);
  EXPECT_EQ(drawtest::Pixels(base.dc), drawtest::Pixels(top.dc));

  SetTextAlign(top.dc, ALIGN_UPDATECP);
  MoveTo(top.dc, 7, 0);
  // The text starts at the current position, x = 7, and not at the 0 passed here; drawing then
  // moves that position on by the text's width.
  TextOut(top.dc, 0, 0, "Hg", 2);
  EXPECT_EQ(CurrentPosition(top.dc).x, 7 + GetTextExtent(top.dc, "Hg", 2).x);
}

TEST(Text, MetafileContextsMeasureNothing) {
  DcHandle mdc = CreateMetafileDc();
  TextMetrics tm;
  EXPECT_FALSE(GetTextMetrics(mdc, &tm));
  EXPECT_EQ(GetTextExtent(mdc, "abc", 3).x, 0);
  // Closing the context yields a metafile, which has to be deleted in its turn.
  DeleteMetafile(CloseMetafileDc(mdc));
}

TEST(Text, InfoContextsMeasureLikeBitmaps) {
  DcHandle ic = CreateInfoDc(300, 300, 2400, 3300);
  EXPECT_EQ(DcDpiX(ic), 300);
  FontDc f(Font("Helv", 24));
  GdiObject font = CreateFontFrom(Font("Helv", 24));
  SelectObject(ic, font);
  // The font height is in device units under the default mapping, so the 300 dpi resolution does
  // not change the width.
  EXPECT_EQ(GetTextExtent(ic, "measure", 7).x, GetTextExtent(f.dc, "measure", 7).x);
  EXPECT_EQ(DcPixels(ic, nullptr, nullptr, nullptr), nullptr);
  SelectObject(ic, GetStockObject(STOCK_SYSTEM_FONT));
  DeleteObject(font);
  DeleteDc(ic);
}

}  // namespace
