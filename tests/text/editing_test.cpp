// Typing, the caret keys, mouse selection, the clipboard operations and the
// re-break of only the lines that change.
#include <random>
#include <string>

#include "editor/state.h"
#include "tests/text/text_fixture.h"

namespace {

using Editing = TextEngineTest;

void Type(Handle h, const std::string& keys) {
  for (char c : keys)
    TextKey(static_cast<uint8_t>(c), h);
}

TEST_F(Editing, TypedBytesReplaceTheSelectionAndBackspaceDeletes) {
  Handle h = Make("", {0, 0, 100, 300});
  Type(h, "Hello world");
  EXPECT_EQ(Text(h), "Hello world");
  EXPECT_EQ(Sel(h, 0), 11);
  SetTextSelection(6, 11, h);
  Type(h, "there");
  EXPECT_EQ(Text(h), "Hello there");

  SetTextSelection(0, 0, h);
  TextKey(8, h);  // at offset 0: nothing
  EXPECT_EQ(Text(h), "Hello there");
  EXPECT_EQ(Sel(h, 1), 0);

  SetTextSelection(5, 11, h);
  TextKey(8, h);  // the range only
  EXPECT_EQ(Text(h), "Hello");
  EXPECT_EQ(Sel(h, 0), 5);
  TextKey(8, h);
  EXPECT_EQ(Text(h), "Hell");
}

TEST_F(Editing, AFullTextDropsTypedBytesAndInsertions) {
  Handle h = Make(std::string(MAX_TEXT_LENGTH, 'a'), {0, 0, 100, 300}, WRAP_RETURNS_ONLY);
  SetTextSelection(100, 100, h);
  TextKey('b', h);
  EXPECT_EQ(TextLength(h), MAX_TEXT_LENGTH);
  EXPECT_EQ(Text(h).find('b'), std::string::npos);
  const uint8_t two[] = {'x', 'y'};
  EXPECT_FALSE(TextInsert(two, 2, h));
  // Replacing a selection of the same size fits; a larger one does not.
  SetTextSelection(0, 2, h);
  EXPECT_TRUE(TextInsert(two, 2, h));
  SetTextSelection(0, 1, h);
  EXPECT_FALSE(TextInsert(two, 2, h));
  EXPECT_EQ(Text(h).substr(0, 2), "xy");
  TextKey(8, h);  // backspace is always allowed
  EXPECT_EQ(TextLength(h), MAX_TEXT_LENGTH - 1);
}

TEST_F(Editing, CutCopyPasteAndClearGoThroughTheTextClipboard) {
  Handle h = Make("alpha beta", {0, 0, 100, 300});
  SetTextSelection(0, 6, h);
  EXPECT_TRUE(TextCopy(h));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(TextScrapBytes()), TextScrapLength()),
            "alpha ");
  EXPECT_TRUE(TextCut(h));
  EXPECT_EQ(Text(h), "beta");
  SetTextSelection(4, 4, h);
  EXPECT_TRUE(TextPaste(h));
  EXPECT_EQ(Text(h), "betaalpha ");
  EXPECT_EQ(Sel(h, 0), 10);
  SetTextSelection(0, 4, h);
  EXPECT_TRUE(TextDelete(h));
  EXPECT_EQ(Text(h), "alpha ");
  EXPECT_EQ(TextScrapLength(), 6);  // clear leaves the clipboard alone

  // Pasting its own text back into a text of the largest length is refused.
  SetTextScrap(reinterpret_cast<const uint8_t*>("12"), 2);
  SetText(h, std::string(MAX_TEXT_LENGTH - 1, 'q'));
  EXPECT_FALSE(TextPaste(h));
  EXPECT_EQ(TextLength(h), MAX_TEXT_LENGTH - 1);
}

