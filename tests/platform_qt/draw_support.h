// Helpers shared by the drawing tests: small bitmap contexts read back as text
// masks, one character per pixel.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi.h"

namespace drawtest {

// '.' white, '#' black, 'o' mid grey (128), 'r' red, '?' anything else.
inline std::vector<std::string> Ascii(DcHandle dc) {
  int w = 0, h = 0, stride = 0;
  const uint32_t* px = DcPixels(dc, &w, &h, &stride);
  std::vector<std::string> rows;
  for (int y = 0; y < h; ++y) {
    std::string row;
    for (int x = 0; x < w; ++x) {
      uint32_t p = px[y * stride + x];
      row += p == 0xFFFFFFFF   ? '.'
             : p == 0xFF000000 ? '#'
             : p == 0xFF808080 ? 'o'
             : p == 0xFFFF0000 ? 'r'
                               : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

inline uint32_t Pixel(DcHandle dc, int x, int y) {
  int w = 0, h = 0, stride = 0;
  const uint32_t* px = DcPixels(dc, &w, &h, &stride);
  return px[y * stride + x];
}

inline std::vector<uint32_t> Pixels(DcHandle dc) {
  int w = 0, h = 0, stride = 0;
  const uint32_t* px = DcPixels(dc, &w, &h, &stride);
  std::vector<uint32_t> out;
  for (int y = 0; y < h; ++y)
    out.insert(out.end(), px + y * stride, px + y * stride + w);
  return out;
}

// Fills the whole context with a pattern of many colours, so that every raster
// operation changes what it touches.
inline void Colourful(DcHandle dc, int w, int h) {
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      SetPixel(dc, static_cast<int16_t>(x), static_cast<int16_t>(y),
               RgbColor(static_cast<uint8_t>(x * 37 + y * 11), static_cast<uint8_t>(x * 5 + y * 71),
                        static_cast<uint8_t>(x * y * 3 + 17)));
    }
  }
}

}  // namespace drawtest
