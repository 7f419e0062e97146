// The frame's menu bar on Qt: one QMenu per popup, one QAction per item (its data
// the command number), separators as separator actions so that positions count
// them. Actions have no Qt shortcuts: accelerators are translated by the main
// loop. Choosing an item only posts the command; nothing runs inside Qt's handler.
#include "platform/menu.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QKeySequence>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include "platform/frame_internal.h"
#include "platform/keyboard.h"

using namespace frame_internal;

namespace {

// Null while there is no frame, which the callers test for. With a frame open, Qt's menuBar()
// creates an empty bar if none was set.
QMenuBar* Bar() {
  QMainWindow* main = State().main;
  return main ? main->menuBar() : nullptr;
}

// The frame window is looked up when the item is chosen, not when the menu is built; without one
// the choice is dropped.
void PostCommand(uint16_t command) {
  WindowHandle frame = State().window;
  if (frame) PostMessage(frame, MSG_COMMAND, command, 0);
}

// Adds the items up to and including the one marked MENU_END; gives the item after it.
const MenuItemTemplate* AddItems(QWidget* into, const MenuItemTemplate* item) {
  // The array carries no length: the loop stops only at an item marked MENU_END, so each level of
  // nesting needs its own.
  for (;; ++item) {
    QString text = AnsiToQString(item->text);
    QAction* action = nullptr;
    if (item->flags & MENU_POPUP) {
      auto* menu = new QMenu(text, into);
      // Keeps the popup's own flags within reach, since item is about to move past its children.
      const MenuItemTemplate* self = item;
      // The call gives the entry after the popup's last child; stepping back one lets ++item land
      // there. For a popup at index 0 with children at 1 and 2, it gives 3, item becomes 2 and the
      // loop resumes at 3.
      item = AddItems(menu, item + 1) - 1;
      action = menu->menuAction();
      into->addAction(action);
      if (self->flags & MENU_GRAYED) action->setEnabled(false);
      if (self->flags & MENU_END) return item + 1;
      continue;
    }
    if (item->flags & MENU_SEPARATOR) {
      action = new QAction(into);
      action->setSeparator(true);
    } else {
      action = new QAction(text, into);
      // Copied so that the handler captures the number and does not depend on the template array
      // after the menu is built.
      uint16_t command = item->command;
      action->setData(static_cast<int>(command));
      QObject::connect(action, &QAction::triggered, [command] { PostCommand(command); });
    }
    if (item->flags & MENU_GRAYED) action->setEnabled(false);
    into->addAction(action);
    if (item->flags & MENU_END) return item + 1;
  }
}

// Also null when the bar's item at that position is a plain command or a separator.
QMenu* Popup(int16_t position) {
  QMenuBar* bar = Bar();
  if (!bar || position < 0 || position >= bar->actions().size()) return nullptr;
  return bar->actions()[position]->menu();
}

// The command's action and the bar's action of the popup holding it.
QAction* FindCommand(uint16_t command, QAction** popup) {
  QMenuBar* bar = Bar();
  if (!bar) return nullptr;
  for (QAction* top : bar->actions()) {
    if (!top->menu()) {
      // The isValid test matters for command 0: an action without data also converts to 0 and
      // would match.
      if (!top->isSeparator() && top->data().toInt() == command && top->data().isValid()) {
        if (popup) *popup = nullptr;
        return top;
      }
      continue;
    }
    // Looks one level below the bar: a nested popup's own entry is passed over and its items are
    // not entered. The first match wins.
    for (QAction* a : top->menu()->actions()) {
      if (!a->isSeparator() && !a->menu() && a->data().isValid() && a->data().toInt() == command) {
        if (popup) *popup = top;
        return a;
      }
    }
  }
  return nullptr;
}

QAction* ItemAt(int16_t menu, uint16_t position) {
  QWidget* owner = menu == MENU_BAR ? static_cast<QWidget*>(Bar()) : Popup(menu);
  if (!owner || position >= owner->actions().size()) return nullptr;
  return owner->actions()[position];
}

}  // namespace

