// Message boxes: recorded and answered at once until a display backend takes over.
#include "platform/msgbox.h"

namespace {

// Hands message boxes to an installed backend or, without one, logs them and answers immediately.
// A single BoxState, created on first use, holds the backend, the log and the preset answer, which
// all stay in force until changed.
struct BoxState {
  MessageBoxBackend backend = nullptr;
  std::vector<ShownMessageBox> shown;
  int16_t answer = 0;
};

BoxState& State() {
  static BoxState state;
  return state;
}

// The answer of a box's default button.
int16_t DefaultAnswer(uint16_t style) {
  // Style 0x0103 is a yes/no/cancel box with button 2 as default, so it answers ANSWER_NO.
  int button = (style & BOX_DEFBUTTON3) ? 3 : (style & BOX_DEFBUTTON2) ? 2 : 1;
  switch (style & 0x000F) {
    case BOX_YESNO:
      return button == 1 ? ANSWER_YES : ANSWER_NO;
    case BOX_YESNOCANCEL:
      return button == 1 ? ANSWER_YES : button == 2 ? ANSWER_NO : ANSWER_CANCEL;
    default:
      return ANSWER_OK;
  }
}

}  // namespace

int16_t ShowMessageBox(const char* text, const char* caption, uint16_t style) {
  BoxState& s = State();
  if (s.backend) return s.backend(text, caption, style);
  // Null strings are stored as empty ones, since a std::string can't be built from null.
  s.shown.push_back({text ? text : "", caption ? caption : "", style});
  return s.answer ? s.answer : DefaultAnswer(style);
}

void SetMessageBoxBackend(MessageBoxBackend backend) {
  State().backend = backend;
}
const std::vector<ShownMessageBox>& ShownMessageBoxes() {
  return State().shown;
}
void ClearShownMessageBoxes() {
  State().shown.clear();
}
void SetMessageBoxAnswer(int16_t answer) {
  State().answer = answer;
}
