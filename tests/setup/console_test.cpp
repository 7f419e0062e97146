// The entry field, the stop question, key menus and the screen model.
#include <gtest/gtest.h>

#include "setup/console.h"
#include "tests/setup/setup_fixture.h"

namespace {

// Carries the console along with the text, so that a test can still read the screen after the edit
// has ended.
struct FieldResult {
  std::string text;
  bool done;
  Console console;
};

// Edits `initial` at (5, 2) with the script; `done` tells whether Enter ended it.
FieldResult Edit(const std::string& initial, const std::string& script, size_t size = 80) {
  FieldResult r{initial, false, {}};
  FeedScript(&r.console, script);
  // SetupQuit arrives when the script runs out or the stop question is answered yes. It is
  // swallowed here: done stays false and the text keeps what was typed so far.
  try {
    EditField(&r.console, 5, 2, &r.text, size);
    r.done = true;
  } catch (const SetupQuit&) {
  }
  return r;
}

struct FieldCase {
  const char* initial;
  const char* keys;
  const char* text;
  bool done;
  size_t size;
};

TEST(EditFieldTest, KeysGiveTexts) {
  // A drive letter brings its colon and backslash with it, and backspace removes these three
  // together: "C:\W" with two backspaces becomes "C:\" and then empty. Letters are stored in upper
  // case, a second dot or backslash in a row is refused, and Enter drops a final backslash, so
  // "C:\WIN\" gives "C:\WIN".
  const FieldCase cases[] = {
      {"", "C", "C:\\", false, 80},
      {"", "C\b", "", false, 80},
      {"", "cwin", "C:\\WIN", false, 80},
      {"", "AB1\\.", "", false, 80},  // only C to Z can begin a field
      {"C:\\", "\\\\", "C:\\", false, 80},
      {"C:\\A", "..B\\\\C", "C:\\A.B\\C", false, 80},
      {"C:\\WIN", " -_!:/\x85\x1b", "C:\\WIN", false, 80},
      {"C:\\W", "\b", "C:\\", false, 80},
      {"C:\\W", "\b\b", "", false, 80},
      {"", "\b", "", false, 80},
      {"", "\n", "", false, 80},
      {"C:", "\n", "C:", false, 80},  // two characters are not enough
      {"", "C\n", "C:", true, 80},
      {"C:\\WIN\\", "\n", "C:\\WIN", true, 80},
      {"C:\\WIN", "\n", "C:\\WIN", true, 80},
      {"C:\\", "D", "C:\\", false, 4},  // the boot drive holds only its letter
      {"C:\\", "\bd\n", "D:", true, 4},
      {"", "EX", "E:\\", false, 4},
  };
  for (const FieldCase& c : cases) {
    FieldResult r = Edit(c.initial, c.keys, c.size);
    EXPECT_EQ(r.text, c.text) << c.initial << " + " << c.keys;
    EXPECT_EQ(r.done, c.done) << c.initial << " + " << c.keys;
  }
}

TEST(EditFieldTest, HoldsAtMostSizeLessOneCharacters) {
  std::string start = "C:\\" + std::string(75, 'A');  // 78 characters
  // Size 80 leaves room for 79 characters: B is the 79th, and C and D are refused.
  FieldResult r = Edit(start, "BCD");
  EXPECT_EQ(r.text, start + "B");
}

TEST(EditFieldTest, ReprintWipesRemovedCharactersAndCursorFollows) {
  Console console;
  std::string keys = "\b\b\b";
  size_t at = 0;
  int row = -1, col = -1;
  // Notes the cursor before each key is handed over, so the last values kept are those after the
  // third backspace, when the end code is asked for.
  console.readRawKey = [&] {
    row = console.screen.row;
    col = console.screen.col;
    return at < keys.size() ? ScriptKey(keys[at++]) : KEY_CODE_END;
  };
  std::string text = "C:\\WINDOWS";
  EXPECT_THROW(EditField(&console, 5, 2, &text, 80), SetupQuit);
  EXPECT_EQ(RowText(console.screen, 5), "  C:\\WIND");
  EXPECT_EQ(row, 5);
  // Three characters off the ten of "C:\WINDOWS" leave seven, counted from the field's column 2.
  EXPECT_EQ(col, 2 + 7);
}

TEST(EditFieldTest, CursorShownWhileEditingHiddenAfter) {
  Console console;
  console.screen.cursorVisible = false;
  bool seenVisible = false;
  std::string keys = "C\n";
  size_t at = 0;
  console.readRawKey = [&] {
    // Overwritten at each key, so it ends with the state seen when Enter was read.
    seenVisible = console.screen.cursorVisible;
    return ScriptKey(keys[at++]);
  };
  std::string text;
  EditField(&console, 3, 2, &text, 80);
  EXPECT_TRUE(seenVisible);
  EXPECT_FALSE(console.screen.cursorVisible);
}

TEST(StopQuestionTest, NoResumesTheFieldWhereItWas) {
  // The script ends inside the question, which is why its text is still on row 23.
  FieldResult r = Edit("C:\\X", "^");
  EXPECT_EQ(RowText(r.console.screen, 23), "          Do you really want to stop Setup? (y/n)");

  // n is used up by the question and clears row 23; the Y after it is ordinary input and joins the
  // text.
  r = Edit("C:\\X", "^nY\n");
  EXPECT_TRUE(r.done);
  EXPECT_EQ(r.text, "C:\\XY");
  EXPECT_EQ(RowText(r.console.screen, 23), "");
}

TEST(StopQuestionTest, NestsAndIgnoresOtherKeys) {
  // The inner question is answered N; Z goes to the outer one (ignored); N ends it.
  FieldResult r = Edit("C:\\X", "^^NZN\n");
  EXPECT_TRUE(r.done);
  EXPECT_EQ(r.text, "C:\\X");
}

TEST(StopQuestionTest, YesEndsTheRunWithTheCursorOnRow23) {
  // Yes leaves the field by SetupQuit, so done is false, and the cursor must be visible again for
  // whatever follows.
  FieldResult r = Edit("C:\\X", "^y");
  EXPECT_FALSE(r.done);
  EXPECT_TRUE(r.console.screen.cursorVisible);
  EXPECT_EQ(r.console.screen.row, 23);
  EXPECT_EQ(r.console.screen.col, 1);
}

TEST(MenuTest, BoxLayoutAndCursorOnFirstKeyLetter) {
  Console console;
  ShowMenuBox(&console, 12, kContinueMenu);
  EXPECT_EQ(RowText(console.screen, 12), " When you're   ╔═════════════════════════════════════╗");
  EXPECT_EQ(RowText(console.screen, 13), " ready:        ║  TO                          PRESS  ║");
  EXPECT_EQ(RowText(console.screen, 14), "               ╟─────────────────────────────────────╢");
  EXPECT_EQ(RowText(console.screen, 15), "               ║  Continue                      C    ║");
  EXPECT_EQ(RowText(console.screen, 16), "               ║  Quit                          Q    ║");
  EXPECT_EQ(RowText(console.screen, 17), "               ╚═════════════════════════════════════╝");
  // The box begins at row 12 and has three rows above its first entry; column 48 is where the C
  // stands.
  EXPECT_EQ(console.screen.row, 15);
  EXPECT_EQ(console.screen.col, 48);
}

TEST(MenuTest, WaitsForOneOfItsLetters) {
  Console console;
  // Y is a letter of the backup menu but not of this one, so it is skipped like x and 1. A
  // lower-case q is returned as Q.
  FeedScript(&console, "xY1q");
  EXPECT_EQ(WaitForMenuKey(&console, kContinueMenu), 'Q');
  FeedScript(&console, "^nc");
  EXPECT_EQ(WaitForMenuKey(&console, kContinueMenu), 'C');
  // Each ^ opens another stop question, so two n are needed before Y reaches the menu.
  FeedScript(&console, "^^nnY");
  EXPECT_EQ(WaitForMenuKey(&console, kBackupMenu), 'Y');
}

TEST(ScreenTest, ShowScreenPrintsFromRowOneColumnOne) {
  Console console;
  int row = ShowScreen(&console, SCREEN_WRONG_DRIVE);
  // The result is the row after the last one printed, while the cursor stays at the end of the
  // text on row 4.
  EXPECT_EQ(row, 5);
  EXPECT_EQ(RowText(console.screen, 0), "");
  EXPECT_EQ(RowText(console.screen, 3), " Change to that drive, (eg. A: ◄─┘)");
  EXPECT_EQ(RowText(console.screen, 4), " Type 'setup' and press the ◄─┘ key.");
  EXPECT_EQ(console.screen.row, 4);
  EXPECT_EQ(console.screen.col, 36);
}

TEST(ScreenTest, TeletypeWrapsAndScrolls) {
  Screen s;
  ClearScreen(&s, kNormalAttr);
  MoveCursor(&s, 0, 78);
  // a and b fill columns 78 and 79, and c wraps to the next row.
  Print(&s, "abc");
  EXPECT_EQ(RowText(s, 0), std::string(78, ' ') + "ab");
  EXPECT_EQ(RowText(s, 1), "c");
  MoveCursor(&s, 24, 0);
  // The line break on the bottom row scrolls everything up by one: the old row 0 is lost, c moves
  // there, and "last" ends on row 23.
  Print(&s, "last\nnew");
  EXPECT_EQ(RowText(s, 0), "c");
  EXPECT_EQ(RowText(s, 23), "last");
  EXPECT_EQ(RowText(s, 24), "new");
}

}  // namespace
