// Text attributes: giving a text its font, style, size and justification, and the
// "Text Attributes" dialog that chooses them for the current text, the group's texts
// or the texts still to be made.
#include <strings.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "edit/edit.h"
#include "editor/state.h"
#include "editor/status.h"
#include "objects/nodes.h"
#include "pages/pages.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/narrow.h"
#include "platform/scoped_change.h"
#include "render/render.h"
#include "text/text.h"
#include "text/text_internal.h"

using namespace text_internal;

namespace {

// These ids tie the item table, the helpers and Proc together. CheckRadioButton is given kCenter
// to kRight and kScrollOn to kScrollOff as ranges, so the ids of each radio set must stay
// consecutive.
enum : uint16_t {
  kOk = 1,
  kCancel = 2,
  kReset = 3,
  kChangeCurrent = 4,
  kSetFuture = 5,
  kSetDomain = 6,
  kStyleBox = 7,
  kPlain = 8,
  kBold = 9,
  kItalic = 10,
  kUnderline = 11,
  kJustifyBox = 12,
  kCenter = 13,
  kLeft = 14,
  kRight = 15,
  kScrollBox = 16,
  kScrollOn = 17,
  kScrollOff = 18,
  kFontList = 19,
  kSizeList = 20,
  kSizeEdit = 21,
  kFontLabel = 22,
  kSizeLabel = 23,
  kSizeLabel2 = 24,
  kDeviceBased = 25,
  kDeviceName = 26,
  kBitmapVector = 27,
  kInfoBox = 28,
  kFontFor = 29,
};

// One bit per style, combined in the style byte of a record; bold with underline is 1 + 4 = 5.
// ShowStyle tests all three with the mask 7.
constexpr uint8_t kStyleBold = 1, kStyleItalic = 2, kStyleUnderline = 4;
constexpr int16_t kSizeZero = 243;
constexpr int16_t kDialogFailed = 244;

// The four numbers are left, top, right and bottom, not a width and height: OK runs from 8,154 to
// 58,168.
std::vector<DialogItemTemplate> Items() {
  std::vector<DialogItemTemplate> i;
  AddDialogItem(&i, kFontLabel, DITEM_STATIC_LEFT, "Font Name:", 8, 4, 110, 14);
  AddDialogItem(&i, kFontList, DITEM_LIST_BOX, nullptr, 8, 16, 110, 86);
  AddDialogItem(&i, kSizeLabel, DITEM_STATIC_LEFT, "Font", 118, 4, 146, 14);
  AddDialogItem(&i, kSizeLabel2, DITEM_STATIC_LEFT, "Size:", 146, 4, 180, 14);
  AddDialogItem(&i, kSizeList, DITEM_LIST_BOX, nullptr, 118, 16, 158, 86);
  AddDialogItem(&i, kSizeEdit, DITEM_EDIT, nullptr, 162, 16, 190, 28);
  AddDialogItem(&i, kStyleBox, DITEM_GROUP_BOX, "Style", 198, 4, 290, 62);
  // The four style boxes are not automatic check boxes, so a click changes no mark by itself;
  // ChooseStyle has to do it.
  AddDialogItem(&i, kPlain, DITEM_CHECK_BOX, "Plain Text", 204, 14, 286, 24);
  AddDialogItem(&i, kBold, DITEM_CHECK_BOX, "Bold", 204, 26, 286, 36);
  AddDialogItem(&i, kItalic, DITEM_CHECK_BOX, "Italic", 204, 38, 286, 48);
  AddDialogItem(&i, kUnderline, DITEM_CHECK_BOX, "Underline", 204, 50, 286, 60);
  AddDialogItem(&i, kJustifyBox, DITEM_GROUP_BOX, "Justification", 198, 64, 290, 110);
  // DITEM_GROUP on the first button of a radio set starts a new group, which keeps Justification
  // and Scroll Bars from clearing each other.
  AddDialogItem(&i, kCenter, DITEM_AUTO_RADIO_BUTTON, "Center", 204, 74, 286, 84, DITEM_GROUP);
  AddDialogItem(&i, kLeft, DITEM_AUTO_RADIO_BUTTON, "Left", 204, 86, 286, 96);
  AddDialogItem(&i, kRight, DITEM_AUTO_RADIO_BUTTON, "Right", 204, 98, 286, 108);
  AddDialogItem(&i, kScrollBox, DITEM_GROUP_BOX, "Scroll Bars", 118, 88, 190, 120);
  AddDialogItem(&i, kScrollOn, DITEM_AUTO_RADIO_BUTTON, "On", 124, 98, 186, 108, DITEM_GROUP);
  AddDialogItem(&i, kScrollOff, DITEM_AUTO_RADIO_BUTTON, "Off", 124, 108, 186, 118);
  AddDialogItem(&i, kInfoBox, DITEM_GROUP_BOX, "Font Info", 8, 90, 110, 148);
  AddDialogItem(&i, kDeviceBased, DITEM_STATIC_LEFT, nullptr, 14, 100, 106, 110);
  AddDialogItem(&i, kBitmapVector, DITEM_STATIC_LEFT, nullptr, 14, 112, 106, 122);
  AddDialogItem(&i, kFontFor, DITEM_STATIC_LEFT, "Font for:", 14, 124, 106, 134);
  AddDialogItem(&i, kDeviceName, DITEM_STATIC_LEFT, nullptr, 14, 134, 106, 146);
  AddDialogItem(&i, kChangeCurrent, DITEM_AUTO_CHECK_BOX, "Change Current Object", 118, 124, 290,
                134);
  AddDialogItem(&i, kSetFuture, DITEM_AUTO_CHECK_BOX, "Set For Future Objects", 118, 136, 290, 146);
  AddDialogItem(&i, kOk, DITEM_DEFAULT_PUSH_BUTTON, "OK", 8, 154, 58, 168);
  AddDialogItem(&i, kCancel, DITEM_PUSH_BUTTON, "Cancel", 66, 154, 116, 168);
  AddDialogItem(&i, kReset, DITEM_PUSH_BUTTON, "Reset", 124, 154, 174, 168);
  AddDialogItem(&i, kSetDomain, DITEM_PUSH_BUTTON, "Set Group Domain", 182, 154, 290, 168);
  return i;
}

// Built on the first call and kept for the rest of the run, so the address handed out by
// TextDialogTemplates stays valid.
const DialogTemplate& Template() {
  static const DialogTemplate dialog = {"Text Attributes", {20, 20, 318, 196}, 0, Items()};
  return dialog;
}

// Gives a copy, so the caller can use the entry after the table is unlocked. An index outside the
// table yields the default entry; a table that can't be locked yields an all-zero one.
FontEntry EntryOf(int16_t font) {
  FontEntry e = {};
  auto* entries = static_cast<const FontEntry*>(MemLock(fontTable.entries));
  if (!entries) return e;
  if (font < 0 || font >= fontTable.count) font = fontTable.defaultEntry;
  // Tested again because the default index may itself be out of range, as it must be when the
  // table is empty.
  if (font >= 0 && font < fontTable.count) e = entries[font];
  MemUnlock(fontTable.entries);
  return e;
}

// The text record of the current object, or 0 when there is no valid object or its field holds no
// text record. It makes no record.
Handle CurrentRecord() {
  if (!currentObject || !IsValidBlock(currentObject)) return 0;
  const auto record = static_cast<Handle>(GetBlockField(currentObject, SEL_TEXT));
  return IsTextRecord(record) ? record : 0;
}

// What the dialog shows at first and after Reset: the current text's own values if there is one,
// otherwise the attributes kept for future texts.
AttributesOpening OpeningValues() {
  AttributesOpening o;
  const Handle record = CurrentRecord();
  if (record) {
    const TextRecord* r = Record(record);
    // The object's field holds the size before page scaling, while the record's size is already
    // scaled. The record's is used when the field is zero.
    const int16_t unscaled = Clamp16(GetBlockField(currentObject, SEL_TEXT_SIZE));
    o = {r->font, r->style, unscaled ? unscaled : r->size, r->justification};
  } else {
    // A size of zero is taken to mean the future attributes were not set yet, so they are reset
    // before being read.
    if (CurrentTextAttributes.size == 0) ResetTextAttributes();
    const TextAttributes& a = CurrentTextAttributes;
    o = {a.font, a.style, a.deviceSize ? a.deviceSize : a.size, a.justification};
  }
  // An index beyond the table shows the entry it is drawn in.
  if (o.font < 0 || o.font >= fontTable.count) o.font = fontTable.defaultEntry;
  return o;
}

// Plain is derived, not stored: it is checked exactly when none of the three bits is set. Style 3
// checks Bold and Italic and clears Plain.
void ShowStyle(DialogHandle d, uint8_t style) {
  CheckDialogButton(d, kBold, (style & kStyleBold) ? 1 : 0);
  CheckDialogButton(d, kItalic, (style & kStyleItalic) ? 1 : 0);
  CheckDialogButton(d, kUnderline, (style & kStyleUnderline) ? 1 : 0);
  CheckDialogButton(d, kPlain, (style & 7) == 0 ? 1 : 0);
}

uint8_t CheckedStyle(DialogHandle d) {
  uint8_t style = 0;
  if (IsDialogButtonChecked(d, kBold)) style |= kStyleBold;
  if (IsDialogButtonChecked(d, kItalic)) style |= kStyleItalic;
  if (IsDialogButtonChecked(d, kUnderline)) style |= kStyleUnderline;
  return style;
}

// A list row is used directly as a table index, which relies on InitDialog adding the faces in
// table order. With no row selected the default entry stands in.
int16_t ChosenFont(DialogHandle d) {
  const int16_t font = GetDialogListSelection(d, kFontList);
  return font >= 0 ? font : fontTable.defaultEntry;
}

// Style boxes for the chosen face: unavailable styles disabled and cleared; the
// face's own style bits set (`onlyAdd`: added to what is checked).
void UpdateStyles(DialogHandle d, bool onlyAdd) {
  const FontEntry e = EntryOf(ChosenFont(d));
  // Read before ShowStyle rewrites the boxes at the end; with `onlyAdd` the user's checks are the
  // starting point.
  uint8_t style = onlyAdd ? CheckedStyle(d) : 0;
  if (e.flags & FONT_IS_BOLD) style |= kStyleBold;
  if (e.flags & FONT_IS_ITALIC) style |= kStyleItalic;
  if (e.flags & FONT_IS_UNDERLINED) style |= kStyleUnderline;
  // A face with no style bits of its own keeps the checks already made. A face with some replaces
  // them: with Italic checked, choosing a bold face gives Bold alone, if that face allows it.
  if (!onlyAdd && !(e.flags & (FONT_IS_BOLD | FONT_IS_ITALIC | FONT_IS_UNDERLINED)))
    style = CheckedStyle(d);
  const bool bold = e.flags & FONT_BOLD_OK, italic = e.flags & FONT_ITALIC_OK,
             underline = e.flags & FONT_UNDERLINE_OK;
  // Masking comes after the adding, so a bit the face doesn't allow is dropped whether it came
  // from the boxes or from the face.
  if (!bold) style &= ~kStyleBold;
  if (!italic) style &= ~kStyleItalic;
  if (!underline) style &= ~kStyleUnderline;
  EnableDialogItem(d, kBold, bold);
  EnableDialogItem(d, kItalic, italic);
  EnableDialogItem(d, kUnderline, underline);
  EnableDialogItem(d, kPlain, bold || italic || underline);
  ShowStyle(d, style);
}

void ShowFontInfo(DialogHandle d) {
  const FontEntry e = EntryOf(ChosenFont(d));
  SetDialogItemText(d, kDeviceBased, (e.flags & FONT_DEVICE) ? "Device Based" : "Windows Based");
  SetDialogItemText(d, kBitmapVector, (e.flags & FONT_RASTER) ? "Bitmap Font" : "Vector Font");
  const char* device = State().deviceName.c_str();
  // The longest result is 8 characters of "Device: ", 64 of the name and the terminator, 73 in
  // all.
  char shown[80];
  // The printer's name comes from WIN.INI: bounded to the field.
  if (*device)
    std::snprintf(shown, sizeof shown, "Device: %.64s", device);
  else
    std::snprintf(shown, sizeof shown, "Device: Display");
  SetDialogItemText(d, kDeviceName, shown);
}

// The size list for the chosen face, the entry of `points` selected (the first when
// none matches, or with `lastWhenNone` the last).
void FillSizes(DialogHandle d, int16_t points, bool lastWhenNone) {
  // FontSizesOffered reports through this whether a size may be typed for the face; it then
  // decides whether the edit field and its labels are enabled.
  bool typed = false;
  const std::vector<int16_t> sizes = FontSizesOffered(ChosenFont(d), &typed);
  ResetDialogList(d, kSizeList);
  int16_t selected = -1;
  for (size_t i = 0; i < sizes.size(); ++i) {
    char text[8];
    std::snprintf(text, sizeof text, "%d", sizes[i]);
    AddDialogListString(d, kSizeList, text);
    if (sizes[i] == points) selected = static_cast<int16_t>(i);
  }
  // With sizes 8, 10 and 12 and 11 points asked for, row 8 is selected, or row 12 with
  // `lastWhenNone`. An empty list leaves -1, which selects nothing.
  if (selected < 0 && !sizes.empty())
    selected = lastWhenNone ? static_cast<int16_t>(sizes.size() - 1) : 0;
  SetDialogListSelection(d, kSizeList, selected);
  EnableDialogItem(d, kSizeEdit, typed);
  EnableDialogItem(d, kSizeLabel, typed);
  EnableDialogItem(d, kSizeLabel2, typed);
  // A typed size the face can take stays; otherwise the list's entry is shown.
  if (typed && points > 0)
    SetDialogItemInt(d, kSizeEdit, points, false);
  else if (selected >= 0)
    SetDialogItemInt(d, kSizeEdit, sizes[static_cast<size_t>(selected)], false);
}

// Serves both the opening and Reset. The font row must be selected first, because FillSizes,
// UpdateStyles and ShowFontInfo all look up the chosen font from the list.
void ShowOpening(DialogHandle d) {
  const AttributesOpening& o = State().attributesOpening;
  SetDialogListSelection(d, kFontList, o.font);
  FillSizes(d, o.points, false);
  ShowStyle(d, o.style);
  // Runs after ShowStyle and with `onlyAdd`, so the opening style just put in the boxes is kept as
  // far as the face allows.
  UpdateStyles(d, true);
  // Any justification other than left or right shows as Center.
  const uint16_t justify = o.justification == JUST_LEFT    ? kLeft
                           : o.justification == JUST_RIGHT ? kRight
                                                           : kCenter;
  CheckRadioButton(d, kCenter, kRight, justify);
  // Taken from the live setting, not from the opening values; Apply writes it on OK, so Reset
  // still finds the old one.
  CheckRadioButton(d, kScrollOn, kScrollOff, textScrollBars ? kScrollOn : kScrollOff);
  ShowFontInfo(d);
}

void InitDialog(DialogHandle d) {
  FontEntry e;
  for (int16_t i = 0; i < fontTable.count; ++i) {
    e = EntryOf(i);
    // The name is cut off at the field's end in this copy, so the list never reads past it.
    e.face[sizeof e.face - 1] = '\0';
    AddDialogListString(d, kFontList, e.face);
  }
  const bool object = currentObject != 0 && IsValidBlock(currentObject);
  if (groupMode) {
    SetDialogItemText(d, kChangeCurrent, "Change Group");
    CheckDialogButton(d, kChangeCurrent, 1);
  } else {
    // With an object or a group the dialog starts out changing that and leaving future texts
    // alone. With neither, the change box is disabled and cleared and the future box is checked.
    CheckDialogButton(d, kChangeCurrent, object ? 1 : 0);
  }
  EnableDialogItem(d, kChangeCurrent, object || groupMode);
  CheckDialogButton(d, kSetFuture, object || groupMode ? 0 : 1);
  EnableDialogItem(d, kSetDomain, groupMode);
  // Needs the font list filled, since it selects a row in it.
  ShowOpening(d);
  SetDialogFocus(d, kOk);
}

// Plain clears the three styles and stays checked even when clicked again. Another box is toggled
// here, then Plain is set to match what remains.
void ChooseStyle(DialogHandle d, uint16_t control) {
  if (control == kPlain) {
    ShowStyle(d, 0);
    return;
  }
  CheckDialogButton(d, control, IsDialogButtonChecked(d, control) ? 0 : 1);
  CheckDialogButton(d, kPlain, CheckedStyle(d) == 0 ? 1 : 0);
}

// The attributes the font realised from the dialog's choices gives; false when the
// size is zero (message 243).
bool RealizedAttributes(DialogHandle d, TextAttributes* out) {
  bool translated = false;
  const int32_t points = GetDialogItemInt(d, kSizeEdit, &translated, false);
  // An empty, unreadable or zero size raises the alert; the false result makes Proc leave the
  // dialog open for another try.
  if (!translated || points <= 0) {
    ShowAlert(kSizeZero);
    return false;
  }
  const int16_t font = ChosenFont(d);
  const FontEntry e = EntryOf(font);
  const uint8_t style = CheckedStyle(d);
  LogFont lf = {};
  // The cap also keeps a large typed number within 16 bits: 40000 becomes 2048 instead of wrapping
  // to a negative height.
  lf.height = static_cast<int16_t>(std::min<int32_t>(points, 2048));
  lf.weight = (style & kStyleBold) ? 700 : 400;
  lf.italic = (style & kStyleItalic) ? 1 : 0;
  lf.underline = (style & kStyleUnderline) ? 1 : 0;
  lf.charSet = (e.flags & FONT_OEM_CHARSET) ? CHARSET_OEM : CHARSET_ANSI;
  lf.pitchAndFamily = e.pitchAndFamily;
  std::memcpy(lf.faceName, e.face, sizeof lf.faceName);
  lf.faceName[sizeof lf.faceName - 1] = '\0';
  // Measured where drawing units are points, as on the reference device's page.
  const DcHandle dc = CreateInfoDc(72, 72, 612, 792);
  // Both stay zero when no device context could be made; the face check is then skipped and the
  // height falls back to the requested one.
  TextMetrics tm = {};
  char face[32] = {};
  if (dc) {
    const GdiObject object = CreateFontFrom(lf);
    const GdiObject old = SelectObject(dc, object);
    GetTextMetrics(dc, &tm);
    GetTextFace(dc, face, sizeof face);
    // The old font goes back first, because GDI must not delete an object still selected into a
    // device context.
    SelectObject(dc, old);
    DeleteObject(object);
    DeleteDc(dc);
  }
  TextAttributes a = {};
  // A face the table does not hold (the system substituted one) keeps the entry
  // chosen rather than falling to entry 0.
  a.font = font;
  if (*face && strcasecmp(face, e.face) != 0) {
    // A result of 0 can mean the first entry or no match, so it counts only if the first entry
    // really has this face name.
    const int16_t found = FindFontByFace(face);
    if (found != 0 || strcasecmp(face, EntryOf(0).face) == 0) a.font = found;
  }
  // The style is read from the font the system produced, not from the check boxes, so the text
  // records what it will be drawn with.
  if (tm.weight >= 700) a.style |= kStyleBold;
  if (tm.italic) a.style |= kStyleItalic;
  if (tm.underlined) a.style |= kStyleUnderline;
  if (tm.height <= 0) tm.height = lf.height;
  a.styleCopy = a.style;
  a.deviceSize = tm.height;
  a.size = std::max<int16_t>(tm.height, 1);
  a.justification = IsDialogButtonChecked(d, kLeft)    ? JUST_LEFT
                    : IsDialogButtonChecked(d, kRight) ? JUST_RIGHT
                                                       : JUST_CENTER;
  a.constant = 1;
  *out = a;
  return true;
}

// Fields holding ATTR_UNCHANGED leave the target's value alone. The style is compared through a
// cast because it is stored in one byte, and size and device size move together under a single
// test.
void CopyChanged(const TextAttributes& from, TextAttributes* to) {
  if (from.font != ATTR_UNCHANGED) to->font = from.font;
  if (from.style != static_cast<uint8_t>(ATTR_UNCHANGED)) {
    to->style = from.style;
    to->styleCopy = from.style;
  }
  if (from.size != ATTR_UNCHANGED) {
    to->size = from.size;
    to->deviceSize = from.deviceSize;
  }
  if (from.justification != ATTR_UNCHANGED) to->justification = from.justification;
  to->constant = 1;
}

// `make` decides about an object with no text yet: the current object gets a record through
// TextForObject, while group members without text are skipped.
void ApplyToObject(BlockNum object, const TextAttributes& a, bool make) {
  if (!object || !IsValidBlock(object)) return;
  auto record = static_cast<Handle>(GetBlockField(object, SEL_TEXT));
  if (!IsTextRecord(record)) {
    if (!make) return;
    record = TextForObject(object);
    if (!record) return;
  }
  const TextRecord* r = Record(record);
  // Starts from what the object has now, with the unscaled size. ApplyTextAttributes scales again,
  // so on a page at scale 128 the record's 6 for a 12-point text would shrink to 3.
  TextAttributes merged = {r->font,
                           r->style,
                           r->style,
                           Clamp16(GetBlockField(object, SEL_TEXT_SIZE)),
                           r->justification,
                           1,
                           Clamp16(GetBlockField(object, SEL_TEXT_SIZE))};
  CopyChanged(a, &merged);
  ApplyTextAttributes(record, merged, object);
}

void Apply(DialogHandle d, const TextAttributes& a) {
  // Scroll bars are a global setting and change on OK whichever of the two target boxes is
  // checked.
  textScrollBars = IsDialogButtonChecked(d, kScrollOn) != 0;
  if (IsDialogButtonChecked(d, kSetFuture)) {
    if (groupMode)
      CopyChanged(a, &CurrentTextAttributes);
    else
      CurrentTextAttributes = a;
  }
  // Setting attributes for future texts alone touches no object, so the diagram is not marked as
  // changed.
  if (!IsDialogButtonChecked(d, kChangeCurrent)) return;
  if (groupMode) {
    // Walks a copy of the member list, so the loop doesn't depend on the group's own storage
    // staying put while texts are laid out and redrawn.
    std::vector<BlockNum> members(GroupMembers(), GroupMembers() + GroupMemberCount());
    for (BlockNum m : members)
      ApplyToObject(m, a, false);
  } else {
    ApplyToObject(currentObject, a, true);
  }
  SetDiagramChanged(true);
}

int16_t Proc(DialogHandle d, uint16_t message, uint16_t wParam, int32_t lParam) {
  if (message == MSG_INIT_DIALOG) {
    InitDialog(d);
    return 0;  // the focus is on OK
  }
  if (message != MSG_COMMAND) return 0;
  // The notification code is the high word of lParam; 0x00010013 gives 1. The unsigned cast keeps
  // the shift from dragging the sign bit along.
  const int16_t notify = static_cast<int16_t>(static_cast<uint32_t>(lParam) >> 16);
  switch (wParam) {
    case kOk: {
      TextAttributes a;
      // Leaving here skips both Apply and EndDialog, so a bad size changes nothing.
      if (!RealizedAttributes(d, &a)) break;
      Apply(d, a);
      EndDialog(d, 1);
      break;
    }
    case kCancel:
      EndDialog(d, 0);
      break;
    case kReset:
      ShowOpening(d);
      break;
    case kSetDomain:
      GroupDomainDialog();
      break;
    case kPlain:
    case kBold:
    case kItalic:
    case kUnderline:
      ChooseStyle(d, wParam);
      break;
    case kFontList:
      if (notify != NOTIFY_LIST_SELECTION) break;
      {
        // The size in the field is read before FillSizes rebuilds the list, so it carries over to
        // the new face where possible. An unreadable one counts as 0, and the last size offered is
        // then taken.
        bool translated = false;
        const int32_t points = GetDialogItemInt(d, kSizeEdit, &translated, false);
        FillSizes(d, translated ? Clamp16(points) : int16_t{0}, true);
      }
      UpdateStyles(d, false);
      ShowFontInfo(d);
      break;
    case kSizeList:
      if (notify != NOTIFY_LIST_SELECTION) break;
      {
        const int16_t i = GetDialogListSelection(d, kSizeList);
        char text[8] = {};
        if (i >= 0 && GetDialogListText(d, kSizeList, i, text, sizeof text) > 0)
          SetDialogItemText(d, kSizeEdit, text);
      }
      UpdateStyles(d, true);
      break;
    case kSizeEdit:
      // Setting the field from code can also send a change notice. The focus test lets through
      // just the user's typing; otherwise picking a size would at once clear its own row.
      if (notify == NOTIFY_EDIT_CHANGE && GetDialogFocus(d) == kSizeEdit)
        SetDialogListSelection(d, kSizeList, -1);
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace

void ApplyTextAttributes(Handle record, const TextAttributes& a, BlockNum object) {
  if (!IsTextRecord(record)) return;
  // The caret or highlight of the text being edited goes while its lines change.
  const bool edited = record == ActiveTextRecord();
  if (edited) HideTextSelection(record);
  // Called before the change and again after the layout, so both the area the text used to cover
  // and its new one are redrawn.
  if (object) EraseObject(object);
  const int16_t unscaled = std::max<int16_t>(a.size, 1);
  const BlockNum page = object ? PageOf(object) : 0;
  // 256 stands for full size, and is also used when there is no page or the scale isn't positive.
  const int32_t scale = page ? GetBlockField(page, SEL_SCALE_Y) : 256;
  TextRecord* r = Record(record);
  r->font = a.font;
  r->style = a.style;
  r->justification = a.justification;
  r->attributeWord = 1;
  // 12 points at scale 128 give 12 * 128 / 256 = 6. One point at that scale would give 0, so the
  // result is held at 1 or more.
  r->size = Clamp16(std::max<int32_t>(1, unscaled * (scale > 0 ? scale : 256) / 256));
  r->ascent = r->size;
  r->lineHeight = r->size;
  if (object) SetBlockField(object, SEL_TEXT_SIZE, unscaled);
  TakeFontMetrics(record, unscaled);
  if (object) {
    LayOutObjectText(object);
    // Both flags must be set: a label that has an outline is not resized.
    const int32_t bits = int32_t{FLAG_NO_OUTLINE} | FLAG_LABEL;
    if ((GetBlockField(object, SEL_FLAGS) & bits) == bits) GrowLabel(object);
    EraseObject(object);
  } else {
    RecalcLines(record);
  }
  // The record is checked again because the layout calls ran in between.
  if (edited && IsTextRecord(record)) ShowTextSelection(record);
}

std::vector<const DialogTemplate*> TextDialogTemplates() {
  return {&Template(), &SearchDialogTemplate(), &SelectToDialogTemplate()};
}

// The font table must exist before OpeningValues, which checks the font against its count, and the
// opening values must be stored before the dialog starts, since InitDialog reads them. Proc ends
// with 1 for OK or 0 for Cancel, so a negative result means the dialog could not be shown.
void TextAttributesDialog() {
  if (!fontTable.entries) BuildFontTable();
  State().attributesOpening = OpeningValues();
  const int16_t result = DialogBox(Template(), 0, Proc, 0);
  if (result < 0) ShowAlert(kDialogFailed);
}
