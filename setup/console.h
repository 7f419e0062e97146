// The installer's console: the screen model, the keyboard, and the ways out.
#pragma once

#include <functional>
#include <string>

#include "setup/screen.h"
#include "setup/texts.h"

// Key codes as ReadKey gives them: characters, and these.
constexpr int KEY_CODE_BREAK = 0;  // Ctrl+Break (Ctrl+C on a terminal)
constexpr int KEY_CODE_BACKSPACE = 8;
constexpr int KEY_CODE_ENTER = 13;
constexpr int KEY_CODE_SPECIAL = 0x80;  // keys without a character give 0x80 and above
constexpr int KEY_CODE_END = -1;        // the key source has run dry

struct Console {
  Screen screen;
  // Raw key codes from the front end (or a test's script); the front end draws
  // `screen` before it waits for a key.
  std::function<int()> readRawKey;
};

// Thrown by QuitSetup; the run ends where it is caught.
struct SetupQuit {
  bool inputEnded = false;
};

// One key, upper-cased (a to z only). When the key source has run dry the run ends
// as if the user had stopped it.
int ReadKey(Console* c);
// Clears the screen and prints `screen`'s lines from row 1, column 1; returns the
// row after the last line. The cursor stays at the end of the last line.
int ShowScreen(Console* c, SetupScreen screen);
// The double-line key box at `row`, with the menu's two items in it.
void ShowMenuBox(Console* c, int row, const KeyMenu& menu);
// Reads keys until one of the menu's two letters comes; code 0 asks whether to
// stop. Returns the letter.
int WaitForMenuKey(Console* c, const KeyMenu& menu);
// The key letter of a menu item (its last character).
int MenuLetter(const char* item);
// Edits `text` on one line at (row, col), at most size - 1 characters.
void EditField(Console* c, int row, int col, std::string* text, size_t size);
// "Do you really want to stop Setup? (y/n)"; returns only on N.
void AskStop(Console* c);
// Ends the run: underline cursor at row 23, column 1, then SetupQuit.
[[noreturn]] void QuitSetup(Console* c, bool inputEnded = false);
