// Key state and character translation.
#include "platform/keyboard.h"

#include <cstring>

#include "platform/window_internal.h"

using namespace window_internal;

namespace {

// Keeps two 256-entry key tables, each holding a down bit and a toggle bit per key, and turns
// key-down messages into character messages. The host side updates gAsync through NoteAsyncKey,
// while gSync moves only as messages pass through NoteInputTaken, so it can lag behind the
// keyboard. GetKeyState and TranslateKeyMessage read gSync, so a message must be noted before it
// is translated, or the modifiers will be stale. A uint8_t key can index either table without a
// bounds check.
enum : uint8_t { DOWN = 0x80, TOGGLED = 0x01 };

uint8_t gAsync[256];  // as the host reports keys
uint8_t gSync[256];   // as of the input messages taken from the queue

bool IsKeyMessage(uint16_t message) {
  return message == MSG_KEY_DOWN || message == MSG_KEY_UP || message == MSG_SYS_KEY_DOWN ||
         message == MSG_SYS_KEY_UP;
}

// Changes the down bit only; the toggle bit survives both press and release.
void SetDown(uint8_t* state, uint8_t key, bool down) {
  state[key] = static_cast<uint8_t>(down ? state[key] | DOWN : state[key] & ~DOWN);
}

// Characters of a key without Control: the typed bytes, else what the key gives on
// its own (letters, digits, Space).
int UntranslatedChars(const QueuedMessage& m, uint8_t key, char* out) {
  // The buffer must hold m.textLength bytes; TranslateKeyMessage passes one of four.
  if (m.textLength > 0) {
    std::memcpy(out, m.text, m.textLength);
    return m.textLength;
  }
  bool shift = gSync[KEY_SHIFT] & DOWN;
  if (key >= KEY_A && key <= KEY_Z) {
    // Shift and Caps Lock cancel out: with both active a letter comes out lowercase.
    bool upper = shift != static_cast<bool>(gSync[KEY_CAPS_LOCK] & TOGGLED);
    out[0] = static_cast<char>(upper ? key : key - KEY_A + 'a');
    return 1;
  }
  // A shifted digit without typed text falls through and gives no character.
  if (!shift && key >= KEY_0 && key <= KEY_9) {
    out[0] = static_cast<char>(key);
    return 1;
  }
  if (key == KEY_SPACE) {
    out[0] = ' ';
    return 1;
  }
  return 0;
}

}  // namespace

namespace window_internal {

bool AsyncKeyDown(uint8_t key) {
  return gAsync[key] & DOWN;
}

bool AsyncKeyToggled(uint8_t key) {
  return gAsync[key] & TOGGLED;
}

// Returns the state before this report, so a true result with down set means a repeat. The toggle
// flips only on the first press: from 0x00, press gives 0x81, a repeat stays 0x81, release gives
// 0x01, and the next press gives 0x80.
bool NoteAsyncKey(uint8_t key, bool down) {
  bool wasDown = gAsync[key] & DOWN;
  if (down && !wasDown) gAsync[key] ^= TOGGLED;
  SetDown(gAsync, key, down);
  return wasDown;
}

void NoteInputTaken(const QueuedMessage& m) {
  if (IsKeyMessage(m.message)) {
    uint8_t key = static_cast<uint8_t>(m.wParam);
    // The release bit in lParam decides the direction, not the message number.
    bool down = !(static_cast<uint32_t>(m.lParam) & KEY_BIT_RELEASE);
    if (m.inputFlags & INPUT_TOGGLE_KNOWN) {
      // Injected keys carry the toggle state they leave, so taking one again
      // (after a re-post) changes nothing.
      gSync[key] = static_cast<uint8_t>((gSync[key] & ~TOGGLED) |
                                        ((m.inputFlags & INPUT_TOGGLED) ? TOGGLED : 0));
    } else if (down && !(gSync[key] & DOWN)) {
      gSync[key] ^= TOGGLED;
    }
    // Must follow the toggle step, which tests the old down bit to tell a first press from a
    // repeat.
    SetDown(gSync, key, down);
    return;
  }
  // Mouse messages carry the modifiers held at the time, which replace the down bits in gSync;
  // toggles are untouched.
  if (m.inputFlags & INPUT_MOUSE) {
    SetDown(gSync, KEY_SHIFT, m.inputFlags & INPUT_SHIFT);
    SetDown(gSync, KEY_CONTROL, m.inputFlags & INPUT_CONTROL);
    SetDown(gSync, KEY_ALT, m.inputFlags & INPUT_ALT);
  }
  switch (m.message) {
    case MSG_LBUTTON_DOWN:
    case MSG_LBUTTON_DOUBLE:
    case MSG_NC_LBUTTON_DOWN:
    case MSG_NC_LBUTTON_DOUBLE:
      SetDown(gSync, KEY_LBUTTON, true);
      break;
    case MSG_LBUTTON_UP:
    case MSG_NC_LBUTTON_UP:
      SetDown(gSync, KEY_LBUTTON, false);
      break;
    default:
      break;
  }
}

// Clears toggles as well as down bits, so Caps Lock reads as off afterwards.
void ResetKeyboard() {
  std::memset(gAsync, 0, sizeof gAsync);
  std::memset(gSync, 0, sizeof gSync);
}

}  // namespace window_internal

uint16_t GetKeyState(uint8_t key) {
  uint16_t state = 0;
  if (gSync[key] & DOWN) state |= KEY_STATE_DOWN;
  if (gSync[key] & TOGGLED) state |= KEY_STATE_TOGGLED;
  return state;
}

