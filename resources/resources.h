// The editor's resources as data: the string table, the menu bar (menu 256), the
// accelerator table, the cursor names by shape number and the About box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/dialog.h"
#include "platform/menu.h"

// --- String table ------------------------------------------------------------------
struct StringEntry {
  int16_t number;
  const char* text;
};

// A loaded text goes into one 128-byte buffer, so no text is longer than this.
constexpr size_t MESSAGE_TEXT_MAX = 127;

// All entries, ascending by number, each number once.
std::span<const StringEntry> StringTable();
// The text of a numbered string, or nullptr when the table has no such number.
const char* ResourceString(int16_t number);

// --- Menu bar and accelerators ---------------------------------------------------
constexpr uint16_t MAIN_MENU_ID = 256;

// The popups File, Edit, Create, MakeUp, Page, Group, Text and Align (menus 2 to 9)
// in bar order; the item at position p of menu x (from 1) carries command x * 100 + p,
// a separator standing in for the command at its position.
std::span<const MenuItemTemplate> MainMenuTemplate();

// The frame's accelerator table "vezezeAccs".
std::span<const AcceleratorEntry> VezezeAccelerators();

// --- Cursors ------------------------------------------------------------------------
// The cursor name (as LoadNamedCursor takes it) for a shape number given to
// SetCursorShape; "arrow" for 0 and for every number without a cursor of its own.
const char* CursorNameForShape(int16_t shape);
// The program's own cursors, each once, to be loaded at start-up.
std::span<const char* const> OwnCursorNames();

// --- Icons of the attribute choices -------------------------------------------------
// Line samples (NONE, SOLID, DOT, DASH, DASHDOT, DASHDDOT) and fill samples (WHITE,
// GREY, BLACK, FWD, BACK, VERT, HORL, VERTX, DIAGX), each "<NAME>_ICO".
constexpr int16_t ICON_SIZE = 32;

// Every icon name, each once.
std::span<const char* const> AttributeIconNames();
// ICON_SIZE x ICON_SIZE pixels of the named icon, 0xAARRGGBB rows first (alpha 0 where
// the background shows); empty for a name without an icon.
std::vector<uint32_t> AttributeIconPixels(const char* name);

// --- Icons of the Connector Attributes dialog -------------------------------------
// Arrowhead placements ("atl" at the destination, "atr" at the source, "abl" at both
// ends, "abr" none) and the shapes in two directions ("strtl"/"strtr" straight,
// "ctl"/"ctr" Curve Top, "csl"/"csr" Curve Side), each once.
std::span<const char* const> ConnectorIconNames();
// As AttributeIconPixels, for these names.
std::vector<uint32_t> ConnectorIconPixels(const char* name);

// --- About box ------------------------------------------------------------------
constexpr uint16_t ABOUT_DIALOG_ID = 1;
constexpr uint16_t ABOUT_CLOSE_BUTTON = 1;

// One line of the About box: the control and the format string filling it.
struct AboutLine {
  uint16_t control;
  int16_t message;
};
// In the order the box fills them: free memory (%d kilobytes), cache slots,
// objects on the current page, objects in the diagram.
std::span<const AboutLine> AboutLines();
// Dialog 1: the product name, the four lines (controls 10 to 13) and an OK button.
const DialogTemplate& AboutDialogTemplate();
