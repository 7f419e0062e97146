// Set Attributes: the Attributes dialog on the current object (or the group), on the
// attributes of future objects, or both.
#include <cstdint>
#include <vector>

#include "edit/edit.h"
#include "editor/state.h"
#include "editor/status.h"
#include "objects/dialog_choices.h"
#include "objects/objects.h"
#include "platform/dialog.h"
#include "render/render.h"
#include "resources/resources.h"

namespace {

enum : uint16_t {
  kOk = 1,
  kCancel = 2,
  kReset = 8,
  kLineFirst = 70,  // 70..75: none, solid, dotted, dashed, dash-dot, dash-dot-dot
  kLineLast = 75,
  kFirstBrokenLine = 72,  // 72..75 need a thin line
  kFillFirst = 50,        // 50..59
  kFillLast = 59,
  kGroupDomain = 79,
  kThicknessFirst = 90,  // 90..97
  kThicknessLast = 97,
  kSelectable = 101,
  kModeFirst = 102,  // 102..105: Copy, IOR, XOR, INV
  kModeLast = 105,
  kChangeCurrent = 106,
  kFuture = 107,
};

// Inside the dialog the combination logic is numbered one below the pen modes.
constexpr uint8_t kDialogCopy = PEN_COPY - 1;

constexpr int32_t kThicknesses[] = {0, 1, 2, 4, 6, 8, 12, 16};
constexpr int32_t kLinePatterns[] = {LINE_NONE,   LINE_SOLID,    LINE_DOTTED,
                                     LINE_DASHED, LINE_DASH_DOT, LINE_DASH_DOT_DOT};
constexpr int32_t kFillPatterns[] = {
    FILL_NONE,     FILL_WHITE,    FILL_GREY,       FILL_BLACK,          FILL_FORWARD,
    FILL_BACKWARD, FILL_VERTICAL, FILL_HORIZONTAL, FILL_VERTICAL_CROSS, FILL_DIAGONAL_CROSS};

// The fill choice (an index of kFillPatterns) nearest to each pattern 0..38.
constexpr int8_t kFillChoiceOfPattern[39] = {
    0, 3, 2, 2, 2, 2, 6, 2, 6, 2, 2, 8, 8, 1, 9, 2, 2, 2, 2, 2,
    1, 2, 2, 2, 2, 7, 4, 7, 4, 2, 8, 9, 2, 2, 9, 5, 2, 2, 2,
};

// Dialog units: x in quarters of the average character width, y in eighths of the
// character height. Sample rectangles: 10..13 source and 14..17 destination of the
// combination table, 18..33 the four modes' results, 34..41 the thickness bars, 42 and
// 43 the white paper behind the thickness bars and the combination table.
std::vector<DialogItemTemplate> AttributesItems() {
  std::vector<DialogItemTemplate> items;
  auto add = [&items](int control, DialogItemKind kind, const char* text, int left, int top,
                      int right, int bottom, uint32_t style = 0) {
    AddDialogItem(&items, control, kind, text, left, top, right, bottom, style);
  };
  add(kChangeCurrent, DITEM_THREE_STATE, "Change Current Object", 8, 6, 116, 16);
  add(kFuture, DITEM_CHECK_BOX, "Use For Future Objects", 122, 6, 240, 16);
  add(3, DITEM_GROUP_BOX, "Combination Logic ->", 4, 20, 354, 58);
  add(43, DITEM_WHITE_RECT, nullptr, 8, 42, 350, 54);
  add(4, DITEM_STATIC_CENTER, "+", 38, 42, 46, 54);
  add(5, DITEM_GROUP_BOX, "Line Thickness", 4, 62, 354, 112);
  add(42, DITEM_WHITE_RECT, nullptr, 8, 88, 350, 108);
  add(6, DITEM_GROUP_BOX, "Line", 4, 116, 218, 162);
  add(kSelectable, DITEM_CHECK_BOX, "Selectable", 232, 136, 320, 146);
  add(7, DITEM_GROUP_BOX, "Fill", 4, 166, 354, 212);
  add(kOk, DITEM_DEFAULT_PUSH_BUTTON, "OK", 372, 6, 440, 20);
  add(kCancel, DITEM_PUSH_BUTTON, "Cancel", 372, 24, 440, 38);
  add(kReset, DITEM_PUSH_BUTTON, "Reset", 372, 42, 440, 56);
  add(kGroupDomain, DITEM_PUSH_BUTTON, "Set Group Domain", 362, 64, 450, 78, DITEM_DISABLED);

  // The combination table: source + destination, then under each mode its result,
  // white or black by the mode's 1-bit rule (black counting as 1).
  const bool source[4] = {true, true, false, false};
  const bool destination[4] = {false, true, false, true};
  auto square = [&add](int control, bool black, int left) {
    add(control, black ? DITEM_BLACK_RECT : DITEM_WHITE_RECT, nullptr, left, 45, left + 6, 51);
  };
  for (int i = 0; i < 4; ++i) {
    square(10 + i, source[i], 10 + 7 * i);
    square(14 + i, destination[i], 48 + 7 * i);
  }
  static const char* const kModeTexts[] = {"Copy", "IOR", "XOR", "INV"};
  for (int m = 0; m < 4; ++m) {
    int left = 96 + 64 * m;
    add(kModeFirst + m, DITEM_RADIO_BUTTON, kModeTexts[m], left, 30, left + 40, 40);
    for (int i = 0; i < 4; ++i) {
      bool s = source[i], d = destination[i];
      bool result = m == 0 ? s : m == 1 ? (s || d) : m == 2 ? (s != d) : !d;
      square(18 + 4 * m + i, result, left + 7 * i);
    }
  }

  static const char* const kThicknessTexts[] = {".25", "  1", "  2", "  4",
                                                "  6", "  8", " 12", " 16"};
  const int barHeights[] = {1, 1, 2, 3, 4, 6, 8, 11};
  for (int i = 0; i < 8; ++i) {
    int left = 10 + 42 * i, top = 98 - barHeights[i] / 2;
    add(kThicknessFirst + i, DITEM_RADIO_BUTTON, kThicknessTexts[i], left, 74, left + 34, 84);
    add(34 + i, DITEM_BLACK_RECT, nullptr, left + 2, top, left + 32, top + barHeights[i]);
  }

  static const char* const kLineIcons[] = {"NONE_ICO", "SOLID_ICO",   "DOT_ICO",
                                           "DASH_ICO", "DASHDOT_ICO", "DASHDDOT_ICO"};
  static const char* const kFillIcons[] = {"NONE_ICO",  "WHITE_ICO", "GREY_ICO", "BLACK_ICO",
                                           "FWD_ICO",   "BACK_ICO",  "VERT_ICO", "HORL_ICO",
                                           "VERTX_ICO", "DIAGX_ICO"};
  for (int i = 0; i <= kLineLast - kLineFirst; ++i) {
    int left = 10 + 34 * i;
    add(kLineFirst + i, DITEM_ICON_BUTTON, kLineIcons[i], left, 128, left + 32, 156);
  }
  for (int i = 0; i <= kFillLast - kFillFirst; ++i) {
    int left = 10 + 34 * i;
    add(kFillFirst + i, DITEM_ICON_BUTTON, kFillIcons[i], left, 178, left + 32, 206);
  }
  return items;
}

const DialogTemplate& AttributesDialog() {
  static const DialogTemplate dialog = {"Attributes", {20, 16, 478, 232}, 0, AttributesItems()};
  return dialog;
}

struct DialogState {
  AttributeRecord* working;  // converted back into on OK
  AttributeRecord copy;      // combination logic 7..10, thickness a table number or -1
  Coord keptThickness;       // returned when the thickness is left alone
  bool thicknessTouched;
  bool group;
  int16_t result;
};
DialogState g_dialog;

bool Mixed(int32_t field) {
  return field == ATTR_MIXED;
}

// A stored thickness as the table shows it: rounded to points, raised to the first
// table value not smaller, at most 16.
int32_t ShownThickness(Coord stored) {
  if (Mixed(stored)) return ATTR_MIXED;
  int32_t points = CoordToInt(stored);
  for (int32_t t : kThicknesses) {
    if (t >= points) return t;
  }
  return kThicknesses[7];
}

// Takes a record into the dialog's numbering.
void LoadCopy(const AttributeRecord& record) {
  g_dialog.copy = record;
  uint8_t& logic = g_dialog.copy.penMode[0];
  if (logic >= PEN_COPY && logic <= PEN_INVERT) --logic;
  g_dialog.copy.lineThickness = ShownThickness(record.lineThickness);
  g_dialog.keptThickness = record.lineThickness;
}

uint16_t LineControl(int32_t pattern) {
  if ((pattern >= 21 && pattern <= 24) || pattern == 102) return kLineFirst + 2;
  switch (pattern) {
    case LINE_NONE:
      return kLineFirst;
    case LINE_DASHED:
      return kLineFirst + 3;
    case LINE_DASH_DOT:
      return kLineFirst + 4;
    case LINE_DASH_DOT_DOT:
      return kLineFirst + 5;
    default:
      return kLineFirst + 1;  // solid
  }
}

// The fill choice checked for a pattern; 0 for none.
uint16_t FillControl(int32_t pattern) {
  if (pattern >= 0 && pattern <= 38) return kFillFirst + kFillChoiceOfPattern[pattern];
  if (pattern >= 110 && pattern <= 115) return 0;
  return kFillFirst + 1;  // white
}

void EnableBrokenLines(DialogHandle dialog, bool enable) {
  for (uint16_t id = kFirstBrokenLine; id <= kLineLast; ++id)
    EnableDialogItem(dialog, id, enable);
}

void ShowCopy(DialogHandle dialog) {
  const AttributeRecord& c = g_dialog.copy;
  uint8_t logic = c.penMode[0];
  uint16_t mode = logic >= 8 && logic <= 10 ? kModeFirst + (logic - kDialogCopy) : kModeFirst;
  CheckRadioButton(dialog, kModeFirst, kModeLast, mode);
  uint16_t thickness = 0;
  for (uint16_t i = 0; i < 8; ++i) {
    if (kThicknesses[i] == c.lineThickness) thickness = kThicknessFirst + i;
  }
  CheckRadioButton(dialog, kThicknessFirst, kThicknessLast, thickness);
  EnableBrokenLines(dialog, Mixed(c.lineThickness) || c.lineThickness < 2);
  if (!g_dialog.group) {
    CheckRadioButton(dialog, kLineFirst, kLineLast, LineControl(c.linePattern));
    CheckRadioButton(dialog, kFillFirst, kFillLast, FillControl(c.fillPattern));
  }
  bool selectable = !(g_dialog.group && Mixed(c.flags)) && !(c.flags & FLAG_NOT_SELECTABLE);
  CheckDialogButton(dialog, kSelectable, selectable ? 1 : 0);
}

void ChooseThickness(DialogHandle dialog, int32_t thickness) {
  g_dialog.copy.lineThickness = thickness;
  g_dialog.thicknessTouched = true;
  bool thin = thickness < 2;
  // Broken lines are drawn only one unit wide.
  if (!thin) {
    g_dialog.copy.linePattern = LINE_SOLID;
    CheckRadioButton(dialog, kLineFirst, kLineLast, kLineFirst + 1);
  }
  EnableBrokenLines(dialog, thin);
}

void ChooseMode(uint8_t logic) {
  uint8_t* bytes = g_dialog.copy.penMode;
  bytes[0] = logic;
  bytes[1] = bytes[2] = bytes[3] = 0;
}

// The copy back in stored numbering, into the working record.
void StoreCopy() {
  AttributeRecord r = g_dialog.copy;
  uint8_t logic = r.penMode[0];
  r.penMode[0] = static_cast<uint8_t>(logic >= 8 && logic <= 10 ? logic + 1 : int{PEN_COPY});
  if (!g_dialog.thicknessTouched) {
    r.lineThickness = g_dialog.keptThickness;
  } else if (r.lineThickness == 0) {
    r.lineThickness = THICKNESS_QUARTER;
  } else if (!Mixed(r.lineThickness)) {
    r.lineThickness = CoordFromInt(r.lineThickness);
  }
  *g_dialog.working = r;
}

int16_t AttributesProc(DialogHandle dialog, uint16_t message, uint16_t wParam, int32_t) {
  if (message == MSG_INIT_DIALOG) {
    ShowChangeChoices(dialog, kChangeCurrent, kFuture, g_dialog.result, g_dialog.group);
    EnableDialogItem(dialog, kGroupDomain, g_dialog.group);
    ShowCopy(dialog);
    return 1;
  }
  if (message != MSG_COMMAND) return 0;
  uint16_t id = wParam;
  if (id >= kModeFirst && id <= kModeLast) {
    ChooseMode(static_cast<uint8_t>(kDialogCopy + (id - kModeFirst)));
    CheckRadioButton(dialog, kModeFirst, kModeLast, id);
  } else if (id >= kThicknessFirst && id <= kThicknessLast) {
    ChooseThickness(dialog, kThicknesses[id - kThicknessFirst]);
    CheckRadioButton(dialog, kThicknessFirst, kThicknessLast, id);
  } else if (id >= kLineFirst && id <= kLineLast) {
    g_dialog.copy.linePattern = kLinePatterns[id - kLineFirst];
    CheckRadioButton(dialog, kLineFirst, kLineLast, id);
  } else if (id >= kFillFirst && id <= kFillLast) {
    g_dialog.copy.fillPattern = kFillPatterns[id - kFillFirst];
    CheckRadioButton(dialog, kFillFirst, kFillLast, id);
  }
  switch (id) {
    case kOk:
      StoreCopy();
      EndDialog(dialog, g_dialog.result);
      return 1;
    case kCancel:
      EndDialog(dialog, 0);
      return 1;
    case kReset:
      LoadCopy(InitialAttributes());
      g_dialog.thicknessTouched = true;  // the start thickness, not the object's
      ShowCopy(dialog);
      return 1;
    case kChangeCurrent:
      ToggleChoice(dialog, kChangeCurrent, CHOICE_CHANGE_OBJECTS, &g_dialog.result);
      return 1;
    case kFuture:
      ToggleChoice(dialog, kFuture, CHOICE_CHANGE_FUTURE, &g_dialog.result);
      return 1;
    case kSelectable: {
      int32_t& flags = g_dialog.copy.flags;
      flags = Mixed(flags) ? 0 : flags ^ FLAG_NOT_SELECTABLE;
      CheckDialogButton(dialog, kSelectable, (flags & FLAG_NOT_SELECTABLE) ? 0 : 1);
      return 1;
    }
    case kGroupDomain:
      GroupDomainDialog();
      return 1;
    default:
      return 1;
  }
}

void RegisterAttributeIcons() {
  for (const char* name : AttributeIconNames()) {
    std::vector<uint32_t> pixels = AttributeIconPixels(name);
    RegisterDialogIcon(name, ICON_SIZE, ICON_SIZE, pixels.data());
  }
}

// The x scale of the page holding the object (the current page without one), as a
// Fixed; a page without a usable scale counts as 100 %.
Fixed PageScaleOf(BlockNum object) {
  BlockNum page = object ? PageOf(object) : currentPage;
  int32_t scale = page ? GetBlockField(page, SEL_SCALE_X) : 0;
  return scale > 0 ? scale * 256 : FIXED_ONE;
}

// Only nodes, connectors and regions carry attributes (a current page does not).
bool HasAttributes(BlockNum object) {
  int32_t kind = GetBlockField(object, SEL_KIND);
  return kind == KIND_NODE || kind == KIND_CONNECTOR || kind == KIND_REGION;
}

// The objects the dialog changes: the current one, or in group mode the extended
// group within the group domain; false when that cannot be collected.
bool ObjectsToChange(BlockNum object, std::vector<BlockNum>* objects) {
  if (!groupMode) {
    if (object) objects->push_back(object);
    return true;
  }
  BlockList* list = TakeBlockList();
  const bool collected = list && ExtendedGroupOfMembers(GroupDomain(), list);
  if (collected) objects->assign(list->items, list->items + list->count);
  if (list) GiveBackBlockList(list);
  return collected;
}

void ApplyTo(BlockNum object, const AttributeRecord& working) {
  EraseObject(object);  // the area of the old line
  AttributeRecord record;
  ReadBlockSlots(object, SLOTS_6_11, &record);
  int16_t picture = GetBlockField(object, SEL_SHAPE) == SHAPE_PICTURE;
  MergeAttributes(working, &record, picture);
  WriteBlockSlots(object, SLOTS_6_11, &record);
  // A connector's geometry is rebuilt by the connector code; a node's or region's
  // derived anew may move its outline, and its connectors go with it.
  if (GetBlockField(object, SEL_KIND) != KIND_CONNECTOR) {
    RederiveGeometry(object);
    UpdateConnectors(PageOf(object), &object, 1);
  }
  EraseObject(object);
}

}  // namespace

