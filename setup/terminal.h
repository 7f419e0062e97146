// The terminal front end: draws the screen model with ncurses and reads keys raw.
#pragma once

#include "setup/screen.h"

// Takes over the terminal: raw keys (Ctrl+C arrives as a key, not a signal), no
// echo, and handlers that put the terminal back if a signal ends the program.
void StartTerminal();
// Draws `screen`, then waits for one key and gives its code: characters as they
// are, Backspace 8, Enter 13, Ctrl+C 0, keys without a character 0x80 and above,
// KEY_CODE_END when the terminal is gone.
int ReadTerminalKey(const Screen& screen);
// Gives the terminal back and leaves the last screen's text on it, so that the
// messages stay visible above the prompt as they would on a text console.
void EndTerminal(const Screen& screen);
