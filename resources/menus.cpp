// Menu 256, the frame's menu bar, and its accelerator table.
#include "platform/keyboard.h"
#include "resources/commands.h"
#include "resources/resources.h"

namespace {

// Separators have no command but keep their position, so the commands of a menu
// count up by one from x * 100 + 1 with no gaps.
constexpr MenuItemTemplate kMainMenu[] = {
    {MENU_POPUP, 0, "&File"},  // 2
    {0, CMD_NEW, "&New"},
    {0, CMD_OPEN, "&Open..."},
    {0, CMD_CLOSE, "&Close "},
    {0, CMD_SAVE, "&Save"},
    {0, CMD_SAVE_AS, "Save &As..."},
    {0, CMD_REVERT, "&Revert"},
    {MENU_SEPARATOR, 0, ""},  // 207
    {0, CMD_GET_INFO, "&Get Info"},
    {MENU_SEPARATOR, 0, ""},  // 209
    {0, CMD_PAGE_SETUP, "&Page Setup..."},
    {0, CMD_PRINT, "Prin&t..."},
    {0, CMD_PRINT_PREVIEW, "Print Previe&w"},
    {MENU_SEPARATOR, 0, ""},  // 213
    {0, CMD_PREFERENCES, "Pre&ferences..."},
    {0, CMD_LOAD_TEXT, "&Load Text..."},
    {0, CMD_SAVE_TEXT, "Sa&ve Text..."},
    {0, CMD_LOAD_PAGE, "Loa&d Page..."},
    {0, CMD_SAVE_PAGE, "Sav&e Page..."},
    {MENU_SEPARATOR, 0, ""},  // 219
    {0, CMD_EXIT, "E&xit"},
    {MENU_END, CMD_ABOUT, "A&bout Trelliform..."},
    {MENU_POPUP, 0, "&Edit"},  // 3
    {0, CMD_UNDO, "&Undo\tAlt+Bksp"},
    {MENU_SEPARATOR, 0, ""},  // 302
    {0, CMD_CUT, "&Cut\tShift+Del"},
    {0, CMD_COPY, "Cop&y\tCtrl+Ins"},
    {0, CMD_PASTE, "&Paste\tShift+Ins"},
    {0, CMD_CLEAR, "C&lear\tDel"},
    {MENU_END, CMD_SELECT_ALL_NODES, "&Select All Nodes\tF11"},
    {MENU_POPUP, 0, "&Create"},  // 4
    {0, CMD_CONNECTOR, "&Connector\tF5"},
    {0, CMD_BOX, "&Box\tF6"},
    {0, CMD_ROUNDED_BOX, "&Rounded Box"},
    {0, CMD_ELLIPSE, "&Ellipse\tF7"},
    {0, CMD_POLYGON, "&Polygon"},
    {0, CMD_REGULAR_POLYGON, "Re&gular Polygon"},
    {0, CMD_WEDGE, "&Wedge"},
    {0, CMD_PICTURE, "Pic&ture"},
    {0, CMD_LABEL, "&Label"},
    {MENU_SEPARATOR, 0, ""},  // 410
    {0, CMD_MAKE_REGION, "&Make Region\tF8"},
    {MENU_SEPARATOR, 0, ""},  // 412
    {0, CMD_SET_ATTRIBUTES, "Set &Attributes..."},
    {0, CMD_SET_CONN_ATTRIBUTES, "Set Co&nn Attributes..."},
    {0, CMD_SET_WEDGE_ANGLES, "Set We&dge Angles..."},
    {MENU_END, CMD_SET_POLYGON_ATTRIBUTES, "Set Pol&ygon Attributes..."},
    {MENU_POPUP, 0, "&MakeUp"},  // 5
    {0, CMD_SELECT, "&Select\tF3"},
    {0, CMD_ADJUST, "&Adjust\tF12"},
    {0, CMD_CHANGE_SHAPE, "&Change Shape"},
    {0, CMD_DRAG, "&Drag\tSh F12"},
    {0, CMD_DISPLACE, "D&isplace"},
    {0, CMD_MOVE_TO, "&Move To..."},
    {MENU_SEPARATOR, 0, ""},  // 507
    {0, CMD_HIDE_SUBSTRUCTURE, "&Hide Substructure"},
    {0, CMD_SHOW_SUBSTRUCTURE, "Sho&w Substructure"},
    {0, CMD_NEXT_OBJECT, "&Next Object\tSh Right"},
    {0, CMD_PREVIOUS_OBJECT, "&Previous Object\tSh Left"},
    {0, CMD_BRING_FORWARD, "&Bring Forward"},
    {MENU_SEPARATOR, 0, ""},  // 513
    {0, CMD_SET_MERGE_ATTRIBUTES, "Set Merge A&ttributes..."},
    {MENU_END, CMD_MERGE, "Mer&ge"},
    {MENU_POPUP, 0, "&Page"},  // 6
    {0, CMD_SHOW_PAGE, "&Show Page"},
    {0, CMD_BLOWUP, "&Blowup"},
    {0, CMD_REDUCE, "&Reduce"},
    {0, CMD_NEW_PAGE, "&New Page"},
    {0, CMD_DELETE_PAGE, "&Delete Page"},
    {0, CMD_PAGE_ATTRIBUTES, "&Attributes..."},
    {MENU_SEPARATOR, 0, ""},  // 607
    {0, CMD_CHILD, "&Child\tSh Dn"},
    {0, CMD_PARENT, "&Parent\tSh Up"},
    {0, CMD_PAGE_STRUCTURE, "Pa&ge Structure..."},
    {MENU_SEPARATOR, 0, ""},  // 611
    {0, CMD_PAGE_DEFAULTS, "De&faults..."},
    {MENU_END, CMD_CLEANUP, "C&leanup"},
    {MENU_POPUP, 0, "&Group"},  // 7
    {0, CMD_REGROUP, "&Regroup\tF4"},
    {0, CMD_FORM, "&Form"},
    {0, CMD_ADD, "&Add"},
    {0, CMD_SUBTRACT, "&Subtract"},
    {MENU_SEPARATOR, 0, ""},  // 705
    {0, CMD_DUPLICATE, "&Duplicate"},
    {0, CMD_SPREAD, "S&pread..."},
    {MENU_SEPARATOR, 0, ""},  // 708
    {0, CMD_COARSEN, "&Coarsen\tSh PgDn"},
    {0, CMD_REFINE, "Refi&ne\tSh PgUp"},
    {0, CMD_ATTACH, "A&ttach\tSh F4"},
    {0, CMD_DETACH, "Detac&h"},
    {MENU_SEPARATOR, 0, ""},  // 713
    {0, CMD_SUBPAGE_OPTIONS, "Su&bpage Options..."},
    {MENU_END, CMD_GROUP_DOMAIN, "&Group Domain..."},
    {MENU_POPUP, 0, "&Text"},  // 8
    {0, CMD_TEXT_TURN_ON, "&Turn On\tF2"},
    {0, CMD_FIT_BOX_TO_TEXT, "Fit Bo&x to Text"},
    {MENU_SEPARATOR, 0, ""},  // 803
    {0, CMD_TEXT_ATTRIBUTES, "&Attributes..."},
    {MENU_SEPARATOR, 0, ""},  // 805
    {0, CMD_SELECT_TO_MATCHING_BRACKET, "Select to &Matching Bracket\tSh F11"},
    {0, CMD_SELECT_TO, "&Select To..."},
    {0, CMD_FIND, "&Find...\tF9"},
    {0, CMD_FIND_NEXT, "Find &Next\tSh F9"},
    {MENU_END, CMD_FIND_BEGINNING, "Find &Beginning"},
    {MENU_POPUP | MENU_END, 0, "&Align"},  // 9
    {0, CMD_ALIGN_HORIZONTAL, "&Horizontal"},
    {0, CMD_ALIGN_VERTICAL, "&Vertical"},
    {0, CMD_ALIGN_LEFT_TO_LEFT, "&Left to Left"},
    {0, CMD_ALIGN_LEFT_TO_RIGHT, "Le&ft to Right"},
    {0, CMD_ALIGN_RIGHT_TO_LEFT, "&Right to Left"},
    {0, CMD_ALIGN_RIGHT_TO_RIGHT, "Ri&ght to Right"},
    {0, CMD_ALIGN_TOP_TO_TOP, "&Top to Top"},
    {0, CMD_ALIGN_TOP_TO_BOTTOM, "T&op to Bottom"},
    {0, CMD_ALIGN_BOTTOM_TO_TOP, "&Bottom to Top"},
    {0, CMD_ALIGN_BOTTOM_TO_BOTTOM, "Botto&m to Bottom"},
    {0, CMD_ALIGN_CENTER, "&Center"},
    {0, CMD_ALIGN_BETWEEN, "Bet&ween"},
    {0, CMD_ALIGN_PROJECTION, "&Projection"},
    {MENU_END, CMD_ALIGN_RADIAL, "Ra&dial..."},
};

// Each entry pairs a key and its modifiers with the command the same choice carries in the menu
// bar, 0 meaning the key alone. No pair of key and modifiers occurs twice, but a command may have
// two keystrokes: Paste answers to Shift+Insert and to Ctrl+Shift+Insert, and F5, F6 and F7 repeat
// their plain commands with Ctrl, as F8 does with Shift. The key names after the tab in the menu
// texts are plain text, so a changed key has to be changed there too, and for Undo, Turn On/Off
// and Regroup/Ungroup also in the numbered strings of strings.cpp.
constexpr AcceleratorEntry kAccelerators[] = {
    {KEY_BACKSPACE, ACCEL_ALT, CMD_UNDO},
    {KEY_DELETE, ACCEL_SHIFT, CMD_CUT},
    {KEY_INSERT, ACCEL_SHIFT, CMD_PASTE},
    {KEY_INSERT, ACCEL_CONTROL | ACCEL_SHIFT, CMD_PASTE},
    {KEY_INSERT, ACCEL_CONTROL, CMD_COPY},
    {KEY_DELETE, 0, CMD_CLEAR},
    {KEY_F11, ACCEL_SHIFT, CMD_SELECT_TO_MATCHING_BRACKET},
    {KEY_F11, 0, CMD_SELECT_ALL_NODES},
    {KEY_F5, 0, CMD_CONNECTOR},
    {KEY_F5, ACCEL_CONTROL, CMD_CONNECTOR},
    {KEY_F6, 0, CMD_BOX},
    {KEY_F6, ACCEL_CONTROL, CMD_BOX},
    {KEY_F7, 0, CMD_ELLIPSE},
    {KEY_F7, ACCEL_CONTROL, CMD_ELLIPSE},
    {KEY_F8, 0, CMD_MAKE_REGION},
    {KEY_F8, ACCEL_SHIFT, CMD_MAKE_REGION},
    {KEY_F3, 0, CMD_SELECT},
    {KEY_F12, ACCEL_SHIFT, CMD_DRAG},
    {KEY_F12, 0, CMD_ADJUST},
    {KEY_RIGHT, ACCEL_SHIFT, CMD_NEXT_OBJECT},
    {KEY_LEFT, ACCEL_SHIFT, CMD_PREVIOUS_OBJECT},
    {KEY_DOWN, ACCEL_SHIFT, CMD_CHILD},
    {KEY_UP, ACCEL_SHIFT, CMD_PARENT},
    {KEY_F4, ACCEL_SHIFT, CMD_ATTACH},
    {KEY_F4, 0, CMD_REGROUP},
    {KEY_PAGE_DOWN, ACCEL_SHIFT, CMD_COARSEN},
    {KEY_PAGE_UP, ACCEL_SHIFT, CMD_REFINE},
    {KEY_F2, 0, CMD_TEXT_TURN_ON},
    {KEY_F9, ACCEL_SHIFT, CMD_FIND_NEXT},
    {KEY_F9, 0, CMD_FIND},
};

}  // namespace

// The template is one flat list whose nesting lies in its flags: a MENU_POPUP row opens a menu,
// the rows after it belong to that menu, and the row with MENU_END closes it. Align carries both
// flags because it is the last popup of the bar, while its own items end at Radial. Positions
// count from 1 within a popup, separators included, so Find, eighth in menu 8, has command 808. A
// row put in before it would move it to position 9 and break that match, so new rows belong at the
// end of a popup, with MENU_END moved onto them.
std::span<const MenuItemTemplate> MainMenuTemplate() {
  return kMainMenu;
}

// The span views the constant array itself, which exists for the whole run, so a caller may keep
// it and has nothing to release. Its length comes from the array, so a new entry needs no count
// changed elsewhere. Since key and modifiers together are unique, the order of the rows decides
// nothing for a lookup that compares both: F4 alone gives Regroup, Shift+F4 gives Attach. A new
// row should keep that uniqueness, which no compile-time check here enforces, and should name a
// command that the menu template also carries, as the present rows do.
std::span<const AcceleratorEntry> VezezeAccelerators() {
  return kAccelerators;
}
