// The 80 x 25 text screen: code page 437 characters with attributes, and a cursor.
// All output of the installer goes through this model; the terminal front end
// draws it, and tests read it directly.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int kScreenRows = 25;
constexpr int kScreenCols = 80;
constexpr uint8_t kNormalAttr = 7;  // light grey on black

struct ScreenCell {
  uint8_t ch = ' ';
  uint8_t attr = kNormalAttr;
};

struct Screen {
  std::array<ScreenCell, kScreenRows * kScreenCols> cells{};
  int row = 0;
  int col = 0;
  bool cursorVisible = true;  // an underline when visible
};

void ClearScreen(Screen* s, uint8_t attr);
void MoveCursor(Screen* s, int row, int col);
// Writes one cell without moving the cursor; positions off the screen are ignored.
void PutCell(Screen* s, int row, int col, uint8_t ch, uint8_t attr);
// Teletype output at the cursor: "\n" goes to column 0 of the next row, the text
// wraps at column 80 and the screen scrolls up at the bottom row.
void Print(Screen* s, std::string_view text);
// MoveCursor followed by Print.
void PrintAt(Screen* s, int row, int col, std::string_view text);
// printf-style output through Print.
void Printf(Screen* s, const char* format, ...) __attribute__((format(printf, 2, 3)));

// One row as UTF-8, trailing blanks removed.
std::string RowText(const Screen& s, int row);
// Every row, each followed by "\n".
std::string ScreenText(const Screen& s);