// A destination narrower than 13 units, or no view, changes the text without
// drawing and lays it out again.
TEST_F(Editing, NarrowOrHiddenRecordsChangeWithoutDrawing) {
  Handle narrow = Make("", {10, 10, 100, 22});
  ActivateTextRecord(narrow);
  Type(narrow, "abc");
  EXPECT_EQ(Text(narrow), "abc");
  EXPECT_EQ(Count({0, 0, kHeight, kWidth}), 0);
  EXPECT_GE(text_internal::Record(narrow)->lineCount, 2);  // laid out again

  Handle hidden = Make("", {10, 10, 100, 200});
  text_internal::Record(hidden)->view = {};
  ActivateTextRecord(hidden);
  Type(hidden, "abc\rdef");
  EXPECT_EQ(Count({0, 0, kHeight, kWidth}), 0);
  EXPECT_EQ(Starts(hidden), (std::vector<int>{0, 4, 7}));
}

TEST_F(Editing, DoubleClickSelectsTheWordUpToBlanksReturnsAndTabs) {
  Handle h = Make("one\ttwo three\rfour", {0, 0, 100, 300});
  SetDoubleClick(true);
  const auto click = [h](int offset) {
    Point p = TextCaretPoint(static_cast<int16_t>(offset), h);
    p.v = static_cast<int16_t>(p.v + 3);
    p.h = static_cast<int16_t>(p.h + 1);
    TextClick(p, false, h);
    return std::make_pair(Sel(h, 0), Sel(h, 1));
  };
  EXPECT_EQ(click(5), std::make_pair(4, 7));     // "two", after the tab
  EXPECT_EQ(click(1), std::make_pair(0, 3));     // "one", before the tab
  EXPECT_EQ(click(9), std::make_pair(8, 13));    // "three", up to the return
  EXPECT_EQ(click(15), std::make_pair(14, 18));  // "four"
}

TEST_F(Editing, ShiftClickMovesTheNearerEnd) {
  Handle h = Make("0123456789", {0, 0, 100, 300});
  const auto at = [h](int offset) {
    Point p = TextCaretPoint(static_cast<int16_t>(offset), h);
    p.v = static_cast<int16_t>(p.v + 3);
    return p;
  };
  TextClick(at(3), false, h);
  EXPECT_EQ(std::make_pair(Sel(h, 0), Sel(h, 1)), std::make_pair(3, 3));
  TextClick(at(7), true, h);
  EXPECT_EQ(std::make_pair(Sel(h, 0), Sel(h, 1)), std::make_pair(3, 7));
  TextClick(at(1), true, h);  // before the start: the start moves, the end stays
  EXPECT_EQ(std::make_pair(Sel(h, 0), Sel(h, 1)), std::make_pair(1, 7));
  TextClick(at(5), true, h);  // after it: the end moves
  EXPECT_EQ(std::make_pair(Sel(h, 0), Sel(h, 1)), std::make_pair(1, 5));
}

struct CaretCase {
  const char* what;
  int prefixes;  // Control+U presses first
  uint8_t code;
  int selStart, selEnd;
  int expected;
  uint16_t mods = 0;
};