bool TranslateKeyMessage(const QueuedMessage& m) {
  if (m.message != MSG_KEY_DOWN && m.message != MSG_SYS_KEY_DOWN) return false;
  uint8_t key = static_cast<uint8_t>(m.wParam);
  bool control = gSync[KEY_CONTROL] & DOWN;
  bool alt = gSync[KEY_ALT] & DOWN;
  char chars[4];
  int count = 0;
  switch (key) {
    // These four keys give their own code whatever modifiers are held.
    case KEY_BACKSPACE:
    case KEY_TAB:
    case KEY_RETURN:
    case KEY_ESCAPE:
      chars[count++] = static_cast<char>(key);
      break;
    default:
      // Control+C gives 'C' - 'A' + 1 = 3. Control with Alt takes the other branch, as does Alt
      // alone.
      if (control && !alt) {
        // Control with a letter is a control code; with anything else but Space, nothing.
        if (key >= KEY_A && key <= KEY_Z) chars[count++] = static_cast<char>(key - KEY_A + 1);
        if (key == KEY_SPACE) chars[count++] = ' ';
      } else {
        count = UntranslatedChars(m, key, chars);
      }
      break;
  }
  if (count == 0) return false;
  uint16_t message = m.message == MSG_SYS_KEY_DOWN ? MSG_SYS_CHAR : MSG_CHAR;
  QueuedMessage out[4];
  for (int i = 0; i < count; ++i) {
    out[i] = m;
    out[i].message = message;
    // Going through uint8_t keeps bytes above 127 positive: 0xE9 becomes 233, not a sign-extended
    // value.
    out[i].wParam = static_cast<uint8_t>(chars[i]);
    // The context bit marks system characters only, so text typed with AltGr
    // (Control and Alt) is plain text.
    if (message == MSG_CHAR) {
      out[i].lParam = static_cast<int32_t>(static_cast<uint32_t>(m.lParam) & ~KEY_BIT_ALT_CONTEXT);
    }
    // Without the input flags, NoteInputTaken leaves gSync alone when it meets the character
    // message.
    out[i].inputFlags = 0;
    out[i].textLength = 0;
  }
  PostAtFront(out, count);
  return true;
}

// Each letter row has consecutive codes, so the position in its string is the offset: 'D' is at
// index 2, giving 30 + 2 = 32. Keys not covered return 0.
uint8_t DefaultScanCode(uint8_t key) {
  // PC set 1, US layout.
  static const char kLetters[] = "ASDFGHJKL";  // 30..38
  static const char kTop[] = "QWERTYUIOP";     // 16..25
  static const char kBottom[] = "ZXCVBNM";     // 44..50
  if (key >= '1' && key <= '9') return static_cast<uint8_t>(2 + key - '1');
  if (key == '0') return 11;
  for (int i = 0; kTop[i]; ++i) {
    if (key == kTop[i]) return static_cast<uint8_t>(16 + i);
  }
  for (int i = 0; kLetters[i]; ++i) {
    if (key == kLetters[i]) return static_cast<uint8_t>(30 + i);
  }
  for (int i = 0; kBottom[i]; ++i) {
    if (key == kBottom[i]) return static_cast<uint8_t>(44 + i);
  }
  // F1 to F10 run from 59 to 68; F11 and F12 are not contiguous with them and are handled in the
  // switch.
  if (key >= KEY_F1 && key <= KEY_F10) return static_cast<uint8_t>(59 + key - KEY_F1);
  switch (key) {
    case KEY_ESCAPE:
      return 1;
    case KEY_MINUS:
      return 12;
    case KEY_EQUALS:
      return 13;
    case KEY_BACKSPACE:
      return 14;
    case KEY_TAB:
      return 15;
    case KEY_LBRACKET:
      return 26;
    case KEY_RBRACKET:
      return 27;
    case KEY_RETURN:
      return 28;
    case KEY_CONTROL:
      return 29;
    case KEY_SEMICOLON:
      return 39;
    case KEY_QUOTE:
      return 40;
    case KEY_BACKQUOTE:
      return 41;
    case KEY_SHIFT:
      return 42;
    case KEY_BACKSLASH:
      return 43;
    case KEY_COMMA:
      return 51;
    case KEY_PERIOD:
      return 52;
    case KEY_SLASH:
      return 53;
    case KEY_ALT:
      return 56;
    case KEY_SPACE:
      return 57;
    case KEY_CAPS_LOCK:
      return 58;
    case KEY_HOME:
      return 71;
    case KEY_UP:
      return 72;
    case KEY_PAGE_UP:
      return 73;
    case KEY_LEFT:
      return 75;
    case KEY_RIGHT:
      return 77;
    case KEY_END:
      return 79;
    case KEY_DOWN:
      return 80;
    case KEY_PAGE_DOWN:
      return 81;
    case KEY_INSERT:
      return 82;
    case KEY_DELETE:
      return 83;
    case KEY_F11:
      return 87;
    case KEY_F12:
      return 88;
    default:
      return 0;
  }
}

// Writes both tables so that they agree on the toggle, and leaves the down bits as they were.
void SetKeyToggled(uint8_t key, bool toggled) {
  for (uint8_t* state : {gAsync, gSync}) {
    state[key] = static_cast<uint8_t>(toggled ? state[key] | TOGGLED : state[key] & ~TOGGLED);
  }
}
