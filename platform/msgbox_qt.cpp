// Message boxes on Qt. The box is shown application-modal (input to the frame stops)
// and run by a loop of our own rather than QMessageBox::exec: the loop dispatches
// the queue's paint messages, so the windows behind the box repaint, and leaves
// every other message queued for after the box, so no other program code runs
// while it is up.
#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <vector>

#include "platform/app.h"
#include "platform/frame_internal.h"
#include "platform/msgbox.h"
#include "platform/queue.h"

using namespace frame_internal;

namespace {

struct Button {
  QPushButton* button;
  int16_t answer;
};

}  // namespace

namespace frame_internal {

int16_t ShowHostMessageBox(const char* text, const char* caption, uint16_t style) {
  QMessageBox box(State().main);
  box.setWindowTitle(AnsiToQString(caption));
  box.setTextFormat(Qt::PlainText);
  box.setText(AnsiToQString(text));
  switch (style & 0x00F0) {
    case BOX_ICONWARNING:
      box.setIcon(QMessageBox::Warning);
      break;
    case BOX_ICONQUESTION:
      box.setIcon(QMessageBox::Question);
      break;
    default:
      break;
  }
  std::vector<Button> buttons;
  auto add = [&](QMessageBox::StandardButton which, int16_t answer) {
    buttons.push_back({box.addButton(which), answer});
  };
  switch (style & 0x000F) {
    case BOX_YESNO:
      add(QMessageBox::Yes, ANSWER_YES);
      add(QMessageBox::No, ANSWER_NO);
      break;
    case BOX_YESNOCANCEL:
      add(QMessageBox::Yes, ANSWER_YES);
      add(QMessageBox::No, ANSWER_NO);
      add(QMessageBox::Cancel, ANSWER_CANCEL);
      box.setEscapeButton(buttons.back().button);
      break;
    default:
      add(QMessageBox::Ok, ANSWER_OK);
      box.setEscapeButton(buttons.back().button);
      break;
  }
  size_t defaultIndex = (style & BOX_DEFBUTTON3) ? 2 : (style & BOX_DEFBUTTON2) ? 1 : 0;
  if (defaultIndex >= buttons.size()) defaultIndex = 0;
  box.setDefaultButton(buttons[defaultIndex].button);

  box.setWindowModality(Qt::ApplicationModal);
  box.show();
  bool told = false;
  while (box.isVisible()) {
    QueuedMessage m;
    while (box.isVisible() && PeekMessage(&m, 0, MSG_PAINT, MSG_PAINT, PEEK_REMOVE)) {
      DispatchMessage(m);
    }
    if (!told) {  // after the first paints, as a user would answer
      told = true;
      AnswerShownBox(&box);
      continue;
    }
    if (!box.isVisible()) break;
    WaitForHostEvents();
  }
  box.hide();
  RestoreFrameFocus();
  QAbstractButton* clicked = box.clickedButton();
  for (const Button& b : buttons) {
    if (b.button == clicked) return b.answer;
  }
  return buttons[defaultIndex].answer;
}

}  // namespace frame_internal
