#include "setup/terminal.h"

#include <curses.h>
#include <signal.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "setup/console.h"
#include "setup/cp437.h"

namespace {

termios savedTermios;
bool haveTermios = false;
// What a signal handler writes to undo the terminal modes; filled in before any
// handler is installed, so the handler only reads it.
char restoreSequence[256];
size_t restoreLength = 0;

void AppendCapability(const char* name) {
  const char* value = tigetstr(name);
  if (!value || value == reinterpret_cast<const char*>(-1)) return;
  size_t n = strlen(value);
  if (restoreLength + n >= sizeof restoreSequence) return;
  memcpy(restoreSequence + restoreLength, value, n);
  restoreLength += n;
}

void OnFatalSignal(int sig) {
  if (haveTermios) tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
  if (restoreLength > 0) {
    ssize_t ignored = write(STDOUT_FILENO, restoreSequence, restoreLength);
    (void)ignored;
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

// The underline cursor, where the terminal can set the cursor's style.
void UnderlineCursor() {
  const char* ss = tigetstr("Ss");
  if (!ss || ss == reinterpret_cast<const char*>(-1)) return;
  putp(tiparm(ss, 3));
  fflush(stdout);
}

void Draw(const Screen& screen) {
  for (int row = 0; row < kScreenRows && row < LINES; ++row) {
    for (int col = 0; col < kScreenCols && col < COLS; ++col) {
      const ScreenCell& cell = screen.cells[static_cast<size_t>(row * kScreenCols + col)];
      wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), 0};
      cchar_t cc;
      // Attribute 7 is the terminal's normal colours; nothing else is ever used.
      setcchar(&cc, text, A_NORMAL, 0, nullptr);
      mvadd_wch(row, col, &cc);
    }
  }
  bool cursorOn = screen.cursorVisible && screen.row < LINES && screen.col < COLS;
  curs_set(cursorOn ? 1 : 0);
  if (cursorOn) move(screen.row, screen.col);
  refresh();
}

// The rest of an escape sequence, so that its characters do not arrive as keys.
int ReadEscape() {
  timeout(30);
  int next = getch();
  if (next == ERR) {
    timeout(-1);
    return 27;  // a lone Escape: a character no screen takes
  }
  if (next == '[' || next == 'O') {
    int c = getch();
    while (next == '[' && c != ERR && (c < 0x40 || c > 0x7E))
      c = getch();
  }
  timeout(-1);
  return KEY_CODE_SPECIAL + (next & 0x7F);  // an Alt combination or an unknown key
}

}  // namespace

void StartTerminal() {
  haveTermios = tcgetattr(STDIN_FILENO, &savedTermios) == 0;
  initscr();
  raw();  // Ctrl+C, Ctrl+Z and Ctrl+\ are keys now, as with Ctrl+Break checking off
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(30);
  AppendCapability("sgr0");
  AppendCapability("cnorm");
  AppendCapability("Se");
  AppendCapability("rmcup");
  for (int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGINT, SIGABRT, SIGSEGV})
    signal(sig, OnFatalSignal);
  UnderlineCursor();
}

int ReadTerminalKey(const Screen& screen) {
  for (;;) {
    Draw(screen);
    int ch = getch();
    switch (ch) {
      case ERR:
        return KEY_CODE_END;
      case KEY_RESIZE:
        clear();
        continue;
      case 3:  // Ctrl+C stands in for Ctrl+Break, which terminals do not have
      case KEY_BREAK:
        return KEY_CODE_BREAK;
      case KEY_BACKSPACE:
      case 127:
      case 8:
        return KEY_CODE_BACKSPACE;
      case KEY_ENTER:
      case '\r':
      case '\n':
        return KEY_CODE_ENTER;
      case 27:
        return ReadEscape();
      default:
        if (ch >= KEY_MIN) return KEY_CODE_SPECIAL + (ch & 0x7F);
        return ch & 0xFF;
    }
  }
}

void EndTerminal(const Screen& screen) {
  Draw(screen);
  const char* se = tigetstr("Se");
  if (se && se != reinterpret_cast<const char*>(-1)) putp(se);
  endwin();
  // The rows above the cursor's final row (23), without trailing empty rows.
  int last = -1;
  for (int row = 0; row < 23; ++row) {
    if (!RowText(screen, row).empty()) last = row;
  }
  std::string text;
  for (int row = 0; row <= last; ++row)
    text += RowText(screen, row) + "\n";
  fputs(text.c_str(), stdout);
  fflush(stdout);
}