// 30 lines of "0123456789" and a return, then "abc": line i starts at 11 i. The view
// holds 5 lines.
TEST_F(Editing, CaretKeys) {
  std::string text;
  for (int i = 0; i < 30; ++i)
    text += "0123456789\r";
  text += "abc";
  const int length = static_cast<int>(text.size());
  const CaretCase cases[] = {
      {"Control+A to the start", 0, 1, 40, 40, 0},
      {"Control+E to the end", 0, 5, 40, 40, length},
      {"Left", 0, 2, 40, 40, 39},
      {"Left at 0", 0, 2, 0, 0, 0},
      {"Right", 0, 6, 40, 40, 41},
      {"Right at the end", 0, 6, length, length, length},
      {"Right x16", 1, 6, 40, 40, 56},
      {"Right x256", 2, 6, 40, 40, 296},
      {"Right x0 (16-bit squaring)", 3, 6, 40, 40, 40},
      {"Left x16 stops at 0", 1, 2, 10, 10, 0},
      {"Right acts on the selection end", 0, 6, 10, 20, 21},
      {"Down keeps the column", 0, 14, 5, 5, 16},
      {"Down x16", 1, 14, 5, 5, 16 * 11 + 5},
      {"Down to a shorter line stops at its end", 0, 14, 29 * 11 + 8, 29 * 11 + 8, length},
      {"Down from the last line goes to the end", 0, 14, 30 * 11 + 1, 30 * 11 + 1, length},
      {"Down beyond the last line", 2, 14, 5, 5, length},
      {"Down at the end", 0, 14, length, length, length},
      {"Up keeps the column", 0, 16, 3 * 11 + 4, 3 * 11 + 4, 2 * 11 + 4},
      {"Up from the short line", 0, 16, 30 * 11 + 2, 30 * 11 + 2, 29 * 11 + 2},
      {"Up x16 with fewer lines above", 1, 16, 3 * 11 + 4, 3 * 11 + 4, 0},
      {"Up at 0", 0, 16, 0, 0, 0},
      {"Control+Page Down: n - 1 lines down", 0, 26, 11 + 3, 11 + 3, 5 * 11, MOD_CONTROL},
      {"Control+Page Down near the end", 0, 26, 28 * 11, 28 * 11, 28 * 11, MOD_CONTROL},
      {"Page Down without Control", 0, 26, 11 + 3, 11 + 3, 14},
      {"Control+Page Up: n - 1 lines up", 0, 25, 10 * 11 + 3, 10 * 11 + 3, 6 * 11, MOD_CONTROL},
      {"Control+Page Up near the top", 0, 25, 2 * 11 + 3, 2 * 11 + 3, 2 * 11 + 3, MOD_CONTROL},
      {"Control+Page Up on the first line", 0, 25, 3, 3, 3, MOD_CONTROL},
      {"A code without a row collapses to the end", 0, 3, 10, 20, 20},
      {"Page Down without Control collapses to the end", 0, 26, 10, 20, 20},
  };
  for (const CaretCase& c : cases) {
    SCOPED_TRACE(c.what);
    ResetTextState();
    Handle h = Make(text, {0, 0, 70, 300}, WRAP_RETURNS_ONLY);
    SetTextSelection(static_cast<int16_t>(c.selStart), static_cast<int16_t>(c.selEnd), h);
    SetEventModifiers(c.mods);
    for (int i = 0; i < c.prefixes; ++i)
      TextKey(21, h);
    TextKey(c.code, h);
    EXPECT_EQ(Sel(h, 0), c.expected);
    EXPECT_EQ(Sel(h, 1), c.expected);
    EXPECT_EQ(Text(h), text);
    // The prefix was used up: the next Right moves by one.
    TextKey(1, h);
    TextKey(6, h);
    EXPECT_EQ(Sel(h, 1), 1);
  }
}

TEST_F(Editing, ControlDKAndL) {
  Handle h = Make("abc\rdef\rghi", {0, 0, 70, 300}, WRAP_RETURNS_ONLY);
  SetTextSelection(1, 1, h);
  TextKey(4, h);  // the byte after the caret
  EXPECT_EQ(Text(h), "ac\rdef\rghi");
  EXPECT_EQ(Sel(h, 1), 1);
  SetTextSelection(1, 2, h);
  TextKey(4, h);  // nothing with a range
  TextKey(11, h);
  EXPECT_EQ(Text(h), "ac\rdef\rghi");
  SetTextSelection(10, 10, h);
  TextKey(4, h);  // nothing at the end
  EXPECT_EQ(Text(h), "ac\rdef\rghi");

  SetTextSelection(4, 4, h);
  TextKey(11, h);  // to the start of the next line, into the clipboard
  EXPECT_EQ(Text(h), "ac\rdghi");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(TextScrapBytes()), TextScrapLength()),
            "ef\r");

  // Control+L lays the text out again after a change of the box.
  SetText(h, "one two three\rfour");
  text_internal::Record(h)->wrapMode = WRAP_WORDS;
  text_internal::Record(h)->destination.right = static_cast<int16_t>(TextWidth(h, "one two t"));
  TextKey(12, h);
  EXPECT_EQ(Starts(h), (std::vector<int>{0, 8, 14, 18}));
}

