/*
 * Keeps the text screen in memory as one row-by-row array of cells with a cursor. Printf and
 * PrintAt both end in Print, which moves the cursor and scrolls through NewLine; RowText turns
 * cells back into UTF-8.
 */
#include "setup/screen.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "setup/cp437.h"

namespace {

// Checks no bounds: callers must pass a position on the screen.
ScreenCell& At(Screen* s, int row, int col) {
  return s->cells[static_cast<size_t>(row * kScreenCols + col)];
}

void ScrollUp(Screen* s) {
  for (int row = 1; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenCols; ++col)
      At(s, row - 1, col) = At(s, row, col);
  }
  for (int col = 0; col < kScreenCols; ++col)
    At(s, kScreenRows - 1, col) = ScreenCell{};
}

void NewLine(Screen* s) {
  s->col = 0;
  if (s->row == kScreenRows - 1) {
    ScrollUp(s);
  } else {
    ++s->row;
  }
}

}  // namespace

void ClearScreen(Screen* s, uint8_t attr) {
  for (ScreenCell& cell : s->cells)
    cell = {' ', attr};
}

// An invalid position leaves the cursor where it was, so PrintAt then prints there.
void MoveCursor(Screen* s, int row, int col) {
  if (row < 0 || row >= kScreenRows || col < 0 || col >= kScreenCols) return;
  s->row = row;
  s->col = col;
}

void PutCell(Screen* s, int row, int col, uint8_t ch, uint8_t attr) {
  if (row < 0 || row >= kScreenRows || col < 0 || col >= kScreenCols) return;
  At(s, row, col) = {ch, attr};
}

void Print(Screen* s, std::string_view text) {
  for (char c : text) {
    if (c == '\n') {
      NewLine(s);
      continue;
    }
    // The teletype service keeps the cell's attribute.
    At(s, s->row, s->col).ch = static_cast<uint8_t>(c);
    // The wrap comes at once: 80 characters from column 0 followed by "\n" leave an empty row.
    if (++s->col == kScreenCols) NewLine(s);
  }
}

void PrintAt(Screen* s, int row, int col, std::string_view text) {
  MoveCursor(s, row, col);
  Print(s, text);
}

void Printf(Screen* s, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // The measuring call uses up args, so the second pass needs its own copy.
  va_copy(again, args);
  int n = vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (n > 0) {
    std::vector<char> text(static_cast<size_t>(n) + 1);
    vsnprintf(text.data(), text.size(), format, again);
    Print(s, std::string_view(text.data(), static_cast<size_t>(n)));
  }
  va_end(again);
}

std::string RowText(const Screen& s, int row) {
  std::string text;
  size_t kept = 0;
  for (int col = 0; col < kScreenCols; ++col) {
    uint8_t ch = s.cells[static_cast<size_t>(row * kScreenCols + col)].ch;
    AppendUtf8(&text, Cp437ToUnicode(ch));
    // kept counts bytes, not columns, because one character can take several bytes in UTF-8.
    // Character 0 counts as blank.
    if (ch != ' ' && ch != 0) kept = text.size();
  }
  text.resize(kept);
  return text;
}

std::string ScreenText(const Screen& s) {
  std::string text;
  for (int row = 0; row < kScreenRows; ++row)
    text += RowText(s, row) + "\n";
  return text;
}
