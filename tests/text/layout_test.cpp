// Text records and line breaking: new records, both wrap modes, the rectangle
// repairs, the growth of the line table, justification and positions.
#include <string>

#include "tests/text/text_fixture.h"

namespace {

using Layout = TextEngineTest;

TEST_F(Layout, NewRecordHasOneEmptyLineAndRoomForFour) {
  Handle h = NewTextRecord({10, 20, 40, 120}, {10, 20, 30, 100});
  ASSERT_NE(h, 0u);
  records_.push_back(h);
  const TextRecord* r = text_internal::Record(h);
  EXPECT_EQ(r->lineHeight, 14);
  EXPECT_EQ(r->lineCapacity, 4);
  EXPECT_EQ(r->wrapMode, WRAP_WORDS);
  EXPECT_EQ(r->justification, JUST_LEFT);
  EXPECT_EQ(r->anchor.v, 10);
  EXPECT_EQ(r->anchor.h, 20);
  EXPECT_EQ(TextLength(h), 0);
  EXPECT_EQ(Starts(h), (std::vector<int>{0, 0}));
  EXPECT_GE(HandleSize(h), TEXT_LINE_STARTS + 8);
}

TEST_F(Layout, WordLongerThanTheBoxBreaksBeforeTheByteThatReachesTheWidth) {
  const std::string word = "abcdefghijklmnopqrstuvwxyz";
  Handle h = Make(word, {0, 0, 100, 200});
  // A box exactly as wide as "abcde": 'e' reaches the width, so "abcd" is the line.
  const int width = TextWidth(h, "abcde");
  text_internal::Record(h)->destination.right = static_cast<int16_t>(width);
  RecalcLines(h);
  const std::vector<int> starts = Starts(h);
  ASSERT_GE(starts.size(), 3u);
  EXPECT_EQ(starts[1], 4);
  // Every line holds bytes, and none exceeds the box.
  for (size_t i = 0; i + 1 < starts.size(); ++i) {
    EXPECT_LT(starts[i], starts[i + 1]);
    if (starts[i + 1] - starts[i] > 1) {
      EXPECT_LT(TextWidth(h, word.substr(starts[i], starts[i + 1] - starts[i])), width);
    }
  }
  // A box narrower than any byte still puts one byte on each line.
  text_internal::Record(h)->destination.right = 1;
  RecalcLines(h);
  EXPECT_EQ(text_internal::Record(h)->lineCount, word.size());
}

TEST_F(Layout, WordsBreakAfterTheLastBlankAndReturnsEndLines) {
  Handle h = Make("one two three\rfour", {0, 0, 100, 400});
  text_internal::Record(h)->destination.right = static_cast<int16_t>(TextWidth(h, "one two th"));
  RecalcLines(h);
  EXPECT_EQ(Starts(h), (std::vector<int>{0, 8, 14, 18}));
  EXPECT_EQ(text_internal::Record(h)->destination.bottom, 3 * 14);

  text_internal::Record(h)->wrapMode = WRAP_RETURNS_ONLY;
  RecalcLines(h);
  EXPECT_EQ(Starts(h), (std::vector<int>{0, 14, 18}));
}

TEST_F(Layout, TextEndingWithReturnHasAnEmptyLastLineWhereTheCaretGoes) {
  Handle h = Make("ab\r", {20, 30, 100, 230});
  EXPECT_EQ(Starts(h), (std::vector<int>{0, 3, 3}));
  EXPECT_EQ(TextLineOfOffset(3, h), 1);
  const Point caret = TextCaretPoint(3, h);
  EXPECT_EQ(caret.v, 20 + 14);
  EXPECT_EQ(caret.h, 30);
}

TEST_F(Layout, RectanglesThatCannotHoldLinesAreRepaired) {
  Handle h = Make("x", {0, 0, 100, 100});
  TextRecord* r = text_internal::Record(h);
  r->destination = {50, 40, 50, 40};  // no width, no height
  r->view = {50, 40, 50, 100};        // 60 wide, no height
  RecalcLines(h);
  r = text_internal::Record(h);
  EXPECT_EQ(r->destination.right - r->destination.left, 60);  // max(2 x 14, 60)
  EXPECT_EQ(r->view.right - r->view.left, 60);
  EXPECT_EQ(r->view.bottom - r->view.top, 14);
  EXPECT_EQ(r->destination.bottom, 50 + 14);
}

TEST_F(Layout, LineTableGrowsByFourEntries) {
  Handle h = Make("1\r2\r3\r4\r5", {0, 0, 100, 200});
  EXPECT_EQ(text_internal::Record(h)->lineCount, 5);
  EXPECT_EQ(text_internal::Record(h)->lineCapacity, 8);
  EXPECT_GE(HandleSize(h), TEXT_LINE_STARTS + 16);
}

// 32767 returns make 32768 lines, the last one empty: the count and the table hold
// them.
TEST_F(Layout, ThirtyTwoThousandSevenHundredAndSixtyEightLinesFit) {
  Handle h = Make(std::string(MAX_TEXT_LENGTH, '\r'), {0, 0, 100, 200}, WRAP_RETURNS_ONLY);
  const TextRecord* r = text_internal::Record(h);
  EXPECT_EQ(r->lineCount, 32768);
  EXPECT_GE(r->lineCapacity, 32769);
  EXPECT_EQ(text_internal::Starts(h)[32767], MAX_TEXT_LENGTH);
  EXPECT_EQ(text_internal::Starts(h)[32768], MAX_TEXT_LENGTH);
  EXPECT_EQ(TextLineOfOffset(MAX_TEXT_LENGTH, h), 32767);
  EXPECT_EQ(r->destination.bottom, 32767);  // saturated
}

// Bytes changed from outside leave a table that does not end at the length (as
// rewriting a file's reference numbers does): the next use lays the text out.
TEST_F(Layout, AStaleLineTableIsLaidOutAgain) {
  Handle h = Make("a\rb\rc", {0, 0, 100, 200});
  TextRecord* r = text_internal::Record(h);
  r->length = 3;
  text_internal::Starts(h)[1] = 3;
  EXPECT_EQ(TextLineOfOffset(3, h), 1);
  EXPECT_EQ(Starts(h), (std::vector<int>{0, 2, 3}));
  text_internal::Record(h)->selEnd = 100;
  EXPECT_EQ(TextCopy(h), true);  // the selection is kept inside the text
  EXPECT_EQ(Sel(h, 1), 3);
}

TEST_F(Layout, JustificationPlacesTheLine) {
  for (int extra = 0; extra < 2; ++extra) {
    Handle h = Make("i", {0, 0, 100, 200}, WRAP_WORDS, JUST_CENTER);
    const int w = TextWidth(h, "i");
    // An odd leftover rounds the left margin up.
    const int width = w + 41 + extra;
    text_internal::Record(h)->destination = {0, 10, 100, static_cast<int16_t>(10 + width)};
    RecalcLines(h);
    EXPECT_EQ(TextCaretPoint(0, h).h, 10 + (width - w + 1) / 2) << "leftover " << width - w;
    // A final blank takes no room.
    SetText(h, "i ");
    EXPECT_EQ(TextCaretPoint(0, h).h, 10 + (width - w + 1) / 2);
    text_internal::Record(h)->justification = JUST_RIGHT;
    EXPECT_EQ(TextCaretPoint(0, h).h, 10 + width - w);
  }
  // Italic text counts size / 3 more.
  Handle h = Make("i", {0, 0, 100, 200}, WRAP_WORDS, JUST_RIGHT);
  text_internal::Record(h)->style = 2;
  EXPECT_EQ(TextCaretPoint(0, h).h, 200 - TextWidth(h, "i") - 12 / 3);
}

TEST_F(Layout, PointsGiveTheNearerSideOfTheByteAndStayInTheView) {
  Handle h = Make("abc\rdef\rghi\rjkl", {100, 0, 300, 200}, WRAP_RETURNS_ONLY);
  TextRecord* r = text_internal::Record(h);
  r->view = {114, 0, 142, 200};  // lines 1 and 2 in view
  const int a = TextWidth(h, "d");
  EXPECT_EQ(TextOffsetAt({120, static_cast<int16_t>(a / 2 - 1)}, h), 4);
  EXPECT_EQ(TextOffsetAt({120, static_cast<int16_t>(a - 1)}, h), 5);
  EXPECT_EQ(TextOffsetAt({120, -50}, h), 4);
  EXPECT_EQ(TextOffsetAt({120, 190}, h), 7);  // before the return
  EXPECT_EQ(TextOffsetAt({0, 0}, h), 4);      // above the view: its first whole line
  EXPECT_EQ(TextOffsetAt({300, 0}, h), 8);    // below it: its last whole line
}

}  // namespace
