// Menus on the frame's menu bar, built from a menu resource, and the accelerator
// table translated by the main loop (never by the host's own shortcuts, so the
// modifier state at command time is what the command reads).
#pragma once

#include <cstdint>
#include <string>

#include "platform/queue.h"
#include "platform/window.h"

// A menu resource: a flat array. A popup item is followed by its own items up to
// and including the one marked MENU_END; the last popup of the bar is marked
// MENU_END too. A separator occupies its position like any item.
enum : uint16_t {
  MENU_GRAYED = 0x0001,
  MENU_POPUP = 0x0010,
  MENU_END = 0x0080,
  MENU_SEPARATOR = 0x0800,
};

struct MenuItemTemplate {
  uint16_t flags;
  uint16_t command;  // 0 for popups and separators
  const char* text;  // bytes; "&" marks the mnemonic, "\t" starts the accelerator text
};

// Accelerators: a virtual key (platform/keyboard.h) with modifiers, giving a command.
enum : uint16_t {
  ACCEL_SHIFT = 0x0004,
  ACCEL_CONTROL = 0x0008,
  ACCEL_ALT = 0x0010,
};

struct AcceleratorEntry {
  uint16_t key;        // virtual key
  uint16_t modifiers;  // ACCEL_* that must be held (the others must not)
  uint16_t command;
};

// --- The frame's menu bar --------------------------------------------------------
// Popups are addressed by their position in the bar (0 the first), items by their
// position in their popup (0 the first, separators counted) or by command number.
enum : uint16_t {
  MENU_BY_COMMAND = 0x0000,
  MENU_BY_POSITION = 0x0400,
};
constexpr int16_t MENU_BAR = -1;  // as a popup position: the bar itself, whose items are popups

// Builds the frame's menu bar from a resource, replacing the one it had. Choosing
// an item posts MSG_COMMAND (word = command number, long = 0) to the frame window.
// False without an open frame.
bool SetFrameMenu(const MenuItemTemplate* items);
// Enables or greys an item. MENU_BY_COMMAND finds the command in any popup (`menu`
// is ignored); MENU_BY_POSITION takes the item at that position of popup `menu`, or
// with MENU_BAR the whole popup at that position of the bar. Gives the previous
// state: 1 enabled, 0 greyed, -1 when there is no such item.
int16_t EnableMenuItem(int16_t menu, uint16_t item, uint16_t how, bool enable);
// Replaces the text of the item with this command (bytes, Windows-1252, with "&"
// and "\t" as in the resource). False when no item has the command.
bool SetMenuItemText(uint16_t command, const char* bytes);
// Whether the command's item, or the popup holding it, is greyed; false for a
// command that is not in the menu.
bool IsMenuCommandGrayed(uint16_t command);
// Shows the bar's changes (the host redraws a changed bar by itself; this only
// makes sure it happens before the next input).
void DrawMenuBar();

// --- Accelerators ------------------------------------------------------------------
// For the main loop, on a message just taken from the queue: a key-down or
// system-key-down whose key and held modifiers (GetKeyState: Shift, Control, Alt)
// match an entry exactly sends MSG_COMMAND (word = command, high word of the long
// = 1) to `frame` and gives true. A command whose item or popup is greyed is
// swallowed: nothing is sent, and the result is still true. The modifier state is
// left as it is, so the command reads the keys held.
bool TranslateAccelerator(WindowHandle frame, const AcceleratorEntry* table, int count,
                          const QueuedMessage& message);

// --- Test support --------------------------------------------------------------------
struct MenuItemState {
  bool exists = false;
  bool separator = false;
  bool popup = false;
  bool enabled = false;
  bool hostShortcut = false;  // whether Qt was given a shortcut for it (never)
  uint16_t command = 0;
  std::string text;  // as the host shows it, UTF-8, with "&" and the "\t" part
};
// An item of popup `menu` at `position`, or with MENU_BAR a popup of the bar.
MenuItemState GetMenuItemState(int16_t menu, uint16_t position);
// The number of items of popup `menu` (MENU_BAR: popups of the bar); -1 without it.
int16_t MenuItemCount(int16_t menu);
