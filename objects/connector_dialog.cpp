// The Connector Attributes dialog (Set Conn Attributes...): curvature, text box,
// arrowheads, where the arrowheads sit and the shape, for the current connector (or
// the group's connectors), for future connectors, or both.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "edit/edit.h"
#include "editor/state.h"
#include "editor/status.h"
#include "objects/dialog_choices.h"
#include "objects/objects.h"
#include "pages/pages.h"
#include "platform/dialog.h"
#include "render/render.h"
#include "resources/resources.h"

namespace {

enum : uint16_t {
  kOk = 1,
  kCancel = 2,
  kReset = 3,
  kChangeCurrent = 4,
  kFuture = 5,
  kCurvature = 7,
  kTextWidth = 8,
  kTextHeight = 9,
  kArrowWidth = 10,
  kArrowHeight = 11,
  kArrowFirst = 23,  // 23..26: at the destination, at the source, at both, none
  kArrowLast = 26,
  kStraight = 37,
  kCurveTop = 38,
  kCurveSide = 39,
};

constexpr int32_t kArrowModes[] = {ARROWS_DEST, ARROWS_SOURCE, ARROWS_BOTH, ARROWS_NONE};
constexpr int32_t kShapes[] = {SHAPE_STRAIGHT, SHAPE_CURVE_TOP, SHAPE_CURVE_SIDE};

constexpr int32_t kMaxArrow = 64;
constexpr int32_t kMaxTextBox = 511;
constexpr int32_t kMaxCurvature = 999;
// Shown for a rounded curvature of 0 or of 1000 points or more.
constexpr int32_t kCurvatureShownUnset = 999;
// What a blank field means for a group.
constexpr int32_t kGroupArrowWidth = 4;
constexpr int32_t kGroupArrowHeight = 8;
constexpr int32_t kGroupTextBox = 16;
constexpr int32_t kGroupCurvature = 0;

// Dialog units: x in quarters of the average character width, y in eighths of the
// character height. Static texts and icons take numbers from 50 on.
std::vector<DialogItemTemplate> ConnectorItems() {
  std::vector<DialogItemTemplate> items;
  auto add = [&items](int control, DialogItemKind kind, const char* text, int left, int top,
                      int right, int bottom, uint32_t style = 0) {
    AddDialogItem(&items, control, kind, text, left, top, right, bottom, style);
  };
  add(kChangeCurrent, DITEM_CHECK_BOX, "Change Current Object", 8, 6, 116, 16);
  add(kFuture, DITEM_CHECK_BOX, "Use For Future Objects", 122, 6, 240, 16);

  add(50, DITEM_GROUP_BOX, "Segment Curvature", 4, 20, 84, 66);
  add(kCurvature, DITEM_EDIT, nullptr, 18, 34, 66, 46);
  add(51, DITEM_STATIC_CENTER, "(in points)", 8, 50, 80, 60);

  // The arrowhead's fields stand under the text box's, so that "- Width -" and
  // "- Height -" head both columns.
  add(52, DITEM_GROUP_BOX, "Text Box", 90, 20, 240, 66);
  add(53, DITEM_STATIC_CENTER, "- Width -", 96, 30, 160, 40);
  add(54, DITEM_STATIC_CENTER, "- Height -", 168, 30, 232, 40);
  add(kTextWidth, DITEM_EDIT, nullptr, 104, 40, 152, 52);
  add(kTextHeight, DITEM_EDIT, nullptr, 176, 40, 224, 52);
  add(55, DITEM_STATIC_CENTER, "(in points)", 96, 54, 232, 64);
  add(56, DITEM_GROUP_BOX, "Arrow Head", 90, 70, 240, 106);
  add(kArrowWidth, DITEM_EDIT, nullptr, 104, 80, 152, 92);
  add(kArrowHeight, DITEM_EDIT, nullptr, 176, 80, 224, 92);
  add(57, DITEM_STATIC_CENTER, "(in points)", 96, 94, 232, 104);

  add(58, DITEM_GROUP_BOX, "Arrow Orientation", 4, 110, 240, 150);
  static const char* const kArrowIcons[] = {"atl", "atr", "abl", "abr"};
  for (int i = 0; i < 4; ++i) {
    int left = 10 + 58 * i;
    add(kArrowFirst + i, DITEM_RADIO_BUTTON, "", left, 126, left + 12, 136);
    add(60 + i, DITEM_ICON, kArrowIcons[i], left + 14, 120, left + 46, 144);
  }

  add(59, DITEM_GROUP_BOX, "Connector Shape", 4, 154, 240, 222);
  static const char* const kShapeTexts[] = {"Straight", "Curve Top", "Curve Side"};
  static const char* const kShapeIcons[][2] = {{"strtl", "strtr"}, {"ctl", "ctr"}, {"csl", "csr"}};
  for (int i = 0; i < 3; ++i) {
    int left = 10 + 78 * i;
    add(kStraight + i, DITEM_RADIO_BUTTON, kShapeTexts[i], left, 168, left + 70, 178);
    add(64 + 2 * i, DITEM_ICON, kShapeIcons[i][0], left + 4, 182, left + 34, 212);
    add(65 + 2 * i, DITEM_ICON, kShapeIcons[i][1], left + 36, 182, left + 66, 212);
  }

  add(kOk, DITEM_DEFAULT_PUSH_BUTTON, "OK", 254, 6, 314, 20);
  add(kCancel, DITEM_PUSH_BUTTON, "Cancel", 254, 24, 314, 38);
  add(kReset, DITEM_PUSH_BUTTON, "Reset", 254, 42, 314, 56);
  return items;
}

const DialogTemplate& ConnectorDialog() {
  static const DialogTemplate dialog = {
      "Connector Attributes", {20, 16, 340, 246}, 0, ConnectorItems()};
  return dialog;
}

bool Mixed(int32_t field) {
  return field == ATTR_MIXED;
}

// The ratio giving a text-box side of `points` with an arrowhead half-width of
// `arrowWidth` (a width of 0, possible from a file, counts as 1 point rather than
// being divided by).
int16_t RatioFor(int32_t points, Coord arrowWidth) {
  return ConnectorTextRatio(CoordFromInt(points), arrowWidth);
}

// A text-box side in whole points: the arrowhead half-width x ratio / 64, with the
// width of 0 counting as 1 point as when the box is drawn.
int32_t TextBoxPoints(Coord arrowWidth, int16_t ratio) {
  const int64_t width = arrowWidth > 0 ? arrowWidth : CoordFromInt(1);
  const int64_t side = width * ratio / 64;
  return CoordToInt(static_cast<Coord>(std::clamp<int64_t>(side, INT32_MIN, INT32_MAX)));
}

int32_t CurvatureShown(int32_t curvature) {
  if (!(curvature & CURVATURE_ROUNDED)) return 0;
  int32_t points = CoordToInt(curvature & CURVATURE_MASK);
  return points == 0 || points >= 1000 ? kCurvatureShownUnset : points;
}

// What the fields stand for, in whole points; -1 (ATTR_MIXED) for a blank field.
struct Shown {
  int32_t curvature, textWidth, textHeight, arrowWidth, arrowHeight;
};

Shown ShownOf(const ConnectorSettings& s) {
  Shown f = {ATTR_MIXED, ATTR_MIXED, ATTR_MIXED, ATTR_MIXED, ATTR_MIXED};
  if (!Mixed(s.curvature)) f.curvature = CurvatureShown(s.curvature);
  if (!Mixed(s.arrowWidth)) {
    f.arrowWidth = CoordToInt(s.arrowWidth);
    if (!Mixed(s.ratioX)) f.textWidth = TextBoxPoints(s.arrowWidth, s.ratioX);
    if (!Mixed(s.ratioY)) f.textHeight = TextBoxPoints(s.arrowWidth, s.ratioY);
  }
  if (!Mixed(s.arrowHeight)) f.arrowHeight = CoordToInt(s.arrowHeight);
  return f;
}

struct DialogState {
  ConnectorSettings working;  // the radio buttons' choices; the fields on OK
  Shown entered;              // the fields as read on OK, in points
  bool group;
  int16_t result;
};
DialogState g_dialog;

void ShowField(DialogHandle dialog, uint16_t control, int32_t value) {
  if (Mixed(value)) {
    SetDialogItemText(dialog, control, "");
  } else {
    SetDialogItemInt(dialog, control, value, true);
  }
}

uint16_t ArrowControl(int32_t mode) {
  for (uint16_t i = 0; i < 4; ++i) {
    if (kArrowModes[i] == mode) return kArrowFirst + i;
  }
  return kArrowLast;  // mixed: shown as no arrowheads
}

uint16_t ShapeControl(int32_t shape) {
  for (uint16_t i = 0; i < 3; ++i) {
    if (kShapes[i] == shape) return kStraight + i;
  }
  return kCurveSide;  // mixed
}

void ShowSettings(DialogHandle dialog, const ConnectorSettings& s) {
  const Shown f = ShownOf(s);
  ShowField(dialog, kCurvature, f.curvature);
  ShowField(dialog, kTextWidth, f.textWidth);
  ShowField(dialog, kTextHeight, f.textHeight);
  ShowField(dialog, kArrowWidth, f.arrowWidth);
  ShowField(dialog, kArrowHeight, f.arrowHeight);
  CheckRadioButton(dialog, kArrowFirst, kArrowLast, ArrowControl(s.arrowMode));
  CheckRadioButton(dialog, kStraight, kCurveSide, ShapeControl(s.shape));
}

// A field as a signed number, blank as 0. Text that is no number (or too large for
// one) reads as -1, so that its range check refuses it instead of taking 0.
int32_t ReadField(DialogHandle dialog, uint16_t control) {
  char text[16] = {};
  GetDialogItemText(dialog, control, text, sizeof text);
  bool translated = false;
  int32_t value = GetDialogItemInt(dialog, control, &translated, true);
  if (translated) return value;
  for (const char* c = text; *c; ++c) {
    if (*c != ' ') return -1;
  }
  return 0;
}

// Reads and checks the fields in the order of their messages; false (after the
// message) keeps the dialog open.
bool ReadFields(DialogHandle dialog) {
  Shown f = {ReadField(dialog, kCurvature), ReadField(dialog, kTextWidth),
             ReadField(dialog, kTextHeight), ReadField(dialog, kArrowWidth),
             ReadField(dialog, kArrowHeight)};
  if (g_dialog.group) {
    if (f.arrowWidth == 0) f.arrowWidth = kGroupArrowWidth;
    if (f.arrowHeight == 0) f.arrowHeight = kGroupArrowHeight;
    if (f.textWidth == 0) f.textWidth = kGroupTextBox;
    if (f.textHeight == 0) f.textHeight = kGroupTextBox;
    if (f.curvature == 0) f.curvature = kGroupCurvature;
  }
  struct Check {
    int32_t value, low, high;
    int16_t message;
    uint16_t control;
  };
  const Check checks[] = {
      {f.arrowWidth, 1, kMaxArrow, 239, kArrowWidth},
      {f.arrowHeight, 1, kMaxArrow, 240, kArrowHeight},
      {f.textWidth, 1, kMaxTextBox, 248, kTextWidth},
      {f.textHeight, 1, kMaxTextBox, 241, kTextHeight},
      {f.curvature, 0, kMaxCurvature, 242, kCurvature},
  };
  for (const Check& c : checks) {
    if (c.value < c.low || c.value > c.high) {
      ShowAlert(c.message);
      SetDialogFocus(dialog, c.control);
      return false;
    }
  }
  g_dialog.entered = f;
  ConnectorSettings& w = g_dialog.working;
  w.arrowWidth = CoordFromInt(f.arrowWidth);
  w.arrowHeight = CoordFromInt(f.arrowHeight);
  w.curvature = f.curvature == 0 ? 0 : (CoordFromInt(f.curvature) | CURVATURE_ROUNDED);
  w.ratioX = RatioFor(f.textWidth, w.arrowWidth);
  w.ratioY = RatioFor(f.textHeight, w.arrowWidth);
  return true;
}

int16_t ConnAttrDialogProc(DialogHandle dialog, uint16_t message, uint16_t wParam, int32_t) {
  if (message == MSG_INIT_DIALOG) {
    ShowChangeChoices(dialog, kChangeCurrent, kFuture, g_dialog.result, g_dialog.group);
    for (uint16_t field = kCurvature; field <= kArrowHeight; ++field)
      LimitDialogItemText(dialog, field, 6);
    ShowSettings(dialog, g_dialog.working);
    SetDialogFocus(dialog, kCurvature);
    return 0;
  }
  if (message != MSG_COMMAND) return 0;
  const uint16_t id = wParam;
  if (id >= kArrowFirst && id <= kArrowLast) {
    g_dialog.working.arrowMode = kArrowModes[id - kArrowFirst];
    CheckRadioButton(dialog, kArrowFirst, kArrowLast, id);
    return 1;
  }
  if (id >= kStraight && id <= kCurveSide) {
    g_dialog.working.shape = kShapes[id - kStraight];
    CheckRadioButton(dialog, kStraight, kCurveSide, id);
    return 1;
  }
  switch (id) {
    case kOk:
      if (ReadFields(dialog)) EndDialog(dialog, g_dialog.result);
      return 1;
    case kCancel:
      EndDialog(dialog, 0);
      return 1;
    case kReset: {
      const ConnectorSettings start = InitialConnectorSettings();
      g_dialog.working.arrowMode = start.arrowMode;
      g_dialog.working.shape = start.shape;
      ShowSettings(dialog, start);
      return 1;
    }
    case kChangeCurrent:
      ToggleChoice(dialog, kChangeCurrent, CHOICE_CHANGE_OBJECTS, &g_dialog.result);
      return 1;
    case kFuture:
      ToggleChoice(dialog, kFuture, CHOICE_CHANGE_FUTURE, &g_dialog.result);
      return 1;
    default:
      return 0;
  }
}

void RegisterConnectorIcons() {
  for (const char* name : ConnectorIconNames()) {
    std::vector<uint32_t> pixels = ConnectorIconPixels(name);
    RegisterDialogIcon(name, ICON_SIZE, ICON_SIZE, pixels.data());
  }
}

// The group's connectors (both owners members, or a hidden cross link with one);
// empty when there is no group or it has none.
std::vector<BlockNum> GroupConnectors() {
  std::vector<BlockNum> connectors;
  if (!groupMode) return connectors;
  BlockList* list = TakeBlockList();
  if (list && ExtendedGroupOfMembers(DOMAIN_CONNECTORS, list)) {
    for (int16_t i = 0; i < list->count; ++i)
      if (GetBlockField(list->items[i], SEL_KIND) == KIND_CONNECTOR)
        connectors.push_back(list->items[i]);
  }
  if (list) GiveBackBlockList(list);
  return connectors;
}

ConnectorSettings SettingsOf(BlockNum connector) {
  ConnectorSettings s = {};
  s.initialised = 1;
  s.arrowWidth = GetBlockField(connector, SEL_WIDTH);
  s.arrowHeight = GetBlockField(connector, SEL_HEIGHT);
  s.arrowMode = GetBlockField(connector, SEL_ARROWS);
  s.curvature = GetBlockField(connector, SEL_CURVATURE);
  s.shape = GetBlockField(connector, SEL_SHAPE);
  s.ratioX = static_cast<int16_t>(GetBlockField(connector, SEL_SCALE_X));
  s.ratioY = static_cast<int16_t>(GetBlockField(connector, SEL_SCALE_Y));
  return s;
}

ConnectorSettings AllMixed() {
  ConnectorSettings s;
  s.initialised = 1;
  s.arrowWidth = s.arrowHeight = s.arrowMode = s.shape = s.curvature = ATTR_MIXED;
  s.ratioX = s.ratioY = ATTR_MIXED;
  return s;
}

// Takes the settings over into one connector and rebuilds it; the text box keeps
// the size entered with the connector's (possibly new) arrowhead width.
void ApplyTo(BlockNum connector, const ConnectorSettings& w, const Shown& entered) {
  EraseObject(connector);
  ConnectorTemplate t;
  std::vector<ConnectorPoint> points;
  ReadConnector(connector, &t, &points);
  FreeConnectorGeometry(connector);
  if (!Mixed(w.arrowMode)) t.arrows = w.arrowMode;
  if (!Mixed(w.curvature)) t.curvature = w.curvature;
  if (!Mixed(w.shape)) t.shape = w.shape;
  if (!Mixed(w.arrowWidth)) t.arrowWidth = w.arrowWidth;
  if (!Mixed(w.arrowHeight)) t.arrowLength = w.arrowHeight;
  if (!Mixed(entered.textWidth))
    SetBlockField(connector, SEL_SCALE_X, RatioFor(entered.textWidth, t.arrowWidth));
  if (!Mixed(entered.textHeight))
    SetBlockField(connector, SEL_SCALE_Y, RatioFor(entered.textHeight, t.arrowWidth));
  if (!BuildConnectorGeometry(t, connector, static_cast<int16_t>(points.size()), points.data())) {
    ShowAlert(103);
  } else if (!RecordInHistory(ParentOf(connector), connector)) {
    ShowAlert(104);
  }
  EraseObject(connector);
}

void CopyIntoFuture(const ConnectorSettings& w) {
  ConnectorSettings& f = futureConnectorSettings;
  if (!Mixed(w.arrowWidth)) f.arrowWidth = w.arrowWidth;
  if (!Mixed(w.arrowHeight)) f.arrowHeight = w.arrowHeight;
  if (!Mixed(w.arrowMode)) f.arrowMode = w.arrowMode;
  if (!Mixed(w.shape)) f.shape = w.shape;
  if (!Mixed(w.ratioX)) f.ratioX = w.ratioX;
  if (!Mixed(w.ratioY)) f.ratioY = w.ratioY;
  if (!Mixed(w.curvature)) f.curvature = w.curvature;
  f.initialised = 1;
}

}  // namespace

