// The page defaults and the Page Defaults dialog: sizes of new nodes, the Load
// Text blocking and delimiters, and the selection brackets.
#include <cstdio>
#include <cstring>

#include "editor/status.h"
#include "pages/pages_internal.h"
#include "platform/dialog.h"
#include "print/print.h"

namespace {

// Shows pageDefaults in a dialog and writes the edited values back. PageDefaultsProc fills the
// controls when the dialog opens and again on Reset; on OK, Apply checks and stores them field by
// field, and the dialog closes only when all have passed. Lengths are shown in points and kept as
// Coord, with ToPoints and FromPoints converting between them. Storing goes straight into
// pageDefaults, so fields accepted before a failing one stay changed even if Cancel follows.
enum : uint16_t {
  kOk = 1,
  kCancel = 2,
  kReset = 666,
  kBoxWidth = 100,
  kBoxHeight = 101,
  kEllipseWidth = 102,
  kEllipseHeight = 103,
  kCurvature = 104,
  kBlockSize = 110,
  kOpenDelimiter = 111,
  kCloseDelimiter = 112,
  kMinChars = 113,
  kFirstBracket = 120,  // 120 + 2i left, 121 + 2i right
};

// The twelfth byte is for the terminating zero.
constexpr int16_t kTextMax = 11;  // each delimiter and bracket field holds 12 bytes

// Dialog units: x in quarters of the average character width, y in eighths of the
// character height.
DialogTemplate MakeTemplate() {
  DialogTemplate t = {"Page Defaults", {30, 20, 292, 226}, 0, {}};
  auto add = [&](uint16_t control, DialogItemKind kind, const char* text, int16_t l, int16_t tp,
                 int16_t r, int16_t b) {
    // The numbers are left, top, right and bottom edges, not a width and height: the Box label
    // runs from 12 to 62.
    t.items.push_back({control, kind, text, {l, tp, r, b}, 0});
  };
  // Node creation, top left.
  add(30, DITEM_GROUP_BOX, "Node Creation", 6, 4, 136, 104);
  add(31, DITEM_STATIC_LEFT, "(in points)", 12, 14, 130, 24);
  add(32, DITEM_STATIC_CENTER, "Width", 64, 26, 96, 36);
  add(33, DITEM_STATIC_CENTER, "Height", 98, 26, 130, 36);
  add(34, DITEM_STATIC_LEFT, "Box", 12, 40, 62, 50);
  add(kBoxWidth, DITEM_EDIT, nullptr, 64, 38, 96, 50);
  add(kBoxHeight, DITEM_EDIT, nullptr, 98, 38, 130, 50);
  add(35, DITEM_STATIC_LEFT, "Ellipse", 12, 56, 62, 66);
  add(kEllipseWidth, DITEM_EDIT, nullptr, 64, 54, 96, 66);
  add(kEllipseHeight, DITEM_EDIT, nullptr, 98, 54, 130, 66);
  add(36, DITEM_STATIC_LEFT, "Rounded Box Curvature", 12, 76, 96, 86);
  add(kCurvature, DITEM_EDIT, nullptr, 98, 74, 130, 86);
  // Load Text, below it.
  add(40, DITEM_GROUP_BOX, "Load Text", 6, 108, 136, 178);
  add(41, DITEM_STATIC_LEFT, "Block Size", 12, 122, 80, 132);
  add(kBlockSize, DITEM_EDIT, nullptr, 84, 120, 130, 132);
  add(42, DITEM_STATIC_LEFT, "Block Delimiters", 12, 140, 80, 150);
  add(kOpenDelimiter, DITEM_EDIT, nullptr, 84, 138, 106, 150);
  add(kCloseDelimiter, DITEM_EDIT, nullptr, 108, 138, 130, 150);
  add(43, DITEM_STATIC_LEFT, "Min chars/block", 12, 158, 80, 168);
  add(kMinChars, DITEM_EDIT, nullptr, 84, 156, 130, 168);
  // Selection brackets, on the right.
  add(50, DITEM_GROUP_BOX, "Selection Brackets", 142, 4, 256, 104);
  add(51, DITEM_STATIC_LEFT, "Bracket", 148, 14, 180, 24);
  add(52, DITEM_STATIC_CENTER, "Left", 182, 14, 216, 24);
  add(53, DITEM_STATIC_CENTER, "Right", 218, 14, 252, 24);
  static const char* const kRows[] = {"1", "2", "3", "4", "5"};
  // Rows are 15 units apart, and each takes two consecutive control numbers. For i = 2 the top is
  // 56, the left field is 124 and the right one 125.
  for (int16_t i = 0; i < 5; ++i) {
    int16_t top = static_cast<int16_t>(26 + 15 * i);
    add(static_cast<uint16_t>(54 + i), DITEM_STATIC_CENTER, kRows[i], 148, top + 2, 180, top + 12);
    add(static_cast<uint16_t>(kFirstBracket + 2 * i), DITEM_EDIT, nullptr, 182, top, 216, top + 12);
    add(static_cast<uint16_t>(kFirstBracket + 2 * i + 1), DITEM_EDIT, nullptr, 218, top, 252,
        top + 12);
  }
  add(kOk, DITEM_DEFAULT_PUSH_BUTTON, "OK", 160, 120, 240, 134);
  add(kCancel, DITEM_PUSH_BUTTON, "Cancel", 160, 140, 240, 154);
  add(kReset, DITEM_PUSH_BUTTON, "Reset", 160, 160, 240, 174);
  return t;
}

// Built on first use and then kept, so the address PageDialogTemplates hands out stays valid.
const DialogTemplate& PageDefaultsTemplate() {
  static const DialogTemplate t = MakeTemplate();
  return t;
}

// A point value n is kept as n / 2 read as a Fixed, which is the Coord of n.
Coord FromPoints(int32_t points) {
  // The shift is done unsigned so that a negative value is not shifted as a signed one. 72 points
  // become 2359296.
  return static_cast<Coord>(static_cast<uint32_t>(points) << 15);
}
// Doubles the value and adds one half before dropping the fraction, which rounds to the nearest
// point: 2359296 gives 72 again. The 64-bit step keeps the doubling from overflowing.
int32_t ToPoints(Coord stored) {
  return static_cast<int32_t>((2 * int64_t{stored} + 0x8000) >> 16);
}

// Reads the values now in pageDefaults, so Reset shows those, including any that a failed OK has
// already stored, and not the built-in defaults.
void Fill(DialogHandle dialog) {
  const PageDefaults& d = pageDefaults;
  SetDialogItemInt(dialog, kBoxWidth, ToPoints(d.boxWidth), true);
  SetDialogItemInt(dialog, kBoxHeight, ToPoints(d.boxHeight), true);
  SetDialogItemInt(dialog, kEllipseWidth, ToPoints(d.ellipseWidth), true);
  SetDialogItemInt(dialog, kEllipseHeight, ToPoints(d.ellipseHeight), true);
  SetDialogItemInt(dialog, kCurvature, ToPoints(d.roundedCurvature), true);
  SetDialogItemInt(dialog, kBlockSize, d.blockSize, true);
  char text[12];
  // The precision of 11 also ends the read after 11 bytes if the field has no terminating zero.
  std::snprintf(text, sizeof text, "%.11s", d.openDelimiter);
  SetDialogItemText(dialog, kOpenDelimiter, text);
  std::snprintf(text, sizeof text, "%.11s", d.closeDelimiter);
  SetDialogItemText(dialog, kCloseDelimiter, text);
  SetDialogItemInt(dialog, kMinChars, d.minCharsPerBlock, true);
  // The brackets alternate left and right, in step with the control numbers: brackets[3] is the
  // right one of the second row, control 123.
  for (int16_t i = 0; i < 10; ++i) {
    std::snprintf(text, sizeof text, "%.11s", d.brackets[i]);
    SetDialogItemText(dialog, static_cast<uint16_t>(kFirstBracket + i), text);
  }
}

// A numeric field: read signed, checked as an unsigned 16-bit value. False after
// the field's message (or the non-numeric one).
bool ReadNumber(DialogHandle dialog, uint16_t control, int32_t low, int32_t high, int16_t message,
                int32_t* value) {
  // Stays false if the text is not a number, which is how that case is told from a real 0.
  bool ok = false;
  int32_t n = GetDialogItemInt(dialog, control, &ok, true);
  if (!ok) {
    ShowAlert(238);
    return false;
  }
  // A negative entry turns into a large number and fails the upper limit: -1 becomes 65535, above
  // every limit Apply passes. The output is written only on success.
  uint16_t unsignedValue = static_cast<uint16_t>(n);
  if (unsignedValue < low || unsignedValue > high) {
    ShowAlert(message);
    return false;
  }
  *value = unsignedValue;
  return true;
}

// The field must have room for 12 bytes. Clearing all of it first supplies the terminating zero
// and leaves nothing of a longer old text behind a shorter new one.
void ReadText(DialogHandle dialog, uint16_t control, char* field) {
  char text[kTextMax + 1] = {};
  GetDialogItemText(dialog, control, text, sizeof text);
  std::memset(field, 0, kTextMax + 1);
  std::memcpy(field, text, std::strlen(text));
}

// Each value is kept as soon as it passes; the first failing field stops.
bool Apply(DialogHandle dialog) {
  PageDefaults& d = pageDefaults;
  struct SizeField {
    uint16_t control;
    int16_t message;
    Coord* target;
  };
  // The table order decides which failing size is reported first, each with its own message.
  const SizeField sizes[] = {
      {kBoxWidth, 231, &d.boxWidth},          {kBoxHeight, 232, &d.boxHeight},
      {kEllipseWidth, 233, &d.ellipseWidth},  {kEllipseHeight, 234, &d.ellipseHeight},
      {kCurvature, 235, &d.roundedCurvature},
  };
  int32_t n = 0;
  for (const SizeField& f : sizes) {
    if (!ReadNumber(dialog, f.control, 1, 1000, f.message, &n)) return false;
    *f.target = FromPoints(n);
  }
  // A failure here leaves the five sizes above already stored.
  if (!ReadNumber(dialog, kBlockSize, 1, 32512, 236, &n)) return false;
  d.blockSize = n;
  ReadText(dialog, kOpenDelimiter, d.openDelimiter);
  ReadText(dialog, kCloseDelimiter, d.closeDelimiter);
  // Unlike the block size, this may be 0. The upper limit fits in int16_t, so the cast below loses
  // nothing.
  if (!ReadNumber(dialog, kMinChars, 0, 32512, 237, &n)) return false;
  d.minCharsPerBlock = static_cast<int16_t>(n);
  // Texts have no check that can fail, so the brackets are stored once every number has passed.
  for (int16_t i = 0; i < 10; ++i)
    ReadText(dialog, static_cast<uint16_t>(kFirstBracket + i), d.brackets[i]);
  return true;
}

// Returns 1 for a message it has dealt with and 0 for the rest.
int16_t PageDefaultsProc(DialogHandle dialog, uint16_t message, uint16_t wParam, int32_t) {
  if (message == MSG_INIT_DIALOG) {
    // The limit matches the 11 characters ReadText can store, so what the user types is not cut on
    // OK.
    for (uint16_t c : {kOpenDelimiter, kCloseDelimiter})
      LimitDialogItemText(dialog, c, kTextMax);
    for (int16_t i = 0; i < 10; ++i)
      LimitDialogItemText(dialog, static_cast<uint16_t>(kFirstBracket + i), kTextMax);
    Fill(dialog);
    return 1;
  }
  if (message != MSG_COMMAND) return 0;
  switch (wParam) {
    case kOk:
      // When a field fails, the dialog stays open so that the entry can be corrected.
      if (Apply(dialog)) EndDialog(dialog, 1);
      return 1;
    case kCancel:
      EndDialog(dialog, 2);
      return 1;
    case kReset:
      Fill(dialog);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

// The vector holds addresses, so the templates have to outlive it.
std::vector<const DialogTemplate*> PageDialogTemplates() {
  return {&PageAttributesTemplate(), &PageDefaultsTemplate(), &SubpageDialogTemplate()};
}

// pageDefaults travels with the diagram: it and ResetPageDefaults are defined with
// the file format (files/format_records.cpp).

void PageDefaultsCommand() {
  // The result is not needed, because Apply has stored the values by the time the dialog closes.
  DialogBox(PageDefaultsTemplate(), 0, PageDefaultsProc, 0);
}

void SetOutputForm(int16_t form) {
  pageDefaults.outputForm = form;
}

// Stored as given: the range of 1 to 32512 is checked in Apply, not here, so the caller has to
// keep to it.
void SetTextBlockSize(int32_t size) {
  pageDefaults.blockSize = size;
}

// Here too the caller keeps to the dialog's range, 0 to 32512.
void SetMinCharsPerBlock(int16_t chars) {
  pageDefaults.minCharsPerBlock = chars;
}
