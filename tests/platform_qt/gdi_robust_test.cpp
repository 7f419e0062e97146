// Extreme but legal inputs: mappings that throw figures far beyond the 16-bit
// range, wide pens, and handles of the wrong kind. Nothing may overflow, allocate
// without bound, or draw outside what can be seen.
#include <gtest/gtest.h>

#include <functional>

#include "platform/gdi.h"
#include "tests/platform_qt/draw_support.h"

namespace {

struct ExtremeCase {
  const char* name;
  std::function<void(DcHandle)> draw;
};

// A 16 x 16 image behind a mapping whose device coordinates reach about +-2^31.
TEST(Robust, FiguresUnderExtremeMappingsDoNotOverflow) {
  const DevPoint pts[] = {{0, 0}, {32767, 0}, {32767, 32767}, {0, 32767}};
  const ExtremeCase cases[] = {
      {"rectangle", [](DcHandle dc) { DrawRectangle(dc, 0, 0, 32767, 32767); }},
      {"ellipse", [](DcHandle dc) { DrawEllipse(dc, 0, 0, 32767, 32767); }},
      {"round rect", [](DcHandle dc) { DrawRoundRect(dc, 0, 0, 32767, 32767, 900, 900); }},
      {"arc", [](DcHandle dc) { DrawArc(dc, 0, 0, 32767, 32767, 32767, 0, 0, 32767); }},
      {"pie", [](DcHandle dc) { DrawPie(dc, 0, 0, 32767, 32767, 32767, 0, 0, 32767); }},
      {"polygon", [&](DcHandle dc) { DrawPolygon(dc, pts, 4); }},
      {"polyline", [&](DcHandle dc) { DrawPolyline(dc, pts, 4); }},
      {"line", [](DcHandle dc) { MoveTo(dc, 0, 0), LineTo(dc, 32767, 32767); }},
      {"patblt", [](DcHandle dc) { PatBlt(dc, 0, 0, 32767, 32767, ROP3_DSTINVERT); }},
  };
  for (int width : {1, 3}) {
    for (int style : {PEN_STYLE_SOLID, PEN_STYLE_DOT}) {
      for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " width " << width << " style " << style);
        DcHandle dc = CreateBitmapDc(16, 16);
        ASSERT_NE(dc, 0);
        GdiObject pen =
            CreatePen(static_cast<int16_t>(style), static_cast<int16_t>(width), COLOR_BLACK);
        SelectObject(dc, pen);
        SetMapMode(dc, MAP_ANISOTROPIC);
        SetWindowOrg(dc, -32768, -32768);
        SetWindowExt(dc, 1, 1);
        SetViewportExt(dc, -32768, -32768);
        SetViewportOrg(dc, -32768, -32768);
        c.draw(dc);
        // Everything lies far left of and above the image.
        for (uint32_t p : drawtest::Pixels(dc))
          EXPECT_EQ(p & 0xFFFFFF, 0xFFFFFFu);
        DeleteDc(dc);
        DeleteObject(pen);
      }
    }
  }
}

// A figure scaled far beyond the image with a pen that follows its whole outline
// (wide, or dotted) must still finish promptly; the part in view is drawn.
TEST(Robust, HugeScaledFiguresWithWideOrDottedPensFinish) {
  for (int style : {PEN_STYLE_SOLID, PEN_STYLE_DOT}) {
    for (int width : {1, 3}) {
      SCOPED_TRACE(testing::Message() << "width " << width << " style " << style);
      DcHandle dc = CreateBitmapDc(16, 16);
      ASSERT_NE(dc, 0);
      GdiObject pen =
          CreatePen(static_cast<int16_t>(style), static_cast<int16_t>(width), COLOR_BLACK);
      SelectObject(dc, pen);
      SetMapMode(dc, MAP_ANISOTROPIC);
      SetWindowExt(dc, 1, 1);
      SetViewportExt(dc, 32767, 32767);
      DrawRectangle(dc, 0, 0, 32767, 32767);
      DrawEllipse(dc, 0, 0, 32767, 32767);
      DrawArc(dc, 0, 0, 32767, 32767, 32767, 0, 0, 32767);
      // The rectangle's top-left corner is in view.
      EXPECT_NE(drawtest::Pixels(dc)[0] & 0xFFFFFF, 0xFFFFFFu);
      DeleteDc(dc);
      DeleteObject(pen);
    }
  }
}

}  // namespace