const DialogTemplate& ConnectorAttributesTemplate() {
  return ConnectorDialog();
}

void ConnectorAttributesCommand() {
  RegisterConnectorIcons();
  InitConnectorSettings();
  std::vector<BlockNum> connectors = GroupConnectors();
  const bool group = !connectors.empty();
  if (!group && !groupMode && GetBlockField(currentObject, SEL_KIND) == KIND_CONNECTOR)
    connectors.push_back(currentObject);

  g_dialog = {};
  g_dialog.group = group;
  if (group) {
    g_dialog.working = AllMixed();
  } else if (!connectors.empty()) {
    g_dialog.working = SettingsOf(connectors[0]);
  } else {
    g_dialog.working = futureConnectorSettings;
  }
  g_dialog.result = connectors.empty() ? CHOICE_CHANGE_FUTURE : CHOICE_CHANGE_OBJECTS;
  const int16_t result = DialogBox(ConnectorDialog(), 0, ConnAttrDialogProc, 0);
  if (result <= 0) return;

  const ConnectorSettings& w = g_dialog.working;
  if (result & CHOICE_CHANGE_OBJECTS) {
    for (BlockNum connector : connectors)
      ApplyTo(connector, w, g_dialog.entered);
  }
  if (result & CHOICE_CHANGE_FUTURE) CopyIntoFuture(w);
  DiagramChanged = true;
}
