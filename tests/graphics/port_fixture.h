// A drawing port over a white bitmap context, with pixel access.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "graphics/port.h"

// Gives each test a 64 by 64 bitmap as the context of the default port, and lets it judge drawing
// by reading pixels back. SetUp resets the library before it attaches the context, since the reset
// clears the port's context. TearDown detaches the context before deleting it.
class PortTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 64;

  void SetUp() override {
    dc_ = CreateBitmapDc(kSize, kSize);
    ASSERT_NE(dc_, 0);
    ResetGraphicsState();
    InitDrawing({0, 0, kSize, kSize}, {100, 50});
    defaultPort.dc = dc_;
    ResetPen();
  }

  void TearDown() override {
    ShapeListBegin();  // releases polygon copies
    ShapeListReset();
    printing = false;
    SelectPort(nullptr);
    defaultPort.dc = 0;
    DeleteDc(dc_);
  }

  static uint32_t PixelOf(DcHandle dc, int x, int y) {
    int w = 0, h = 0, stride = 0;
    const uint32_t* bits = DcPixels(dc, &w, &h, &stride);
    // The value for a position outside has its top byte set, which no masked pixel can have. Ink
    // counts such a position as inked, since it is not white.
    if (!bits || x < 0 || y < 0 || x >= w || y >= h) return 0xDEADBEEF;
    return bits[y * stride + x] & 0xFFFFFF;
  }
  uint32_t Pixel(int x, int y) const { return PixelOf(dc_, x, y); }
  bool Ink(int x, int y) const { return Pixel(x, y) != 0xFFFFFF; }

  static std::vector<uint32_t> Snapshot(DcHandle dc) {
    std::vector<uint32_t> out;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        out.push_back(PixelOf(dc, x, y));
    return out;
  }
  std::vector<uint32_t> Snapshot() const { return Snapshot(dc_); }

  // Inked pixels inside the device rectangle [left, right) x [top, bottom).
  int InkIn(int left, int top, int right, int bottom) const {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        n += Ink(x, y) ? 1 : 0;
    return n;
  }
  int InkCount() const { return InkIn(0, 0, kSize, kSize); }

  void Clear() {
    UseFillPattern(0);
    // The rectangle reaches past the bitmap's edges so that the border pixels are cleared too.
    PaintRectShape({-1, -1, kSize + 2, kSize + 2});
  }

  DcHandle dc_ = 0;
};
