// The services on a dialog's items: texts and numbers, check states, enabling and
// focus, scroll-bar controls, list boxes and the named icons. None of them calls the
// procedure; a changed edit field queues its notification like the user's typing does.
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QScrollBar>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/dialog_internal.h"

using namespace dialog_internal;

namespace {

// Looks up an item by dialog handle and control number, acts on its Qt widget, and reports an
// unknown item through the return value. Text bytes, check states and scroll values are also kept
// in the Item record, and the getters for those read the record, except that an edit field is read
// from its widget. Check, scroll and list setters block the widget's signals, so a change made by
// the program does not look like the user's. Icons live in one process-wide map that registration
// fills and icon items read.
bool IsCheckable(DialogItemKind k) {
  return (k >= DITEM_CHECK_BOX && k <= DITEM_AUTO_RADIO_BUTTON) || k == DITEM_ICON_BUTTON;
}
bool IsScrollBar(DialogItemKind k) {
  return k == DITEM_HORZ_SCROLL_BAR || k == DITEM_VERT_SCROLL_BAR;
}

// Copies at most size - 1 bytes and always terminates the result when there is room for anything.
// "HELLO" with size 4 gives "HEL" and returns 3. A null buffer or a size below 1 writes nothing
// and returns 0.
int16_t CopyOut(const std::string& bytes, char* out, int16_t size) {
  if (!out || size <= 0) return 0;
  size_t n = std::min(bytes.size(), static_cast<size_t>(size - 1));
  std::memcpy(out, bytes.data(), n);
  out[n] = '\0';
  return static_cast<int16_t>(n);
}

// The kind is checked before the static_cast, so a list box item must hold a QListWidget. Null
// covers both an unknown item and an item of another kind, which lets the list functions test
// once.
QListWidget* ListOf(DialogHandle dialog, uint16_t control) {
  Item* item = FindItem(dialog, control);
  return item && item->kind == DITEM_LIST_BOX ? static_cast<QListWidget*>(item->widget) : nullptr;
}

// Accepts null, so callers can pass the result of FindItem directly and test only the bar. A
// non-null bar also proves that the item itself is non-null.
QScrollBar* ScrollBarOf(Item* item) {
  return item && IsScrollBar(item->kind) ? static_cast<QScrollBar*>(item->widget) : nullptr;
}

// The map is built at the first call, so an icon can be registered before any other part of this
// code has run.
std::map<std::string, QImage>& Icons() {
  static std::map<std::string, QImage> icons;
  return icons;
}

// Draws in a 32 by 32 square that the caller has cleared. Names other than WARNING and QUESTION,
// unknown ones included, get the "i" disc.
void DrawBuiltInIcon(QPainter& p, const std::string& name) {
  p.setRenderHint(QPainter::Antialiasing);
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(22);
  f.setBold(true);
  p.setFont(f);
  QRect box(0, 0, 32, 32);
  if (name == "WARNING") {
    QPainterPath triangle;
    triangle.moveTo(16, 1);
    triangle.lineTo(31, 30);
    triangle.lineTo(1, 30);
    triangle.closeSubpath();
    p.fillPath(triangle, QColor(255, 204, 0));
    p.setPen(Qt::black);
    p.drawPath(triangle);
    // The top edge moves down by 6, which lowers the centre of the text by 3 pixels into the wider
    // part of the triangle.
    p.drawText(box.adjusted(0, 6, 0, 0), Qt::AlignCenter, QStringLiteral("!"));
    return;
  }
  bool question = name == "QUESTION";
  p.setBrush(question ? QColor(0, 64, 192) : QColor(0, 128, 255));
  p.setPen(Qt::black);
  // The inset of one pixel keeps the outline inside the image.
  p.drawEllipse(box.adjusted(1, 1, -1, -1));
  p.setPen(Qt::white);
  p.drawText(box, Qt::AlignCenter, question ? QStringLiteral("?") : QStringLiteral("i"));
}

}  // namespace

