// Message boxes with a caption, a text, buttons and an icon.
//
// Until a display backend installs itself, a box is not shown: it is recorded, and
// answered with the answer a test asked for (or with its default button), so tests
// can read what the user would have seen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum : uint16_t {
  BOX_OK = 0x0000,
  BOX_YESNOCANCEL = 0x0003,
  BOX_YESNO = 0x0004,
  BOX_ICONQUESTION = 0x0020,
  BOX_ICONWARNING = 0x0030,
  BOX_DEFBUTTON2 = 0x0100,
  BOX_DEFBUTTON3 = 0x0200,
};

enum : int16_t {
  ANSWER_OK = 1,
  ANSWER_CANCEL = 2,
  ANSWER_YES = 6,
  ANSWER_NO = 7,
};

// Shows a modal box and gives the button chosen.
int16_t ShowMessageBox(const char* text, const char* caption, uint16_t style);

// A display backend puts the real box behind ShowMessageBox.
using MessageBoxBackend = int16_t (*)(const char* text, const char* caption, uint16_t style);
void SetMessageBoxBackend(MessageBoxBackend backend);

// --- Test support ---------------------------------------------------------------
struct ShownMessageBox {
  std::string text;
  std::string caption;
  uint16_t style;
};
const std::vector<ShownMessageBox>& ShownMessageBoxes();
void ClearShownMessageBoxes();
// The answer given to the next recorded boxes (0: the box's default button).
void SetMessageBoxAnswer(int16_t answer);