struct Edit {
  const char* what;
  int from, to;
  const char* insert;
};

// Changing a text re-breaks only some lines; the result must be what breaking the
// whole text gives.
TEST_F(Editing, IncrementalRebreakMatchesAFullOne) {
  const std::string base =
      "The quick brown fox jumps over the lazy dog. Pack my box with five dozen "
      "liquor jugs.\rHow vexingly quick daft zebras jump! Sphinx of black quartz, "
      "judge my vow. Abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz end.\r";
  const Edit edits[] = {
      {"a byte in the middle", 30, 30, "x"},
      {"a blank in a word", 22, 22, " "},
      {"a return", 40, 40, "\r"},
      {"delete a blank that joins lines", 19, 20, ""},
      {"delete a return", 85, 86, ""},
      {"a long word at the start", 0, 0, "Supercalifragilisticexpialidocious "},
      {"delete most", 5, 150, ""},
      {"delete everything", 0, -1, ""},
      {"append", -1, -1, "more words at the end"},
      {"delete the final return", -2, -1, ""},
      {"replace a range with returns", 50, 70, "a\r\rb"},
      {"shorten the first word of a line", 45, 52, "P"},
      {"a blank early in the second line", 47, 47, " "},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.what);
    ResetTextState();
    Handle h = Make(base, {10, 10, 300, 150});
    ActivateTextRecord(h);
    const int length = static_cast<int>(base.size());
    const int from = e.from < 0 ? length + 1 + e.from : e.from;
    const int to = e.to < 0 ? length + 1 + e.to : e.to;
    ASSERT_TRUE(text_internal::ReplaceRange(h, from, to, reinterpret_cast<const uint8_t*>(e.insert),
                                            static_cast<int32_t>(std::string(e.insert).size())));
    const std::vector<int> incremental = Starts(h);
    const int16_t bottom = text_internal::Record(h)->destination.bottom;
    RecalcLines(h);
    EXPECT_EQ(incremental, Starts(h));
    EXPECT_EQ(bottom, text_internal::Record(h)->destination.bottom);
  }
  // Typing a whole text key by key keeps the same lines as well.
  Handle h = Make("", {10, 10, 200, 120});
  ActivateTextRecord(h);
  Type(h, base.substr(0, 160));
  const std::vector<int> typed = Starts(h);
  RecalcLines(h);
  EXPECT_EQ(typed, Starts(h));
}

// Many random edits of texts of short and overlong words, blanks and returns in
// boxes of several widths: each leaves the lines a full break gives.
TEST_F(Editing, RandomEditsKeepTheLinesOfAFullBreak) {
  std::mt19937 random(17);
  const auto pick = [&random](int n) {
    return static_cast<int>(random() % static_cast<unsigned>(n));
  };
  const auto piece = [&] {
    static const char* kPieces[] = {
        "a",     "bb", " ", "  ", "\r", "word ", "longerword", "supercalifragilisticexpialidocious",
        "x y z "};
    std::string out;
    for (int n = pick(4); n >= 0; --n)
      out += kPieces[pick(9)];
    return out;
  };
  for (int16_t width : {20, 45, 90, 160}) {
    ResetTextState();
    std::string text;
    for (int i = 0; i < 30; ++i)
      text += piece();
    Handle h = Make(text, {10, 10, 200, static_cast<int16_t>(10 + width)});
    ActivateTextRecord(h);
    for (int step = 0; step < 150; ++step) {
      const int length = TextLength(h);
      const int from = pick(length + 1);
      const int to = std::min(length, from + (pick(3) == 0 ? pick(12) : 0));
      const std::string insert = pick(4) == 0 ? std::string() : piece();
      ASSERT_TRUE(text_internal::ReplaceRange(h, from, to,
                                              reinterpret_cast<const uint8_t*>(insert.data()),
                                              static_cast<int32_t>(insert.size())));
      const std::vector<int> incremental = Starts(h);
      RecalcLines(h);
      ASSERT_EQ(incremental, Starts(h)) << "width " << width << ", step " << step;
    }
  }
}

}  // namespace