namespace frame_internal {

// The modifiers must be Alt alone, so Alt+Shift+F does not count. Alt+F matches an enabled popup
// titled "&File".
bool IsMenuMnemonic(const QKeyEvent* event) {
  QMenuBar* bar = Bar();
  if (!bar || event->modifiers() != Qt::AltModifier) return false;
  QKeySequence pressed(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(event->key())));
  for (QAction* top : bar->actions()) {
    if (top->isEnabled() && top->menu() && QKeySequence::mnemonic(top->text()) == pressed) {
      return true;
    }
  }
  return false;
}

}  // namespace frame_internal

bool SetFrameMenu(const MenuItemTemplate* items) {
  QMainWindow* main = State().main;
  if (!main) return false;
  // A null `items` leaves this bar empty, which removes the menus the frame had.
  auto* bar = new QMenuBar;
  if (items) AddItems(bar, items);
  main->setMenuBar(bar);  // deletes the old bar with its menus
  return true;
}

int16_t EnableMenuItem(int16_t menu, uint16_t item, uint16_t how, bool enable) {
  QAction* action = (how & MENU_BY_POSITION) ? ItemAt(menu, item) : FindCommand(item, nullptr);
  if (!action) return -1;
  // Read before the change, because the caller gets the former state.
  int16_t was = action->isEnabled() ? 1 : 0;
  action->setEnabled(enable);
  return was;
}

bool SetMenuItemText(uint16_t command, const char* bytes) {
  QAction* action = FindCommand(command, nullptr);
  if (!action) return false;
  action->setText(AnsiToQString(bytes));
  return true;
}

// Greying a popup is recorded on the bar's action, not on the items' own actions as set here, so
// both are tested.
bool IsMenuCommandGrayed(uint16_t command) {
  QAction* popup = nullptr;
  QAction* action = FindCommand(command, &popup);
  return action && (!action->isEnabled() || (popup && !popup->isEnabled()));
}

void DrawMenuBar() {
  if (QMenuBar* bar = Bar()) bar->update();
}

bool TranslateAccelerator(WindowHandle frame, const AcceleratorEntry* table, int count,
                          const QueuedMessage& message) {
  if (message.message != MSG_KEY_DOWN && message.message != MSG_SYS_KEY_DOWN) return false;
  auto held = [](uint8_t key) { return (GetKeyState(key) & KEY_STATE_DOWN) != 0; };
  // Built as one mask so that the comparison below is exact: Shift and Control held give 0x0004 |
  // 0x0008 = 0x000C, which an entry for Control alone (0x0008) does not match.
  uint16_t modifiers = static_cast<uint16_t>((held(KEY_SHIFT) ? ACCEL_SHIFT : 0) |
                                             (held(KEY_CONTROL) ? ACCEL_CONTROL : 0) |
                                             (held(KEY_ALT) ? ACCEL_ALT : 0));
  // The first matching entry decides, even when its command is greyed; a later duplicate is not
  // reached.
  for (int i = 0; i < count; ++i) {
    const AcceleratorEntry& e = table[i];
    if (e.key != message.wParam || e.modifiers != modifiers) continue;
    // As a greyed menu item, a greyed command's key does nothing.
    if (!IsMenuCommandGrayed(e.command)) SendMessage(frame, MSG_COMMAND, e.command, MakeLong(0, 1));
    return true;
  }
  return false;
}

MenuItemState GetMenuItemState(int16_t menu, uint16_t position) {
  MenuItemState s;
  QAction* a = ItemAt(menu, position);
  if (!a) return s;
  s.exists = true;
  s.separator = a->isSeparator();
  s.popup = a->menu() != nullptr;
  s.enabled = a->isEnabled();
  s.hostShortcut = !a->shortcut().isEmpty();
  // AddItems gives popups and separators no data, so they report command 0.
  s.command = a->data().isValid() ? static_cast<uint16_t>(a->data().toInt()) : 0;
  s.text = a->text().toStdString();
  return s;
}

// An existing but empty popup gives 0, which keeps it distinct from the -1 for a missing one.
int16_t MenuItemCount(int16_t menu) {
  QWidget* owner = menu == MENU_BAR ? static_cast<QWidget*>(Bar()) : Popup(menu);
  return owner ? static_cast<int16_t>(owner->actions().size()) : -1;
}