namespace dialog_internal {

// A registered icon wins over a built-in one of the same name and keeps its own size; the drawn
// ones are 32 by 32.
QImage IconImage(const std::string& name) {
  auto it = Icons().find(name);
  if (it != Icons().end()) return it->second;
  QImage icon(32, 32, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined contents, so the area around the shape must be cleared before
  // painting.
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  DrawBuiltInIcon(p, name);
  return icon;
}

// Copies item.check to the widget, so callers set the field first. The blocker stops the toggle
// signals that a click would also raise.
void ShowCheck(Item& item) {
  QSignalBlocker block(item.widget);
  // QCheckBox is itself a QAbstractButton, so it must be tested first; in the general branch state
  // 2 would show as plainly checked.
  if (auto* box = qobject_cast<QCheckBox*>(item.widget)) {
    box->setCheckState(item.check == 2   ? Qt::PartiallyChecked
                       : item.check == 1 ? Qt::Checked
                                         : Qt::Unchecked);
  } else if (auto* button = qobject_cast<QAbstractButton*>(item.widget)) {
    button->setChecked(item.check != 0);
  }
}

}  // namespace dialog_internal

bool SetDialogItemText(DialogHandle dialog, uint16_t control, const char* bytes) {
  Item* item = FindItem(dialog, control);
  if (!item) return false;
  std::string b = bytes ? bytes : "";
  QString text = FromBytes(b);
  // The bytes are kept because the widget may not show them as given: a label loses its mnemonic
  // marks and an icon shows a picture. GetDialogItemText returns these bytes for everything but
  // edit fields. A null text counts as empty.
  item->bytes = b;
  if (auto* edit = qobject_cast<QLineEdit*>(item->widget)) {
    edit->setText(text);  // notifies, as a typed change does
  } else if (auto* label = qobject_cast<QLabel*>(item->widget)) {
    if (item->kind == DITEM_ICON) {
      label->setPixmap(QPixmap::fromImage(IconImage(b)));
    } else {
      label->setText(WithoutMnemonics(text));
    }
  } else if (auto* button = qobject_cast<QAbstractButton*>(item->widget)) {
    button->setText(text);  // an icon button's text names its icon
  } else if (auto* group = qobject_cast<QGroupBox*>(item->widget)) {
    group->setTitle(text);
  }
  return true;
}

// An edit field is read from its widget, since typing and the length limit can change the text
// after it was set. An unknown item still leaves an empty string in the buffer.
int16_t GetDialogItemText(DialogHandle dialog, uint16_t control, char* bytes, int16_t size) {
  Item* item = FindItem(dialog, control);
  if (!item) return CopyOut("", bytes, size);
  if (auto* edit = qobject_cast<QLineEdit*>(item->widget)) {
    return CopyOut(ToBytes(edit->text()), bytes, size);
  }
  return CopyOut(item->bytes, bytes, size);
}

bool LimitDialogItemText(DialogHandle dialog, uint16_t control, int16_t limit) {
  Item* item = FindItem(dialog, control);
  auto* edit = item ? qobject_cast<QLineEdit*>(item->widget) : nullptr;
  if (!edit) return false;
  // A limit of zero or less means the largest int16_t value instead of a field that accepts
  // nothing. Qt also cuts text already in the field to the new limit.
  edit->setMaxLength(limit > 0 ? limit : 32767);
  return true;
}

// Only the low 16 bits count: 40000 signed is written as -25536, and -1 unsigned as 65535. The
// longest result, "-32768", takes 7 bytes with its terminator, so the buffer of 8 holds it.
bool SetDialogItemInt(DialogHandle dialog, uint16_t control, int32_t value, bool isSigned) {
  char text[8];
  if (isSigned) {
    std::snprintf(text, sizeof text, "%d", static_cast<int16_t>(value));
  } else {
    std::snprintf(text, sizeof text, "%u", static_cast<uint16_t>(value));
  }
  return SetDialogItemText(dialog, control, text);
}

// Accepts spaces, an optional sign when isSigned, digits and spaces again, and nothing else. " -12
// " gives -12, while "12a" and an empty text fail. Failure returns 0, so only `translated`, which
// may be null, tells it from a real zero.
int32_t GetDialogItemInt(DialogHandle dialog, uint16_t control, bool* translated, bool isSigned) {
  if (translated) *translated = false;
  char text[64];
  int16_t n = GetDialogItemText(dialog, control, text, sizeof text);
  int i = 0;
  while (i < n && text[i] == ' ')
    ++i;
  bool negative = false;
  // In unsigned mode the sign is not consumed, so "-5" has no digit at the start and fails below.
  if (isSigned && i < n && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int start = i;
  int32_t value = 0;
  for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Stopping here bounds the next step: from at most 65536 it reaches at most 655369, so a long
    // row of digits cannot overflow int32_t.
    if (value > 65536) return 0;
  }
  if (i == start) return 0;
  while (i < n && text[i] == ' ')
    ++i;
  if (i != n) return 0;
  if (negative) value = -value;
  // The range is checked after the sign is applied, which lets "-32768" pass while "32768" fails
  // in signed mode.
  if (isSigned ? (value < -32768 || value > 32767) : value > 65535) return 0;
  if (translated) *translated = true;
  return value;
}

bool CheckDialogButton(DialogHandle dialog, uint16_t control, int16_t state) {
  Item* item = FindItem(dialog, control);
  // States are 0 unchecked, 1 checked and 2 partly checked. Other values are refused before
  // anything is stored.
  if (!item || !IsCheckable(item->kind) || state < 0 || state > 2) return false;
  item->check = state;
  ShowCheck(*item);
  return true;
}

int16_t IsDialogButtonChecked(DialogHandle dialog, uint16_t control) {
  Item* item = FindItem(dialog, control);
  return item && IsCheckable(item->kind) ? item->check : 0;
}

// Visits the checkable items numbered from first to last, both included, and records 1 for
// `checked` and 0 for the others. With 10, 12 and 11, the records become 0 for 10, 1 for 11 and 0
// for 12. Finding no such item is still a success.
bool CheckRadioButton(DialogHandle dialog, uint16_t first, uint16_t last, uint16_t checked) {
  Dialog* d = Find(dialog);
  if (!d) return false;
  for (Item& item : d->items) {
    if (item.control < first || item.control > last || !IsCheckable(item.kind)) continue;
    item.check = item.control == checked ? 1 : 0;
    ShowCheck(item);
  }
  return true;
}

bool EnableDialogItem(DialogHandle dialog, uint16_t control, bool enable) {
  Item* item = FindItem(dialog, control);
  if (!item) return false;
  item->widget->setEnabled(enable);
  return true;
}

bool IsDialogItemEnabled(DialogHandle dialog, uint16_t control) {
  Item* item = FindItem(dialog, control);
  // Qt also reports a widget as disabled when one of its parents is.
  return item && item->widget->isEnabled();
}

bool SetDialogFocus(DialogHandle dialog, uint16_t control) {
  Item* item = FindItem(dialog, control);
  if (!item) return false;
  item->widget->setFocus(Qt::OtherFocusReason);
  return true;
}

uint16_t GetDialogFocus(DialogHandle dialog) {
  Dialog* d = Find(dialog);
  if (!d) return 0;
  QWidget* focus = d->widget->focusWidget();
  for (const Item& item : d->items) {
    // Focus may sit on a child inside an item's widget, so ancestors count as well as the widget
    // itself.
    if (focus && (item.widget == focus || item.widget->isAncestorOf(focus))) return item.control;
  }
  return 0;
}

bool SetDialogScrollRange(DialogHandle dialog, uint16_t control, int16_t min, int16_t max) {
  Item* item = FindItem(dialog, control);
  QScrollBar* bar = ScrollBarOf(item);
  if (!bar) return false;
  item->scrollMin = min;
  // A reversed range shrinks to the single value min: 10 and 5 become 10 and 10. std::clamp below
  // requires the lower bound not to exceed the upper.
  item->scrollMax = std::max(min, max);
  item->scrollPos = std::clamp(item->scrollPos, item->scrollMin, item->scrollMax);
  QSignalBlocker block(bar);
  // The range goes in before the value, because QScrollBar limits a value to the range it has at
  // that moment.
  bar->setRange(item->scrollMin, item->scrollMax);
  bar->setValue(item->scrollPos);
  return true;
}

// Returns the position held before the call. In a range of 0 to 100, a request for 150 stores 100.
// A 0 can also mean that the item is not a scroll bar.
int16_t SetDialogScrollPos(DialogHandle dialog, uint16_t control, int16_t pos) {
  Item* item = FindItem(dialog, control);
  QScrollBar* bar = ScrollBarOf(item);
  if (!bar) return 0;
  int16_t old = item->scrollPos;
  item->scrollPos = std::clamp(pos, item->scrollMin, item->scrollMax);
  QSignalBlocker block(bar);
  bar->setValue(item->scrollPos);
  return old;
}

int16_t GetDialogScrollPos(DialogHandle dialog, uint16_t control) {
  Item* item = FindItem(dialog, control);
  return ScrollBarOf(item) ? item->scrollPos : 0;
}

int16_t AddDialogListString(DialogHandle dialog, uint16_t control, const char* bytes) {
  QListWidget* list = ListOf(dialog, control);
  if (!list) return -1;
  QSignalBlocker block(list);
  auto* entry = new QListWidgetItem(FromBytes(bytes ? bytes : ""));
  // The original bytes travel with the entry, so GetDialogListText returns them exactly instead of
  // converting the displayed text back.
  entry->setData(Qt::UserRole, QByteArray(bytes ? bytes : ""));
  // The list owns the entry from here on and deletes it when it is cleared.
  list->addItem(entry);
  return static_cast<int16_t>(list->count() - 1);
}

bool ResetDialogList(DialogHandle dialog, uint16_t control) {
  QListWidget* list = ListOf(dialog, control);
  if (!list) return false;
  QSignalBlocker block(list);
  list->clear();
  return true;
}

int16_t GetDialogListCount(DialogHandle dialog, uint16_t control) {
  QListWidget* list = ListOf(dialog, control);
  return list ? static_cast<int16_t>(list->count()) : 0;
}

int16_t GetDialogListSelection(DialogHandle dialog, uint16_t control) {
  QListWidget* list = ListOf(dialog, control);
  // Asks for the selection, not the current row, because a QListWidget can have a current row that
  // is not selected.
  if (!list || list->selectedItems().isEmpty()) return -1;
  return static_cast<int16_t>(list->row(list->selectedItems().front()));
}

bool SetDialogListSelection(DialogHandle dialog, uint16_t control, int16_t index) {
  QListWidget* list = ListOf(dialog, control);
  if (!list || index >= list->count()) return false;
  QSignalBlocker block(list);
  if (index < 0) {
    // A negative index removes both the selection and the current row. It succeeds on an empty
    // list too.
    list->clearSelection();
    list->setCurrentRow(-1);
  } else {
    list->setCurrentRow(index);
  }
  return true;
}

// Returns the length copied, so an empty entry gives 0 and a bad list or index gives -1. The
// buffer is emptied in the bad case as well.
int16_t GetDialogListText(DialogHandle dialog, uint16_t control, int16_t index, char* bytes,
                          int16_t size) {
  QListWidget* list = ListOf(dialog, control);
  if (!list || index < 0 || index >= list->count()) {
    CopyOut("", bytes, size);
    return -1;
  }
  return CopyOut(list->item(index)->data(Qt::UserRole).toByteArray().toStdString(), bytes, size);
}

bool RegisterDialogIcon(const char* name, int16_t width, int16_t height, const uint32_t* pixels) {
  if (!name || !*name || width <= 0 || height <= 0 || !pixels) return false;
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    // Rows are copied one at a time because QImage decides where each of its scan lines starts,
    // while the source rows follow each other without gaps.
    std::memcpy(image.scanLine(y), pixels + static_cast<size_t>(y) * width,
                static_cast<size_t>(width) * sizeof(uint32_t));
  }
  // Registering a name again replaces its image for later lookups; labels that already show the
  // old one keep their pixmap.
  Icons()[name] = image;
  return true;
}