const DialogTemplate& NodeAttributesTemplate() {
  return AttributesDialog();
}

void SetAttributesCommand() {
  RegisterAttributeIcons();
  InitDefaultAttributes();
  const BlockNum object = !groupMode && HasAttributes(currentObject) ? currentObject : 0;
  const Fixed sx = PageScaleOf(currentObject);

  AttributeRecord working;
  Coord storedThickness = ATTR_MIXED;
  if (groupMode) {
    working = {ATTR_MIXED, ATTR_MIXED, ATTR_MIXED, {0xFF, 0xFF, 0xFF, 0xFF},
               ATTR_MIXED, ATTR_MIXED};
  } else if (object) {
    ReadBlockSlots(object, SLOTS_6_11, &working);
    storedThickness = working.lineThickness;
    if (!Mixed(working.lineThickness)) working.lineThickness = FixedDiv(working.lineThickness, sx);
  } else {
    working = DefaultAttributes;
  }

  g_dialog = {};
  g_dialog.working = &working;
  g_dialog.group = groupMode;
  g_dialog.result = (groupMode || object) ? CHOICE_CHANGE_OBJECTS : CHOICE_CHANGE_FUTURE;
  LoadCopy(working);
  int16_t result = DialogBox(AttributesDialog(), 0, AttributesProc, 0);
  if (result <= 0) return;

  if (result & CHOICE_CHANGE_FUTURE) MergeAttributes(working, &DefaultAttributes, 0);
  if (!Mixed(working.lineThickness)) working.lineThickness = FixedMul(working.lineThickness, sx);
  // Dividing and multiplying back by the scale can lose a unit: a thickness left alone
  // keeps the object's own value.
  if (object && !g_dialog.thicknessTouched) working.lineThickness = storedThickness;
  DiagramChanged = true;
  if (!(result & CHOICE_CHANGE_OBJECTS)) return;

  std::vector<BlockNum> objects;
  if (!ObjectsToChange(object, &objects)) {
    ShowAlert(55);
    return;
  }
  for (BlockNum changed : objects)
    ApplyTo(changed, working);
}
