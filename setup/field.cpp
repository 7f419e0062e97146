// The one-line entry field of directories, file names and the boot drive.
#include "setup/console.h"

namespace {

bool IsFieldChar(int key) {
  return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || key == '\\' || key == '.';
}

// Applies one key; returns true when the field is done.
bool ApplyKey(Console* c, std::string* text, size_t size, int key) {
  if (IsFieldChar(key)) {
    if (text->size() + 1 >= size) return false;
    if (text->empty()) {
      // An entry always begins with a hard-disk drive: the letter brings its
      // colon and backslash with it.
      if (key >= 'C' && key <= 'Z') *text = {static_cast<char>(key), ':', '\\'};
    } else if ((key == '\\' || key == '.') && text->back() == key) {
      // Two backslashes or two full stops in a row cannot be formed.
    } else {
      text->push_back(static_cast<char>(key));
    }
  } else if (key == KEY_CODE_BACKSPACE) {
    if (text->size() == 3) {
      text->clear();
    } else if (!text->empty()) {
      text->pop_back();
    }
  } else if (key == KEY_CODE_ENTER) {
    if (text->size() <= 2) return false;
    if (text->back() == '\\') text->pop_back();
    return true;
  } else if (key == KEY_CODE_BREAK) {
    AskStop(c);
  }
  return false;
}

void Redraw(Screen* s, int row, int col, const std::string& text) {
  PrintAt(s, row, col, text);
  int endRow = s->row, endCol = s->col;
  Print(s, "   ");
  MoveCursor(s, endRow, endCol);
}

}  // namespace

void EditField(Console* c, int row, int col, std::string* text, size_t size) {
  c->screen.cursorVisible = true;
  PrintAt(&c->screen, row, col, *text);
  for (;;) {
    if (ApplyKey(c, text, size, ReadKey(c))) break;
    Redraw(&c->screen, row, col, *text);
  }
  c->screen.cursorVisible = false;
}
