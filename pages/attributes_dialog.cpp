// The Page Attributes dialog: the current page's name, number, border size and
// its palette and border flags, for this page and for pages still to come.
#include <cstdint>

#include "editor/preferences.h"
#include "editor/state.h"
#include "editor/status.h"
#include "pages/pages_internal.h"
#include "platform/dialog.h"
#include "render/render.h"
#include "render/scrollbars.h"

namespace {

enum : uint16_t {
  kOk = 1,
  kCancel = 2,
  kReset = 3,
  kName = 4,
  kNumber = 5,
  kWidth = 6,
  kHeight = 7,
  kPaletteYes = 8,
  kPaletteNo = 9,
  kVisible = 10,
  kInvisible = 11,
  kChangePage = 18,
  kFuturePages = 19,
};

// Dialog units: x in quarters of the average character width, y in eighths of the
// character height.
const DialogTemplate kPageAttributesDialog = {
    "Page Attributes",
    {40, 30, 272, 186},
    0,
    {
        {20, DITEM_STATIC_LEFT, "Current Page Name:", {8, 8, 90, 18}, 0},
        {kName, DITEM_EDIT, nullptr, {92, 6, 224, 18}, 0},
        {21, DITEM_STATIC_LEFT, "Current Page Number:", {8, 24, 90, 34}, 0},
        {kNumber, DITEM_EDIT, nullptr, {92, 22, 140, 34}, 0},
        {kChangePage, DITEM_AUTO_CHECK_BOX, "Change Current Page", {8, 42, 112, 52}, 0},
        {kFuturePages, DITEM_AUTO_CHECK_BOX, "Use For Future Pages", {118, 42, 224, 52}, 0},
        {22, DITEM_GROUP_BOX, "Border Size", {8, 58, 116, 124}, 0},
        {23, DITEM_STATIC_LEFT, "(in points)", {16, 70, 110, 80}, 0},
        {24, DITEM_STATIC_LEFT, "Width", {16, 86, 50, 96}, 0},
        {kWidth, DITEM_EDIT, nullptr, {54, 84, 108, 96}, 0},
        {25, DITEM_STATIC_LEFT, "Height", {16, 104, 50, 114}, 0},
        {kHeight, DITEM_EDIT, nullptr, {54, 102, 108, 114}, 0},
        {26, DITEM_STATIC_LEFT, "Palette Page?", {124, 62, 180, 72}, 0},
        {kPaletteYes, DITEM_AUTO_RADIO_BUTTON, "Yes", {184, 62, 224, 72}, DITEM_GROUP},
        {kPaletteNo, DITEM_AUTO_RADIO_BUTTON, "No", {184, 74, 224, 84}, 0},
        {27, DITEM_GROUP_BOX, "Page Borders", {122, 88, 224, 124}, 0},
        {kVisible, DITEM_AUTO_RADIO_BUTTON, "Visible", {130, 98, 218, 108}, DITEM_GROUP},
        {kInvisible, DITEM_AUTO_RADIO_BUTTON, "Invisible", {130, 110, 218, 120}, 0},
        {kOk, DITEM_DEFAULT_PUSH_BUTTON, "OK", {20, 134, 70, 148}, 0},
        {kReset, DITEM_PUSH_BUTTON, "Reset", {92, 134, 142, 148}, 0},
        {kCancel, DITEM_PUSH_BUTTON, "Cancel", {164, 134, 214, 148}, 0},
    },
};

constexpr int64_t kOne = 65536;  // 1.0 as a Fixed

struct AttributesState {
  BlockNum page;
  int64_t k;  // the page's scale as a Fixed
  PageTemplate working;
  int32_t shownWidth, shownHeight;  // as shown at opening or at the last Reset
  Coord keptWidth, keptHeight;      // stored when the shown value is left alone
  int16_t number;                   // at opening or at the last Reset
};
AttributesState g_state;

int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int32_t Clamp32(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// Points shown for a stored size: round(2 x size / k), the size read as a Fixed.
int32_t ShownSize(Coord stored, int64_t k) {
  int64_t fixed = FloorDiv(2 * int64_t{stored} * kOne, k);
  return Clamp32(FloorDiv(fixed + 0x8000, kOne));
}

// The stored size for points typed: k x points / 2; false when it does not fit.
bool StoredSize(int32_t points, int64_t k, Coord* stored) {
  int64_t value = k * points / 2;
  if (value > INT32_MAX || value < INT32_MIN) return false;
  *stored = static_cast<Coord>(value);
  return true;
}

void ShowFlags(DialogHandle dialog) {
  int32_t flags = GetBlockField(g_state.page, SEL_FLAGS);
  CheckRadioButton(dialog, kPaletteYes, kPaletteNo,
                   (flags & FLAG_PALETTE_PAGE) ? kPaletteYes : kPaletteNo);
  CheckRadioButton(dialog, kVisible, kInvisible, (flags & FLAG_NO_OUTLINE) ? kInvisible : kVisible);
}

// The fields from the page; with `printerSize` the border shows the printer's page.
void Fill(DialogHandle dialog, bool printerSize) {
  BlockNum page = g_state.page;
  ReadBlockSlots(page, SLOTS_6_17, g_state.working.slots);
  char name[PAGE_NAME_MAX + 1];
  PageName(page, name, sizeof name);
  SetDialogItemText(dialog, kName, name);
  g_state.number = static_cast<int16_t>(GetBlockField(page, SEL_PAGE_NUMBER));
  SetDialogItemInt(dialog, kNumber, g_state.number, true);
  if (printerSize) {
    g_state.keptWidth = Clamp32(g_state.k * printerPageWidth / kOne);
    g_state.keptHeight = Clamp32(g_state.k * printerPageHeight / kOne);
    g_state.shownWidth = ShownSize(printerPageWidth, kOne);
    g_state.shownHeight = ShownSize(printerPageHeight, kOne);
  } else {
    g_state.keptWidth = g_state.working.at(SEL_WIDTH);
    g_state.keptHeight = g_state.working.at(SEL_HEIGHT);
    g_state.shownWidth = ShownSize(g_state.keptWidth, g_state.k);
    g_state.shownHeight = ShownSize(g_state.keptHeight, g_state.k);
  }
  SetDialogItemInt(dialog, kWidth, g_state.shownWidth, true);
  SetDialogItemInt(dialog, kHeight, g_state.shownHeight, true);
  ShowFlags(dialog);
  SetDialogFocus(dialog, kOk);
}

// Reads a border size: unchanged keeps the stored value, a new one is scaled; false
// (after its message) when it is no number or does not fit.
bool ReadSize(DialogHandle dialog, uint16_t control, int32_t shown, Coord kept, int16_t message,
              Coord* stored) {
  bool ok = false;
  int32_t points = GetDialogItemInt(dialog, control, &ok, false);
  if (ok && points == shown) {
    *stored = kept;
    return true;
  }
  if (!ok || !StoredSize(points, g_state.k, stored)) {
    ShowAlert(message);
    return false;
  }
  return true;
}

bool Apply(DialogHandle dialog) {
  BlockNum page = g_state.page;
  ReadBlockSlots(page, SLOTS_6_17, g_state.working.slots);
  Coord width = 0, height = 0;
  if (!ReadSize(dialog, kWidth, g_state.shownWidth, g_state.keptWidth, 225, &width)) return false;
  if (!ReadSize(dialog, kHeight, g_state.shownHeight, g_state.keptHeight, 226, &height))
    return false;
  char name[PAGE_NAME_MAX + 1];
  GetDialogItemText(dialog, kName, name, sizeof name);
  bool ok = false;
  int32_t number = GetDialogItemInt(dialog, kNumber, &ok, false);
  // A number must stay a positive 16-bit value, also for the pages it pushes on.
  if (!ok || number > 32767 ||
      (number != g_state.number &&
       !RenumberingFits(page, g_state.number, static_cast<int16_t>(number)))) {
    ShowAlert(227);
    return false;
  }

  SetPageNameAndNumber(page, name, static_cast<int16_t>(number));
  if (number != g_state.number) RenumberPages(page, g_state.number, static_cast<int16_t>(number));
  bool palette = IsDialogButtonChecked(dialog, kPaletteYes) != 0;
  bool invisible = IsDialogButtonChecked(dialog, kInvisible) != 0;
  auto withFlags = [&](int32_t flags) {
    flags &= ~(FLAG_PALETTE_PAGE | FLAG_NO_OUTLINE);
    if (palette) flags |= FLAG_PALETTE_PAGE;
    if (invisible) flags |= FLAG_NO_OUTLINE;
    return flags;
  };
  bool changePage = IsDialogButtonChecked(dialog, kChangePage) != 0;
  bool futurePages = IsDialogButtonChecked(dialog, kFuturePages) != 0;
  if (changePage) {
    PageTemplate& w = g_state.working;
    w.at(SEL_WIDTH) = width;
    w.at(SEL_HEIGHT) = height;
    w.at(SEL_FLAGS) = withFlags(w.at(SEL_FLAGS));
    WriteBlockSlots(page, SLOTS_6_17, w.slots);
    SetScrollRanges();
  }
  if (futurePages) {
    // The size at 100 %.
    newPageAttributes.at(SEL_WIDTH) = Clamp32(FloorDiv(int64_t{width} * kOne, g_state.k));
    newPageAttributes.at(SEL_HEIGHT) = Clamp32(FloorDiv(int64_t{height} * kOne, g_state.k));
    newPageAttributes.at(SEL_FLAGS) = withFlags(newPageAttributes.at(SEL_FLAGS));
  }
  if (changePage || futurePages) DiscardUndo();
  DiagramChanged = true;
  return true;
}

int16_t PageAttributesProc(DialogHandle dialog, uint16_t message, uint16_t wParam, int32_t) {
  if (message == MSG_INIT_DIALOG) {
    LimitDialogItemText(dialog, kName, PAGE_NAME_MAX);
    CheckDialogButton(dialog, kChangePage, 1);
    CheckDialogButton(dialog, kFuturePages, 0);
    Fill(dialog, false);
    return 0;
  }
  if (message != MSG_COMMAND) return 0;
  switch (wParam) {
    case kOk:
      if (Apply(dialog)) EndDialog(dialog, 1);
      return 1;
    case kCancel:
      EndDialog(dialog, 2);
      return 1;
    case kReset:
      Fill(dialog, true);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

const DialogTemplate& PageAttributesTemplate() {
  return kPageAttributesDialog;
}

void PageAttributesCommand(BlockNum page) {
  g_state = {};
  g_state.page = page;
  int32_t scale = GetBlockField(page, SEL_SCALE_X);
  // A scale that is no scale (from a damaged file) is taken as 100 %.
  g_state.k = scale > 0 ? int64_t{scale} * 256 : kOne;
  DialogBox(kPageAttributesDialog, 0, PageAttributesProc, 0);
}
