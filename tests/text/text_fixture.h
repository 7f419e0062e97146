// Text records laid out and drawn into a white bitmap port, with helpers to make a
// record holding a text and to read its line starts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/state.h"
#include "graphics/port.h"
#include "text/text.h"
#include "text/text_internal.h"

class TextEngineTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 480;
  static constexpr int kHeight = 360;

  void SetUp() override {
    dc_ = CreateBitmapDc(kWidth, kHeight);
    ASSERT_NE(dc_, 0);
    ResetGraphicsState();
    ResetTextState();
    InitDrawing({0, 0, kWidth, kHeight}, {0, 0});
    SetDefaultPortDc(dc_);
    ResetPen();
    ResetEditorState();  // no event, no double click
  }

  void TearDown() override {
    for (Handle h : records_)
      DisposeTextRecord(h);
    ResetTextState();
    SelectPort(nullptr);
    SetDefaultPortDc(0);
    DeleteDc(dc_);
  }

  // A record over `box` (destination and view) in a 12-unit font, holding `text`.
  Handle Make(const std::string& text, Rect box, int16_t wrap = WRAP_WORDS,
              int16_t justification = JUST_LEFT) {
    Handle h = NewTextRecord(box, box);
    EXPECT_NE(h, 0u);
    records_.push_back(h);
    TextRecord* r = text_internal::Record(h);
    r->size = 12;
    r->ascent = 11;
    r->wrapMode = wrap;
    r->justification = justification;
    SetText(h, text);
    return h;
  }

  // Replaces the whole text without drawing, then lays it out.
  static void SetText(Handle h, const std::string& text) {
    TextRecord* r = text_internal::Record(h);
    const Rect view = r->view;
    r->view = {};
    SetTextSelection(0, r->length, h);
    TextInsert(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int16_t>(text.size()), h);
    text_internal::Record(h)->view = view;
    RecalcLines(h);
    SetTextSelection(0, 0, h);
  }

  static std::vector<int> Starts(Handle h) {
    const uint16_t* s = text_internal::Starts(h);
    const int n = text_internal::Record(h)->lineCount;
    return std::vector<int>(s, s + n + 1);
  }

  static std::string Text(Handle h) {
    return std::string(reinterpret_cast<const char*>(TextBytes(h)), TextLength(h));
  }

  static int Sel(Handle h, int which) {
    const TextRecord* r = text_internal::Record(h);
    return which == 0 ? r->selStart : r->selEnd;
  }

  // The width of a byte in the record's font, as the engine measures it.
  static Fixed Width(Handle h, char c) {
    return text_internal::WidthsOf(h)->widths[static_cast<uint8_t>(c)];
  }
  static int TextWidth(Handle h, const std::string& s) {
    Fixed sum = 0;
    for (char c : s)
      sum += Width(h, c);
    return sum >> 16;
  }

  uint32_t Pixel(int x, int y) const {
    int w = 0, hgt = 0, stride = 0;
    const uint32_t* bits = DcPixels(dc_, &w, &hgt, &stride);
    if (!bits || x < 0 || y < 0 || x >= w || y >= hgt) return 0xDEADBEEF;
    return bits[y * stride + x] & 0xFFFFFF;
  }
  // Pixels of one colour (or, with -1, of any colour but white) in a rectangle.
  int Count(Rect r, int64_t colour = -1) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const uint32_t p = Pixel(x, y);
        n += colour < 0 ? (p != 0xFFFFFF) : (p == static_cast<uint32_t>(colour));
      }
    return n;
  }

  std::vector<uint32_t> Snapshot(Rect r) const {
    std::vector<uint32_t> out;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        out.push_back(Pixel(x, y));
    return out;
  }

  DcHandle dc_ = 0;
  std::vector<Handle> records_;
};
