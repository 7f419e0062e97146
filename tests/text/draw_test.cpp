// Drawing text records: typed text in black inside its box, the erased bands of an
// active record, the highlight, scrolling, and the grey bars of greeked text.
#include <string>

#include "render/render.h"
#include "tests/text/text_fixture.h"

namespace {

using Drawing = TextEngineTest;

constexpr Rect kBox = {40, 60, 110, 260};

TEST_F(Drawing, TypedTextIsDrawnBlackInItsBox) {
  Handle h = Make("", kBox);
  ActivateTextRecord(h);
  for (char c : std::string("Hello world"))
    TextKey(static_cast<uint8_t>(c), h);
  const Rect firstLine = {kBox.top, kBox.left, static_cast<int16_t>(kBox.top + 14), kBox.right};
  EXPECT_GT(Count(firstLine, 0x000000), 40);
  EXPECT_EQ(Count(firstLine), Count(firstLine, 0x000000));  // nothing but black
  // Nothing outside the box, nothing on the empty second line.
  EXPECT_EQ(Count({0, 0, kHeight, kWidth}), Count(firstLine));
  // The ink ends where the text ends.
  const int right = kBox.left + TextWidth(h, "Hello world");
  EXPECT_EQ(Count({kBox.top, static_cast<int16_t>(right + 2), kBox.bottom, kBox.right}), 0);

  // Backspacing over the last word clears it.
  for (int i = 0; i < 6; ++i)
    TextKey(8, h);
  const int hello = kBox.left + TextWidth(h, "Hello");
  EXPECT_EQ(Count({kBox.top, static_cast<int16_t>(hello + 1), kBox.bottom, kBox.right}), 0);
  EXPECT_GT(Count(firstLine), 20);
}

TEST_F(Drawing, DrawingAnInactiveRecordLeavesTheBackgroundAndClipsToTheView) {
  UseFillPattern(PAT_BLACK);
  PaintRectShape({0, 0, kHeight + 1, kWidth + 1});
  Handle h = Make("one\rtwo\rthree\rfour", kBox, WRAP_RETURNS_ONLY);
  text_internal::Record(h)->view = {kBox.top, kBox.left, static_cast<int16_t>(kBox.top + 28),
                                    kBox.right};
  DrawTextRecord({0, 0, kHeight, kWidth}, h);
  EXPECT_EQ(Count({0, 0, kHeight, kWidth}, 0xFFFFFF), 0);  // nothing erased

  // An active record erases the bands it draws, inside the view only.
  ActivateTextRecord(h);
  DrawTextRecord({0, 0, kHeight, kWidth}, h);
  const Rect view = text_internal::Record(h)->view;
  EXPECT_GT(Count(view, 0xFFFFFF), 0);
  EXPECT_EQ(Count({view.bottom, 0, kHeight, kWidth}, 0xFFFFFF), 0);
  EXPECT_GT(Count(view, 0x000000), 20);  // the text
}

TEST_F(Drawing, ARangeIsInvertedAndRestored) {
  Handle h = Make("abcdef\rghijkl\rmnopqr", kBox, WRAP_RETURNS_ONLY);
  ActivateTextRecord(h);
  DrawTextRecord(kBox, h);
  const std::vector<uint32_t> plain = Snapshot(kBox);
  SetTextSelection(2, 16, h);  // from line 0 to line 2
  // Line 1 is inverted across the whole view.
  const Rect middle = {static_cast<int16_t>(kBox.top + 14), kBox.left,
                       static_cast<int16_t>(kBox.top + 28), kBox.right};
  EXPECT_GT(Count(middle, 0x000000), (middle.right - middle.left) * 14 / 2);
  // Moving one end inverts only the difference: the same pixels as showing the
  // final range at once.
  SetTextSelection(2, 9, h);
  SetTextSelection(2, 20, h);
  SetTextSelection(5, 20, h);
  SetTextSelection(16, 20, h);
  SetTextSelection(1, 20, h);
  const std::vector<uint32_t> moved = Snapshot(kBox);
  SetTextSelection(3, 3, h);
  EXPECT_EQ(Snapshot(kBox), plain);
  SetTextSelection(1, 20, h);
  EXPECT_EQ(Snapshot(kBox), moved);
  SetTextSelection(3, 3, h);
  EXPECT_EQ(Snapshot(kBox), plain);
  DeactivateTextRecord(h);
  EXPECT_EQ(ActiveTextRecord(), 0u);
}

TEST_F(Drawing, GreekedTextIsGreyBars) {
  Handle h = Make("Hello\rworld", kBox, WRAP_RETURNS_ONLY);
  SetPageViewDrawing(true);
  DrawTextRecord(kBox, h);
  SetPageViewDrawing(false);
  const int width = TextWidth(h, "Hello");
  const Rect bar = {kBox.top, kBox.left, static_cast<int16_t>(kBox.top + 14),
                    static_cast<int16_t>(kBox.left + width)};
  EXPECT_EQ(Count(bar, 0x000000), 0);
  EXPECT_GT(Count(bar), (bar.right - bar.left) * 14 / 2);
  EXPECT_EQ(Count({kBox.top, static_cast<int16_t>(bar.right + 1), bar.bottom, kBox.right}), 0);
}

TEST_F(Drawing, ScrollingMovesTheTextAndRedrawsWholeLines) {
  std::string text;
  for (int i = 0; i < 20; ++i)
    text += "line " + std::to_string(i) + " of the text\r";
  struct Scroll {
    int16_t dh, dv;
  };
  // Up by a line and a bit, back down by less, sideways both ways.
  for (Scroll s : {Scroll{0, -20}, Scroll{0, 25}, Scroll{-15, 0}, Scroll{12, 0}, Scroll{-7, -9}}) {
    SCOPED_TRACE(std::to_string(s.dh) + ", " + std::to_string(s.dv));
    ResetTextState();
    UseFillPattern(PAT_WHITE);
    PaintRectShape({0, 0, kHeight + 1, kWidth + 1});
    Handle h = Make(text, kBox, WRAP_RETURNS_ONLY);
    RectOffset(&text_internal::Record(h)->destination, 0, -30);
    ActivateTextRecord(h);
    DrawTextRecord(kBox, h);
    const Rect before = text_internal::Record(h)->destination;
    ScrollTextRecord(s.dh, s.dv, h);
    EXPECT_EQ(text_internal::Record(h)->destination.top, before.top + s.dv);
    EXPECT_EQ(text_internal::Record(h)->destination.left, before.left + s.dh);
    EXPECT_GT(Count(kBox), 200);
    // The result is what drawing the scrolled record afresh gives.
    const std::vector<uint32_t> scrolled = Snapshot(kBox);
    PaintRectShape({0, 0, kHeight + 1, kWidth + 1});
    DrawTextRecord(kBox, h);
    EXPECT_EQ(scrolled, Snapshot(kBox));
  }
}

}  // namespace
