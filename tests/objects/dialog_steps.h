// Answering the attribute dialogs through their controls, as a user does: the steps
// a test gives the next dialog, and reading what a control shows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/testing.h"

inline DialogStep Click(uint16_t control) {
  return [control](DialogHandle) { EXPECT_TRUE(TestClickDialogItem(control)); };
}

// Replaces a field's text; "" leaves it blank (the selection typed over is erased).
inline DialogStep Type(uint16_t control, const char* text) {
  return [control, text](DialogHandle) {
    EXPECT_TRUE(TestTypeDialogText(control, text));
    if (!*text) TestDialogKey(0x01000003);  // Backspace
  };
}

inline TestDialogItem Shown(uint16_t control) {
  TestDialogItem item;
  EXPECT_TRUE(ReadTestDialogItem(control, &item));
  return item;
}

// The checked control among first..last, 0 for none; two checked fail the test.
inline uint16_t CheckedAmong(uint16_t first, uint16_t last) {
  uint16_t checked = 0;
  for (uint16_t id = first; id <= last; ++id) {
    if (Shown(id).check) {
      EXPECT_EQ(checked, 0) << "two checked: " << checked << " and " << id;
      checked = id;
    }
  }
  return checked;
}
