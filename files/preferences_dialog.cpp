// The Preferences dialog: the program-wide settings kept with the diagram, edited
// on working copies and stored on OK, with their effects on the open windows.
#include <algorithm>
#include <cstdint>

#include "editor/cursors.h"
#include "editor/preferences.h"
#include "editor/windows.h"
#include "files/files.h"
#include "graphics/port.h"
#include "platform/dialog.h"
#include "print/print.h"
#include "render/render.h"
#include "render/scrollbars.h"
#include "text/text.h"

namespace {

enum : uint16_t {
  kOk = 1,
  kCancel = 2,
  kReset = 3,
  kOverlayPalettes = 4,
  kScrollBars = 5,
  kRemoveFile = 6,
  kLineCompatibility = 7,
  kAutomaticScrolling = 8,
  kStructureGroup = 9,
  kTree = 10,
  kOutline = 11,
  kRateLabel = 12,
  kRate = 13,
  kSlower = 14,
  kFaster = 15,
  kScreenFonts = 19,
};

constexpr int16_t kRateMin = 1;
constexpr int16_t kRateMax = 500;

// Dialog units: x in quarters of the average character width, y in eighths of the
// character height.
const DialogTemplate kPreferencesDialog = {
    "Preferences",
    {40, 30, 272, 174},
    0,
    {
        {kOverlayPalettes, DITEM_AUTO_CHECK_BOX, "Pages Overlay Palettes", {8, 8, 124, 18}, 0},
        {kScrollBars, DITEM_AUTO_CHECK_BOX, "Window Scroll Bars", {8, 20, 124, 30}, 0},
        {kRemoveFile, DITEM_AUTO_CHECK_BOX, "Remove File Before Save", {8, 32, 124, 42}, 0},
        {kLineCompatibility, DITEM_AUTO_CHECK_BOX, "Line Compatibility", {8, 44, 124, 54}, 0},
        {kAutomaticScrolling, DITEM_AUTO_CHECK_BOX, "Automatic Scrolling", {8, 56, 124, 66}, 0},
        {kScreenFonts, DITEM_AUTO_CHECK_BOX, "Use Screen Fonts", {8, 68, 124, 78}, 0},
        {kStructureGroup, DITEM_GROUP_BOX, "Page Structure", {132, 6, 224, 46}, 0},
        {kTree, DITEM_AUTO_RADIO_BUTTON, "tree", {140, 18, 216, 28}, DITEM_GROUP},
        {kOutline, DITEM_AUTO_RADIO_BUTTON, "outline", {140, 30, 216, 40}, 0},
        {kRateLabel, DITEM_STATIC_CENTER, "Scroll Rate", {8, 86, 224, 96}, 0},
        {kSlower, DITEM_STATIC_LEFT, "slower", {8, 100, 40, 110}, 0},
        {kRate, DITEM_HORZ_SCROLL_BAR, nullptr, {44, 100, 188, 110}, 0},
        {kFaster, DITEM_STATIC_RIGHT, "faster", {192, 100, 224, 110}, 0},
        {kOk, DITEM_DEFAULT_PUSH_BUTTON, "OK", {20, 122, 70, 136}, 0},
        {kReset, DITEM_PUSH_BUTTON, "Reset", {92, 122, 142, 136}, 0},
        {kCancel, DITEM_PUSH_BUTTON, "Cancel", {164, 122, 214, 136}, 0},
    },
};

// The values the dialog edits until OK stores them.
struct WorkingCopies {
  int16_t avoidPalettes;
  int16_t windowScrollBars;
  int16_t removeFileBeforeSave;
  int16_t lineCompatibility;
  int16_t automaticScrolling;
  int16_t useScreenFonts;
  int16_t structureOutline;
  int16_t scrollRate;
};
WorkingCopies g_working;

WorkingCopies ValuesInForce() {
  return {avoidPalettes,     windowScrollBars,   removeFileBeforeSave,
          lineCompatibility, automaticScrolling, static_cast<int16_t>(useScreenFonts ? 1 : 0),
          structureOutline,  scrollRate};
}

// The reset values: the start values, with the screen fonts as they are in force.
WorkingCopies ResetValues() {
  return {1, 1, 0, 0, 0, static_cast<int16_t>(useScreenFonts ? 1 : 0), 0, 24};
}

void ShowWorking(DialogHandle dialog) {
  const WorkingCopies& w = g_working;
  CheckDialogButton(dialog, kOverlayPalettes, w.avoidPalettes == 0 ? 1 : 0);
  CheckDialogButton(dialog, kScrollBars, w.windowScrollBars != 0);
  CheckDialogButton(dialog, kRemoveFile, w.removeFileBeforeSave != 0);
  CheckDialogButton(dialog, kLineCompatibility, w.lineCompatibility != 0);
  CheckDialogButton(dialog, kAutomaticScrolling, w.automaticScrolling != 0);
  CheckDialogButton(dialog, kScreenFonts, w.useScreenFonts != 0);
  CheckRadioButton(dialog, kTree, kOutline, w.structureOutline ? kOutline : kTree);
  SetDialogScrollPos(dialog, kRate, w.scrollRate);
  SetDialogFocus(dialog, kOk);
}

// The boxes toggle themselves; their working copies follow them.
void ReadBoxes(DialogHandle dialog) {
  WorkingCopies& w = g_working;
  auto checked = [dialog](uint16_t control) {
    return static_cast<int16_t>(IsDialogButtonChecked(dialog, control) != 0 ? 1 : 0);
  };
  w.avoidPalettes = static_cast<int16_t>(1 - checked(kOverlayPalettes));
  w.windowScrollBars = checked(kScrollBars);
  w.removeFileBeforeSave = checked(kRemoveFile);
  w.lineCompatibility = checked(kLineCompatibility);
  w.automaticScrolling = checked(kAutomaticScrolling);
  w.useScreenFonts = checked(kScreenFonts);
  w.structureOutline = checked(kOutline);
}

// The arrows step by 1; the areas beside the thumb go half the way to the end
// (rounded down); the thumb sets the rate where it is.
void ScrollRateBar(DialogHandle dialog, uint16_t code, int16_t thumb) {
  int32_t rate = g_working.scrollRate;
  switch (code) {
    case SCROLL_LINE_UP:
      rate -= 1;
      break;
    case SCROLL_LINE_DOWN:
      rate += 1;
      break;
    case SCROLL_PAGE_UP:
      rate -= (rate - kRateMin) / 2;
      break;
    case SCROLL_PAGE_DOWN:
      rate += (kRateMax - rate) / 2;
      break;
    case SCROLL_THUMB_TRACK:
    case SCROLL_THUMB_POSITION:
      rate = thumb;
      break;
    case SCROLL_TOP:
      rate = kRateMin;
      break;
    case SCROLL_BOTTOM:
      rate = kRateMax;
      break;
    default:
      return;
  }
  g_working.scrollRate = static_cast<int16_t>(std::clamp<int32_t>(rate, kRateMin, kRateMax));
  SetDialogScrollPos(dialog, kRate, g_working.scrollRate);
}

// Stores the working copies in the order their effects need: the undo record goes
// before the page structure form changes, the bars follow their preference, and the
// fonts are rebuilt only when their source changed.
void Apply() {
  const WorkingCopies& w = g_working;
  if (w.structureOutline != structureOutline) {
    DiscardUndo();
    SetPreference(Preference::StructureOutline, w.structureOutline);
  }
  SetPreference(Preference::LineCompatibility, w.lineCompatibility);
  SetPreference(Preference::AutomaticScrolling, w.automaticScrolling);
  SetPreference(Preference::AvoidPalettes, w.avoidPalettes);
  SetPreference(Preference::WindowScrollBars, w.windowScrollBars);
  for (WindowRecord& record : PageWindowTable) {
    if (!record.window) continue;
    if (w.windowScrollBars) {
      AddScrollBars(&record);
    } else {
      RemoveScrollBars(&record);
    }
  }
  SetPreference(Preference::ScrollRate, w.scrollRate);
  SetPreference(Preference::RemoveFileBeforeSave, w.removeFileBeforeSave);
  if ((w.useScreenFonts != 0) != useScreenFonts) {
    SetCursorShape(CURSOR_BUSY);
    useScreenFonts = w.useScreenFonts != 0;
    SetPrintSettingsWord(PRINT_USE_SCREEN_FONTS, w.useScreenFonts);
    RemapFontsForScreen();
    SetCursorShape(CURSOR_ARROW);
  }
}

int16_t PreferencesProc(DialogHandle dialog, uint16_t message, uint16_t wParam, int32_t lParam) {
  switch (message) {
    case MSG_INIT_DIALOG:
      g_working = ValuesInForce();
      SetDialogScrollRange(dialog, kRate, kRateMin, kRateMax);
      ShowWorking(dialog);
      return 0;
    case MSG_HSCROLL:
      ScrollRateBar(dialog, wParam, static_cast<int16_t>(lParam & 0xFFFF));
      return 1;
    case MSG_COMMAND:
      break;
    default:
      return 0;
  }
  switch (wParam) {
    case kOk:
      ReadBoxes(dialog);
      Apply();
      EndDialog(dialog, 1);
      return 1;
    case kCancel:
      EndDialog(dialog, 2);
      return 1;
    case kReset:
      g_working = ResetValues();
      ShowWorking(dialog);
      return 1;
    default:
      ReadBoxes(dialog);
      return 0;
  }
}

}  // namespace

const DialogTemplate& PreferencesTemplate() {
  return kPreferencesDialog;
}

void PreferencesCommand() {
  DialogBox(kPreferencesDialog, frameWindow, PreferencesProc, 0);
}
