// Message numbers, their parameter codes and the helpers that pack points into a
// long parameter. Every number the windows and the queue exchange is here.
#pragma once

#include <cstdint>

enum : uint16_t {
  MSG_NULL = 0x0000,
  MSG_CREATE = 0x0001,
  MSG_DESTROY = 0x0002,
  MSG_MOVE = 0x0003,        // long: client origin in the parent's client coordinates
  MSG_SIZE = 0x0005,        // long: client width (low), height (high)
  MSG_ACTIVATE = 0x0006,    // word: 1 activated, 0 deactivated
  MSG_SET_FOCUS = 0x0007,   // word: the window losing the focus
  MSG_KILL_FOCUS = 0x0008,  // word: the window getting the focus
  MSG_ENABLE = 0x000A,      // word: 1 enabled, 0 disabled
  MSG_PAINT = 0x000F,
  MSG_CLOSE = 0x0010,
  MSG_QUERY_END_SESSION = 0x0011,
  MSG_QUIT = 0x0012,              // word: the exit code
  MSG_ERASE_BACKGROUND = 0x0014,  // word: the device context; answer non-zero when erased
  MSG_END_SESSION = 0x0016,
  MSG_SHUTDOWN = 0x0016,  // sent; word: not 0 when the session ends; answer 0 refuses
  MSG_SYSTEM_ERROR = 0x0017,
  MSG_SHOW_WINDOW = 0x0018,  // word: 1 shown, 0 hidden
  MSG_PROFILE_CHANGE = 0x001A,
  MSG_DEVICE_MODE_CHANGE = 0x001B,
  MSG_FONT_CHANGE = 0x001D,
  MSG_NC_HIT_TEST = 0x0084,  // long: screen point; answer: a hit code
  MSG_NC_ACTIVATE = 0x0086,

  // Non-client mouse messages: word = hit code, long = screen point.
  MSG_NC_MOUSE_MOVE = 0x00A0,
  MSG_NC_LBUTTON_DOWN = 0x00A1,
  MSG_NC_LBUTTON_UP = 0x00A2,
  MSG_NC_LBUTTON_DOUBLE = 0x00A3,

  // Key messages: word = virtual key (characters: the byte), long = the KEY_BIT_ fields.
  MSG_KEY_FIRST = 0x0100,
  MSG_KEY_DOWN = 0x0100,
  MSG_KEY_UP = 0x0101,
  MSG_CHAR = 0x0102,
  MSG_SYS_KEY_DOWN = 0x0104,
  MSG_SYS_KEY_UP = 0x0105,
  MSG_SYS_CHAR = 0x0106,
  MSG_KEY_LAST = 0x0108,

  MSG_INIT_DIALOG = 0x0110,
  MSG_COMMAND = 0x0111,
  MSG_SYS_COMMAND = 0x0112,  // word: SYSCMD_ (low four bits free), long: screen point
  MSG_TIMER = 0x0113,        // word: timer id
  MSG_HSCROLL = 0x0114,      // word: SCROLL_ code, long: position (low), control (high)
  MSG_VSCROLL = 0x0115,
  MSG_DIALOG_PENDING = 0x0120,  // to the thread: the modeless dialog has notifications

  // Client mouse messages: word = MOUSE_KEY_ bits, long = client point.
  MSG_MOUSE_FIRST = 0x0200,
  MSG_MOUSE_MOVE = 0x0200,
  MSG_LBUTTON_DOWN = 0x0201,
  MSG_LBUTTON_UP = 0x0202,
  MSG_LBUTTON_DOUBLE = 0x0203,
  MSG_MOUSE_LAST = 0x0209,

  MSG_RENDER_FORMAT = 0x0305,
  MSG_RENDER_ALL_FORMATS = 0x0306,
  MSG_DRAW_CLIPBOARD = 0x0308,
  MSG_CHANGE_CLIPBOARD_CHAIN = 0x030D,

  MSG_USER = 0x0400,  // the program's own messages start here
};

// Where a screen point lies in a window.
enum : int16_t {
  HIT_NOWHERE = 0,
  HIT_CLIENT = 1,
  HIT_CAPTION = 2,
  HIT_SYSMENU = 3,
  HIT_SIZEBOX = 4,
  HIT_HSCROLL = 6,
  HIT_VSCROLL = 7,
  HIT_LEFT = 10,
  HIT_RIGHT = 11,
  HIT_TOP = 12,
  HIT_TOP_LEFT = 13,
  HIT_TOP_RIGHT = 14,
  HIT_BOTTOM = 15,
  HIT_BOTTOM_LEFT = 16,
  HIT_BOTTOM_RIGHT = 17,
  HIT_BORDER = 18,
};

// Scroll codes of MSG_HSCROLL and MSG_VSCROLL ("up" is also "left").
enum : uint16_t {
  SCROLL_LINE_UP = 0,
  SCROLL_LINE_DOWN = 1,
  SCROLL_PAGE_UP = 2,
  SCROLL_PAGE_DOWN = 3,
  SCROLL_THUMB_POSITION = 4,
  SCROLL_THUMB_TRACK = 5,
  SCROLL_TOP = 6,
  SCROLL_BOTTOM = 7,
  SCROLL_END = 8,
};

// System commands; the receiver ignores the low four bits.
enum : uint16_t {
  SYSCMD_SIZE = 0xF000,
  SYSCMD_MOVE = 0xF010,
  SYSCMD_CLOSE = 0xF060,
};

// Word parameter of client mouse messages.
enum : uint16_t {
  MOUSE_KEY_LBUTTON = 0x0001,
  MOUSE_KEY_SHIFT = 0x0004,
  MOUSE_KEY_CONTROL = 0x0008,
};

// Long parameter of key and character messages: repeat count in bits 0-15, the
// scan code in bits 16-23.
constexpr uint32_t KEY_BIT_EXTENDED = 1u << 24;
constexpr uint32_t KEY_BIT_ALT_CONTEXT = 1u << 29;
constexpr uint32_t KEY_BIT_PREVIOUS_DOWN = 1u << 30;
constexpr uint32_t KEY_BIT_RELEASE = 1u << 31;
constexpr int KEY_SCAN_CODE_SHIFT = 16;

constexpr int32_t MakeLong(int16_t low, int16_t high) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(low)) |
                              (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16));
}
constexpr int16_t LowWord(int32_t value) {
  return static_cast<int16_t>(static_cast<uint32_t>(value) & 0xFFFF);
}
constexpr int16_t HighWord(int32_t value) {
  return static_cast<int16_t>(static_cast<uint32_t>(value) >> 16);
}
