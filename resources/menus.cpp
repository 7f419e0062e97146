// Menu 256, the frame's menu bar, and its accelerator table.
#include "platform/keyboard.h"
#include "resources/resources.h"

namespace {

// Separators have no command but keep their position, so the commands of a menu
// count up by one from x * 100 + 1 with no gaps.
constexpr MenuItemTemplate kMainMenu[] = {
    {MENU_POPUP, 0, "&File"},  // 2
    {0, 201, "&New"},
    {0, 202, "&Open..."},
    {0, 203, "&Close "},
    {0, 204, "&Save"},
    {0, 205, "Save &As..."},
    {0, 206, "&Revert"},
    {MENU_SEPARATOR, 0, ""},  // 207
    {0, 208, "&Get Info"},
    {MENU_SEPARATOR, 0, ""},  // 209
    {0, 210, "&Page Setup..."},
    {0, 211, "Prin&t..."},
    {0, 212, "Print Previe&w"},
    {MENU_SEPARATOR, 0, ""},  // 213
    {0, 214, "Pre&ferences..."},
    {0, 215, "&Load Text..."},
    {0, 216, "Sa&ve Text..."},
    {0, 217, "Loa&d Page..."},
    {0, 218, "Sav&e Page..."},
    {MENU_SEPARATOR, 0, ""},  // 219
    {0, 220, "E&xit"},
    {MENU_END, 221, "A&bout Trelliform..."},
    {MENU_POPUP, 0, "&Edit"},  // 3
    {0, 301, "&Undo\tAlt+Bksp"},
    {MENU_SEPARATOR, 0, ""},  // 302
    {0, 303, "&Cut\tShift+Del"},
    {0, 304, "Cop&y\tCtrl+Ins"},
    {0, 305, "&Paste\tShift+Ins"},
    {0, 306, "C&lear\tDel"},
    {MENU_END, 307, "&Select All Nodes\tF11"},
    {MENU_POPUP, 0, "&Create"},  // 4
    {0, 401, "&Connector\tF5"},
    {0, 402, "&Box\tF6"},
    {0, 403, "&Rounded Box"},
    {0, 404, "&Ellipse\tF7"},
    {0, 405, "&Polygon"},
    {0, 406, "Re&gular Polygon"},
    {0, 407, "&Wedge"},
    {0, 408, "Pic&ture"},
    {0, 409, "&Label"},
    {MENU_SEPARATOR, 0, ""},  // 410
    {0, 411, "&Make Region\tF8"},
    {MENU_SEPARATOR, 0, ""},  // 412
    {0, 413, "Set &Attributes..."},
    {0, 414, "Set Co&nn Attributes..."},
    {0, 415, "Set We&dge Angles..."},
    {MENU_END, 416, "Set Pol&ygon Attributes..."},
    {MENU_POPUP, 0, "&MakeUp"},  // 5
    {0, 501, "&Select\tF3"},
    {0, 502, "&Adjust\tF12"},
    {0, 503, "&Change Shape"},
    {0, 504, "&Drag\tSh F12"},
    {0, 505, "D&isplace"},
    {0, 506, "&Move To..."},
    {MENU_SEPARATOR, 0, ""},  // 507
    {0, 508, "&Hide Substructure"},
    {0, 509, "Sho&w Substructure"},
    {0, 510, "&Next Object\tSh Right"},
    {0, 511, "&Previous Object\tSh Left"},
    {0, 512, "&Bring Forward"},
    {MENU_SEPARATOR, 0, ""},  // 513
    {0, 514, "Set Merge A&ttributes..."},
    {MENU_END, 515, "Mer&ge"},
    {MENU_POPUP, 0, "&Page"},  // 6
    {0, 601, "&Show Page"},
    {0, 602, "&Blowup"},
    {0, 603, "&Reduce"},
    {0, 604, "&New Page"},
    {0, 605, "&Delete Page"},
    {0, 606, "&Attributes..."},
    {MENU_SEPARATOR, 0, ""},  // 607
    {0, 608, "&Child\tSh Dn"},
    {0, 609, "&Parent\tSh Up"},
    {0, 610, "Pa&ge Structure..."},
    {MENU_SEPARATOR, 0, ""},  // 611
    {0, 612, "De&faults..."},
    {MENU_END, 613, "C&leanup"},
    {MENU_POPUP, 0, "&Group"},  // 7
    {0, 701, "&Regroup\tF4"},
    {0, 702, "&Form"},
    {0, 703, "&Add"},
    {0, 704, "&Subtract"},
    {MENU_SEPARATOR, 0, ""},  // 705
    {0, 706, "&Duplicate"},
    {0, 707, "S&pread..."},
    {MENU_SEPARATOR, 0, ""},  // 708
    {0, 709, "&Coarsen\tSh PgDn"},
    {0, 710, "Refi&ne\tSh PgUp"},
    {0, 711, "A&ttach\tSh F4"},
    {0, 712, "Detac&h"},
    {MENU_SEPARATOR, 0, ""},  // 713
    {0, 714, "Su&bpage Options..."},
    {MENU_END, 715, "&Group Domain..."},
    {MENU_POPUP, 0, "&Text"},  // 8
    {0, 801, "&Turn On\tF2"},
    {0, 802, "Fit Bo&x to Text"},
    {MENU_SEPARATOR, 0, ""},  // 803
    {0, 804, "&Attributes..."},
    {MENU_SEPARATOR, 0, ""},  // 805
    {0, 806, "Select to &Matching Bracket\tSh F11"},
    {0, 807, "&Select To..."},
    {0, 808, "&Find...\tF9"},
    {0, 809, "Find &Next\tSh F9"},
    {MENU_END, 810, "Find &Beginning"},
    {MENU_POPUP | MENU_END, 0, "&Align"},  // 9
    {0, 901, "&Horizontal"},
    {0, 902, "&Vertical"},
    {0, 903, "&Left to Left"},
    {0, 904, "Le&ft to Right"},
    {0, 905, "&Right to Left"},
    {0, 906, "Ri&ght to Right"},
    {0, 907, "&Top to Top"},
    {0, 908, "T&op to Bottom"},
    {0, 909, "&Bottom to Top"},
    {0, 910, "Botto&m to Bottom"},
    {0, 911, "&Center"},
    {0, 912, "Bet&ween"},
    {0, 913, "&Projection"},
    {MENU_END, 914, "Ra&dial..."},
};

// Each row holds a key, the modifiers held with it and the command it stands for. One key may
// serve several commands through its modifiers, as F4 for 701 (Regroup) and Shift+F4 for 711
// (Attach), so a pair of key and modifiers must not appear twice. A command may have two rows: 305
// (Paste) has Shift+Ins and Ctrl+Shift+Ins, though its menu text names the first alone. The
// shortcut after the tab in a menu text is a label kept by hand, so a changed key has to be
// changed there and in string table entries that repeat it, such as 3, 4, 8 and 9.
constexpr AcceleratorEntry kAccelerators[] = {
    {KEY_BACKSPACE, ACCEL_ALT, 301},
    {KEY_DELETE, ACCEL_SHIFT, 303},
    {KEY_INSERT, ACCEL_SHIFT, 305},
    {KEY_INSERT, ACCEL_CONTROL | ACCEL_SHIFT, 305},
    {KEY_INSERT, ACCEL_CONTROL, 304},
    {KEY_DELETE, 0, 306},
    {KEY_F11, ACCEL_SHIFT, 806},
    {KEY_F11, 0, 307},
    {KEY_F5, 0, 401},
    {KEY_F5, ACCEL_CONTROL, 401},
    {KEY_F6, 0, 402},
    {KEY_F6, ACCEL_CONTROL, 402},
    {KEY_F7, 0, 404},
    {KEY_F7, ACCEL_CONTROL, 404},
    {KEY_F8, 0, 411},
    {KEY_F8, ACCEL_SHIFT, 411},
    {KEY_F3, 0, 501},
    {KEY_F12, ACCEL_SHIFT, 504},
    {KEY_F12, 0, 502},
    {KEY_RIGHT, ACCEL_SHIFT, 510},
    {KEY_LEFT, ACCEL_SHIFT, 511},
    {KEY_DOWN, ACCEL_SHIFT, 608},
    {KEY_UP, ACCEL_SHIFT, 609},
    {KEY_F4, ACCEL_SHIFT, 711},
    {KEY_F4, 0, 701},
    {KEY_PAGE_DOWN, ACCEL_SHIFT, 709},
    {KEY_PAGE_UP, ACCEL_SHIFT, 710},
    {KEY_F2, 0, 801},
    {KEY_F9, ACCEL_SHIFT, 809},
    {KEY_F9, 0, 808},
};

}  // namespace

// The nesting of this flat list lies in its flags: MENU_POPUP opens a menu, the entries after it
// belong to it up to the one with MENU_END, and Align carries both flags because it is also the
// last popup of the bar. A new last item therefore has to take MENU_END over from the item before
// it. Inserting an item in the middle moves the later positions, so their commands and the
// accelerator rows naming them change too: one put before Cut would make Cut 304 and Copy 305.
std::span<const MenuItemTemplate> MainMenuTemplate() {
  // The span takes its length from the array, so there is no count to update when entries are
  // added. The array has static storage, which keeps the view valid for the whole run.
  return kMainMenu;
}

// The commands here have to agree with those in kMainMenu, and no compile-time check in this file
// ties the two. Shift+Down, for example, gives 608 (Child), the eighth entry of Page counting the
// separator at 607.
std::span<const AcceleratorEntry> VezezeAccelerators() {
  // There are more rows than labelled menu items, since 305, 401, 402, 404 and 411 have two key
  // combinations each.
  return kAccelerators;
}
