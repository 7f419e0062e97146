/*
 * Tests message boxes without a screen: a box is recorded and answered by its default button
 * unless an answer or a backend is set. These settings outlast a test, so the second one puts both
 * back.
 */
#include "platform/msgbox.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageBox, RecordsBoxesAndAnswersWithTheDefaultButton) {
  ClearShownMessageBoxes();
  SetMessageBoxAnswer(0);
  struct Case {
    uint16_t style;
    int16_t answer;
  } cases[] = {
      {BOX_OK | BOX_ICONWARNING, ANSWER_OK},
      {BOX_YESNO | BOX_ICONQUESTION, ANSWER_YES},
      {BOX_YESNO | BOX_DEFBUTTON2, ANSWER_NO},
      {BOX_YESNOCANCEL, ANSWER_YES},
      {BOX_YESNOCANCEL | BOX_DEFBUTTON3, ANSWER_CANCEL},
  };
  // For example, Yes/No with DEFBUTTON2 answers No, as the second button is the default.
  for (const Case& c : cases)
    EXPECT_EQ(ShowMessageBox("text", "Caption", c.style), c.answer);
  ASSERT_EQ(ShownMessageBoxes().size(), std::size(cases));
  EXPECT_EQ(ShownMessageBoxes()[0].text, "text");
  EXPECT_EQ(ShownMessageBoxes()[0].caption, "Caption");
  EXPECT_EQ(ShownMessageBoxes()[1].style, BOX_YESNO | BOX_ICONQUESTION);
}

TEST(MessageBox, TestAnswerAndBackendTakeOver) {
  ClearShownMessageBoxes();
  SetMessageBoxAnswer(ANSWER_NO);
  EXPECT_EQ(ShowMessageBox("q", "Confirm", BOX_YESNO), ANSWER_NO);
  SetMessageBoxAnswer(0);
  SetMessageBoxBackend([](const char*, const char*, uint16_t) -> int16_t { return ANSWER_CANCEL; });
  EXPECT_EQ(ShowMessageBox("q", "Confirm", BOX_YESNOCANCEL), ANSWER_CANCEL);
  SetMessageBoxBackend(nullptr);
  // Two boxes were shown, but only the first was answered without the backend.
  EXPECT_EQ(ShownMessageBoxes().size(), 1u) << "a backend's box is not recorded";
}

}  // namespace
