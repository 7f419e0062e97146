// Screens, key boxes, menus and the stop question.
#include <cstring>

#include "setup/console.h"

namespace {

constexpr int kBoxCol = 15;
constexpr int kBoxWidth = 39;
constexpr int kBoxHeight = 6;

// A fill of 0 leaves the cells between the two sides as they are.
void BoxRow(Screen* s, int row, uint8_t left, uint8_t fill, uint8_t right) {
  PutCell(s, row, kBoxCol, left, kNormalAttr);
  for (int col = kBoxCol + 1; col < kBoxCol + kBoxWidth - 1; ++col) {
    if (fill) PutCell(s, row, col, fill, kNormalAttr);
  }
  PutCell(s, row, kBoxCol + kBoxWidth - 1, right, kNormalAttr);
}

}  // namespace

int ReadKey(Console* c) {
  int key = c->readRawKey();
  // Tested before the case change. QuitSetup throws, so a key loop built on ReadKey ends here when
  // the input runs dry.
  if (key == KEY_CODE_END) QuitSetup(c, true);
  if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
  return key;
}

int ShowScreen(Console* c, SetupScreen screen) {
  ClearScreen(&c->screen, kNormalAttr);
  int row = 1;
  for (std::string_view line : ScreenLines(screen))
    PrintAt(&c->screen, row++, 1, line);
  return row;
}

void ShowMenuBox(Console* c, int row, const KeyMenu& menu) {
  Screen* s = &c->screen;
  BoxRow(s, row, 0xC9, 0xCD, 0xBB);
  for (int r = row + 1; r < row + kBoxHeight - 1; ++r)
    BoxRow(s, r, 0xBA, 0, 0xBA);
  BoxRow(s, row + kBoxHeight - 1, 0xC8, 0xCD, 0xBC);
  // Drawn after the plain sides, whose third row it replaces. With row 10 the box covers rows 10
  // to 15 and the items stand on 13 and 14.
  BoxRow(s, row + 2, 0xC7, 0xC4, 0xB6);
  PrintAt(s, row, 1, "When you're");
  PrintAt(s, row + 1, 1, "ready:");
  PrintAt(s, row + 1, 16, "  TO                          PRESS");
  PrintAt(s, row + 3, 16, menu.first);
  PrintAt(s, row + 4, 16, menu.second);
  // Puts the cursor on the last character of the first item, its key letter.
  MoveCursor(s, row + 3, 16 + static_cast<int>(strlen(menu.first)) - 1);
}

int MenuLetter(const char* item) {
  // The item must not be empty, or the index would wrap below zero.
  return item[strlen(item) - 1];
}

int WaitForMenuKey(Console* c, const KeyMenu& menu) {
  for (;;) {
    // The key comes upper-cased, so an item that ends in a small letter could not be chosen.
    int key = ReadKey(c);
    if (key == KEY_CODE_BREAK) {
      AskStop(c);
    } else if (key == MenuLetter(menu.first) || key == MenuLetter(menu.second)) {
      return key;
    }
  }
}

void AskStop(Console* c) {
  Screen* s = &c->screen;
  // Printing the question moves the cursor, so its place is kept for the answer N.
  int row = s->row, col = s->col;
  PrintAt(s, 23, 10, "     ");
  PrintAt(s, 23, 10, "Do you really want to stop Setup? (y/n)");
  for (;;) {
    int key = ReadKey(c);
    if (key == 'Y') QuitSetup(c);
    if (key == 'N') {
      // Blanks columns 10 to 77 of row 23; text that stood there before is not put back.
      PrintAt(s, 23, 10, std::string(68, ' '));
      MoveCursor(s, row, col);
      return;
    }
    if (key == KEY_CODE_BREAK) AskStop(c);
  }
}

void QuitSetup(Console* c, bool inputEnded) {
  c->screen.cursorVisible = true;
  MoveCursor(&c->screen, 23, 1);
  throw SetupQuit{inputEnded};
}
