// Virtual keys, the keyboard state as of the last input message taken from the
// queue, and the translation of key presses into character messages.
#pragma once

#include <cstdint>

#include "platform/queue.h"

// Virtual-key codes. Letters and digits are their upper-case ASCII codes.
enum : uint8_t {
  KEY_LBUTTON = 0x01,
  KEY_BACKSPACE = 0x08,
  KEY_TAB = 0x09,
  KEY_RETURN = 0x0D,
  KEY_SHIFT = 0x10,
  KEY_CONTROL = 0x11,
  KEY_ALT = 0x12,
  KEY_CAPS_LOCK = 0x14,
  KEY_ESCAPE = 0x1B,
  KEY_SPACE = 0x20,
  KEY_PAGE_UP = 0x21,
  KEY_PAGE_DOWN = 0x22,
  KEY_END = 0x23,
  KEY_HOME = 0x24,
  KEY_LEFT = 0x25,
  KEY_UP = 0x26,
  KEY_RIGHT = 0x27,
  KEY_DOWN = 0x28,
  KEY_INSERT = 0x2D,
  KEY_DELETE = 0x2E,
  KEY_0 = 0x30,
  KEY_9 = 0x39,
  KEY_A = 0x41,
  KEY_Z = 0x5A,
  KEY_F1 = 0x70,
  KEY_F2 = 0x71,
  KEY_F3 = 0x72,
  KEY_F4 = 0x73,
  KEY_F5 = 0x74,
  KEY_F6 = 0x75,
  KEY_F7 = 0x76,
  KEY_F8 = 0x77,
  KEY_F9 = 0x78,
  KEY_F10 = 0x79,
  KEY_F11 = 0x7A,
  KEY_F12 = 0x7B,
  KEY_SEMICOLON = 0xBA,
  KEY_EQUALS = 0xBB,
  KEY_COMMA = 0xBC,
  KEY_MINUS = 0xBD,
  KEY_PERIOD = 0xBE,
  KEY_SLASH = 0xBF,
  KEY_BACKQUOTE = 0xC0,
  KEY_LBRACKET = 0xDB,
  KEY_BACKSLASH = 0xDC,
  KEY_RBRACKET = 0xDD,
  KEY_QUOTE = 0xDE,
};

enum : uint16_t {
  KEY_STATE_DOWN = 0x8000,
  KEY_STATE_TOGGLED = 0x0001,
};

// The key's state as of the input messages taken from the queue so far: Shift,
// Control and Alt held, Caps Lock toggled, the mouse button down.
uint16_t GetKeyState(uint8_t key);

// Posts the characters a taken key-down (or system key-down) message types, ahead of
// everything else waiting: the typed bytes; Control with a letter gives 1 to 26;
// Backspace, Tab, Return and Escape give 8, 9, 13 and 27; with Alt (and not
// Control) they come as system characters, which alone keep the Alt context bit.
// Control with punctuation types nothing; Control and Alt together (AltGr) type
// the key's text. False when the message typed nothing.
bool TranslateKeyMessage(const QueuedMessage& message);

// The scan code (PC set 1) of a key on a US keyboard; 0 when unknown.
uint8_t DefaultScanCode(uint8_t key);

// --- Test support ----------------------------------------------------------------
// Sets a key's toggle state (Caps Lock) at once, as if the host had reported it.
void SetKeyToggled(uint8_t key, bool toggled);
