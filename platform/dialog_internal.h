// What the dialog's parts (the Qt dialog and its loop, the item services, the
// directory lists, test support) share. Not for use outside platform/.
#pragma once

#include <QtCore/QString>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialog.h"

class QDialog;
class QFont;
class QFontMetrics;
class QGroupBox;
class QImage;
class QRect;
class QStyle;
class QWidget;

namespace dialog_internal {

struct Item {
  uint16_t control;
  DialogItemKind kind;
  QWidget* widget;
  std::string bytes;  // the text as set (buttons, statics, group boxes)
  int16_t check = 0;  // check boxes and radio buttons
  int16_t scrollMin = 0, scrollMax = 100, scrollPos = 0;  // scroll-bar controls
  size_t group = 0;                                       // automatic radio buttons
};

// A notification waiting for the loop.
struct Pending {
  uint16_t message;
  uint16_t wParam;
  int32_t lParam;
};

struct Dialog {
  DialogHandle handle = 0;
  QDialog* widget = nullptr;
  DialogProc proc = nullptr;
  std::vector<Item> items;  // template order
  std::deque<Pending> pending;
  uint16_t defaultControl = 1;
  bool ended = false;
  int16_t result = 0;
  bool modeless = false;
  // Test support: the steps answering this dialog, one per idle turn of its loop.
  std::vector<std::function<void(DialogHandle)>> steps;
  size_t nextStep = 0;
};

Dialog* Find(DialogHandle dialog);
Item* FindItem(DialogHandle dialog, uint16_t control);
// The dialog shown at the front (the innermost modal one, else the modeless one).
Dialog* Front();
// Queues a notification for the loop (a modeless dialog also wakes the main loop).
void Notify(Dialog& dialog, uint16_t message, uint16_t wParam, int32_t lParam);
void NotifyCommand(Dialog& dialog, uint16_t control, int16_t code);

// Bytes to and from what Qt shows ("?" for characters without a byte).
QString FromBytes(const std::string& bytes);
std::string ToBytes(const QString& text);
// "&&" shows one "&"; "&x" shows plain x (statics have no mnemonics to underline).
QString WithoutMnemonics(const QString& text);
// Shows a check state on a check box, radio button or icon button without notifying.
void ShowCheck(Item& item);
// The icon registered under the name, else a built-in one ("WARNING", "QUESTION",
// "INFORMATION"; any other name draws the information icon).
QImage IconImage(const std::string& name);

// The font of dialogs and the fixed-pitch font of its size.
QFont DialogFont();
QFont FixedPitchDialogFont();
// Four times the width of a horizontal dialog unit, in pixels of the font.
int DialogUnitWidth(const QFontMetrics& metrics);
// The style of dialog buttons (check boxes and radio buttons fit their rows).
QStyle* DialogItemStyle();
// A group box framed through the middle of its title.
QGroupBox* NewGroupFrame(const QString& title, QWidget* parent);
// A group box's parts, in its own coordinates: the room for its title, and the area
// within its frame and below the title, where the items it groups lie.
QRect GroupTitleRoom(const QGroupBox* box);
QRect GroupInside(const QGroupBox* box);

// Test support: the scripts registered for the next dialogs, one each.
std::deque<std::vector<std::function<void(DialogHandle)>>>& Scripts();

}  // namespace dialog_internal
