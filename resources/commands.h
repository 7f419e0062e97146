// The numbers of the menu commands, the tools and the dialogs, named beside menu
// 256 and the dialog templates that give them meaning. The item at position p of
// menu x carries command x * 100 + p; separators keep their numbers unnamed.
#pragma once

#include <cstdint>

// --- Commands of menu 256 ----------------------------------------------------------
enum : int16_t {
  // File (menu 2)
  CMD_NEW = 201,
  CMD_OPEN = 202,
  CMD_CLOSE = 203,
  CMD_SAVE = 204,
  CMD_SAVE_AS = 205,
  CMD_REVERT = 206,
  CMD_GET_INFO = 208,
  CMD_PAGE_SETUP = 210,
  CMD_PRINT = 211,
  CMD_PRINT_PREVIEW = 212,
  CMD_PREFERENCES = 214,
  CMD_LOAD_TEXT = 215,
  CMD_SAVE_TEXT = 216,
  CMD_LOAD_PAGE = 217,
  CMD_SAVE_PAGE = 218,
  CMD_EXIT = 220,
  CMD_ABOUT = 221,
  // Edit (menu 3)
  CMD_UNDO = 301,
  CMD_CUT = 303,
  CMD_COPY = 304,
  CMD_PASTE = 305,
  CMD_CLEAR = 306,
  CMD_SELECT_ALL_NODES = 307,
  // Create (menu 4)
  CMD_CONNECTOR = 401,
  CMD_BOX = 402,
  CMD_ROUNDED_BOX = 403,
  CMD_ELLIPSE = 404,
  CMD_POLYGON = 405,
  CMD_REGULAR_POLYGON = 406,
  CMD_WEDGE = 407,
  CMD_PICTURE = 408,
  CMD_LABEL = 409,
  CMD_MAKE_REGION = 411,
  CMD_SET_ATTRIBUTES = 413,
  CMD_SET_CONN_ATTRIBUTES = 414,
  CMD_SET_WEDGE_ANGLES = 415,
  CMD_SET_POLYGON_ATTRIBUTES = 416,
  // MakeUp (menu 5)
  CMD_SELECT = 501,
  CMD_ADJUST = 502,
  CMD_CHANGE_SHAPE = 503,
  CMD_DRAG = 504,
  CMD_DISPLACE = 505,
  CMD_MOVE_TO = 506,
  CMD_HIDE_SUBSTRUCTURE = 508,
  CMD_SHOW_SUBSTRUCTURE = 509,
  CMD_NEXT_OBJECT = 510,
  CMD_PREVIOUS_OBJECT = 511,
  CMD_BRING_FORWARD = 512,
  CMD_SET_MERGE_ATTRIBUTES = 514,
  CMD_MERGE = 515,
  // Page (menu 6)
  CMD_SHOW_PAGE = 601,
  CMD_BLOWUP = 602,
  CMD_REDUCE = 603,
  CMD_NEW_PAGE = 604,
  CMD_DELETE_PAGE = 605,
  CMD_PAGE_ATTRIBUTES = 606,
  CMD_CHILD = 608,
  CMD_PARENT = 609,
  CMD_PAGE_STRUCTURE = 610,
  CMD_PAGE_DEFAULTS = 612,
  CMD_CLEANUP = 613,
  // Group (menu 7)
  CMD_REGROUP = 701,
  CMD_FORM = 702,
  CMD_ADD = 703,
  CMD_SUBTRACT = 704,
  CMD_DUPLICATE = 706,
  CMD_SPREAD = 707,
  CMD_COARSEN = 709,
  CMD_REFINE = 710,
  CMD_ATTACH = 711,
  CMD_DETACH = 712,
  CMD_SUBPAGE_OPTIONS = 714,
  CMD_GROUP_DOMAIN = 715,
  // Not on the menu: a press on no object forms the group inside a dragged band.
  CMD_GROUP_BAND = 720,
  CMD_GROUP_BAND_ADD = 721,  // with Shift: the band adds to the group
  // Text (menu 8)
  CMD_TEXT_TURN_ON = 801,
  CMD_FIT_BOX_TO_TEXT = 802,
  CMD_TEXT_ATTRIBUTES = 804,
  CMD_SELECT_TO_MATCHING_BRACKET = 806,
  CMD_SELECT_TO = 807,
  CMD_FIND = 808,
  CMD_FIND_NEXT = 809,
  CMD_FIND_BEGINNING = 810,
  // Align (menu 9)
  CMD_ALIGN_HORIZONTAL = 901,
  CMD_ALIGN_VERTICAL = 902,
  CMD_ALIGN_LEFT_TO_LEFT = 903,
  CMD_ALIGN_LEFT_TO_RIGHT = 904,
  CMD_ALIGN_RIGHT_TO_LEFT = 905,
  CMD_ALIGN_RIGHT_TO_RIGHT = 906,
  CMD_ALIGN_TOP_TO_TOP = 907,
  CMD_ALIGN_TOP_TO_BOTTOM = 908,
  CMD_ALIGN_BOTTOM_TO_TOP = 909,
  CMD_ALIGN_BOTTOM_TO_BOTTOM = 910,
  CMD_ALIGN_CENTER = 911,
  CMD_ALIGN_BETWEEN = 912,
  CMD_ALIGN_PROJECTION = 913,
  CMD_ALIGN_RADIAL = 914,
};

// --- Tools ----------------------------------------------------------------------------
// The tool (`mode`) is the number of the command that chose it.
enum : int16_t {
  TOOL_CONNECTOR = CMD_CONNECTOR,
  TOOL_BOX = CMD_BOX,
  TOOL_ROUNDED_BOX = CMD_ROUNDED_BOX,
  TOOL_ELLIPSE = CMD_ELLIPSE,
  TOOL_POLYGON = CMD_POLYGON,
  TOOL_REGULAR_POLYGON = CMD_REGULAR_POLYGON,
  TOOL_WEDGE = CMD_WEDGE,
  TOOL_PICTURE = CMD_PICTURE,
  TOOL_LABEL = CMD_LABEL,
  TOOL_PALETTE_DROP = 417,  // a node picked from a palette page, dropped by the next click
  TOOL_DRAG = CMD_DRAG,
  TOOL_GROUP_FORM = CMD_FORM,
  TOOL_GROUP_ADD = CMD_ADD,
  TOOL_GROUP_SUBTRACT = CMD_SUBTRACT,
};

// --- Dialogs ---------------------------------------------------------------------------
// The About box is dialog 1 (ABOUT_DIALOG_ID); the File menu's two questions carry
// the numbers of the messages they ask.
enum : int16_t {
  DLG_SAVE_CHANGES = 271,  // save the unsaved changes? Yes, No, Cancel
  DLG_REVERT = 273,        // replace the design by its last saved version?
};
