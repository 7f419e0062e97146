// Text records in a page window of the running editor: the window's caret, one
// active record at a time, selecting by dragging through the mouse polling, and
// drawing that waits while keys are queued.
#include <gtest/gtest.h>

#include <string>

#include "editor/events.h"
#include "editor/windows.h"
#include "platform/caret.h"
#include "platform/messages.h"
#include "tests/shell/scripted_user.h"
#include "tests/shell/shell_fixture.h"
#include "text/text.h"
#include "text/text_internal.h"

namespace {

class WindowText : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    page_ = ShowNewPage(&record_);
    ASSERT_NE(page_, 0);
    SelectPort(&record_->port);
    user_.Attach(record_);
  }

  void TearDown() override {
    user_.Detach();
    for (Handle h : records_)
      DisposeTextRecord(h);
    ShellTest::TearDown();
  }

  Handle Make(const std::string& text, Rect box) {
    SelectPort(&record_->port);
    Handle h = NewTextRecord(box, box);
    records_.push_back(h);
    TextRecord* r = text_internal::Record(h);
    r->size = 12;
    r->ascent = 11;
    SetTextSelection(0, 0, h);
    TextInsert(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int16_t>(text.size()), h);
    RecalcLines(h);
    SetTextSelection(0, 0, h);
    return h;
  }

  // The caret's place as the window shows it (client pixels) for a page point.
  WinRect CaretRectAt(Point p, int16_t height) const {
    const DevPoint top = LogicalToDevice(record_->port.dc, {p.h, p.v});
    return {top.x, top.y, static_cast<int16_t>(top.x + 1), static_cast<int16_t>(top.y + height)};
  }

  int InkIn(Rect r) const {
    const DcHandle dc = record_->port.dc;
    const DevPoint a = LogicalToDevice(dc, {r.left, r.top});
    const DevPoint b = LogicalToDevice(dc, {r.right, r.bottom});
    int w = 0, hgt = 0, stride = 0;
    const uint32_t* bits = DcPixels(dc, &w, &hgt, &stride);
    int n = 0;
    for (int y = std::max<int>(a.y, 0); y < std::min<int>(b.y, hgt); ++y)
      for (int x = std::max<int>(a.x, 0); x < std::min<int>(b.x, w); ++x)
        n += (bits[y * stride + x] & 0xFFFFFF) != 0xFFFFFF;
    return n;
  }

  BlockNum page_ = 0;
  WindowRecord* record_ = nullptr;
  ScriptedUser user_;
  std::vector<Handle> records_;
};

constexpr Rect kBox = {20, 20, 90, 220};

TEST_F(WindowText, TheActiveRecordShowsTheWindowsCaretWhereTheSelectionIs) {
  Handle h = Make("ab\r", kBox);
  EXPECT_FALSE(GetCaretInfo(record_->window).exists);
  ActivateTextRecord(h);
  CaretInfo caret = GetCaretInfo(record_->window);
  ASSERT_TRUE(caret.exists);
  EXPECT_TRUE(caret.shown);
  const WinRect at0 = CaretRectAt(TextCaretPoint(0, h), 14);
  EXPECT_EQ(caret.rect.left, at0.left);
  EXPECT_EQ(caret.rect.top, at0.top);
  EXPECT_EQ(caret.rect.bottom - caret.rect.top, 14);

  // After the final return the caret stands at the start of the empty last line.
  SetTextSelection(3, 3, h);
  caret = GetCaretInfo(record_->window);
  EXPECT_EQ(caret.rect.left, CaretRectAt({0, kBox.left}, 14).left);
  EXPECT_EQ(caret.rect.top, CaretRectAt({static_cast<int16_t>(kBox.top + 14), 0}, 14).top);

  // A range hides the caret; typing shows it again after the typed byte.
  SetTextSelection(0, 2, h);
  EXPECT_FALSE(GetCaretInfo(record_->window).shown);
  TextKey('x', h);
  caret = GetCaretInfo(record_->window);
  EXPECT_TRUE(caret.shown);
  EXPECT_EQ(caret.rect.left, CaretRectAt(TextCaretPoint(1, h), 14).left);

  // A caret below the view is not shown.
  text_internal::Record(h)->view.bottom = static_cast<int16_t>(kBox.top + 14);
  SetTextSelection(3, 3, h);
  EXPECT_FALSE(GetCaretInfo(record_->window).shown);
  text_internal::Record(h)->view = kBox;

  // One active record at a time: activating another one takes the caret over.
  Handle other = Make("other", {120, 20, 160, 220});
  ActivateTextRecord(other);
  EXPECT_EQ(ActiveTextRecord(), other);
  EXPECT_EQ(text_internal::Record(h)->active, 0);
  EXPECT_EQ(text_internal::Record(other)->active, 1);
  caret = GetCaretInfo(record_->window);
  EXPECT_TRUE(caret.shown);
  EXPECT_EQ(caret.rect.top, CaretRectAt({120, 20}, 14).top);
  DeactivateTextRecord(other);
  EXPECT_FALSE(GetCaretInfo(record_->window).exists);
  EXPECT_EQ(ActiveTextRecord(), 0u);
}

TEST_F(WindowText, DraggingSelectsFromTheAnchorToThePointer) {
  Handle h = Make("one two three\rfour five six", kBox);
  ActivateTextRecord(h);
  const Point from = TextCaretPoint(4, h);
  const Point to = TextCaretPoint(19, h);
  // The press has been taken when the text gets the click; the pointer moves and
  // the button comes up while the selection follows it.
  const auto send = [this](MouseAction action, Point p) {
    const WinPoint at = user_.At(p.h, p.v + 4);
    TestMouse(action, at.x, at.y);
  };
  send(MOUSE_PRESS, from);
  // The editor's poll takes the press, as a tool does, and notes the button held.
  InputEvent press;
  ASSERT_EQ(PollEvent(MASK_MOUSE_DOWN, &press), 1);
  ASSERT_EQ(press.type, EV_MOUSE_DOWN);
  send(MOUSE_MOVE, {to.v, static_cast<int16_t>(to.h + 30)});
  send(MOUSE_MOVE, to);
  send(MOUSE_RELEASE, to);
  TextClick({static_cast<int16_t>(from.v + 4), from.h}, false, h);
  EXPECT_EQ(text_internal::Record(h)->selStart, 4);
  EXPECT_EQ(text_internal::Record(h)->selEnd, 19);
  EXPECT_FALSE(GetCaretInfo(record_->window).shown);  // a range: no caret
}

TEST_F(WindowText, DrawingWaitsWhileKeysAreQueued) {
  Handle h = Make("", kBox);
  ActivateTextRecord(h);
  ASSERT_EQ(InkIn(kBox), 0);
  // A key waiting: the typed byte is not drawn yet.
  ASSERT_TRUE(PostMessage(record_->window, MSG_CHAR, 'b', 0));
  TextKey('a', h);
  EXPECT_EQ(InkIn(kBox), 0);
  QueuedMessage m;
  ASSERT_TRUE(PeekMessage(&m, 0, MSG_CHAR, MSG_CHAR, PEEK_REMOVE | PEEK_NO_PUMP));
  TextKey('b', h);
  const Rect line = {kBox.top, kBox.left, static_cast<int16_t>(kBox.top + 14), kBox.right};
  EXPECT_GT(InkIn(line), 10);
  // Both bytes are drawn: ink reaches beyond the first one's width.
  const int16_t afterA = static_cast<int16_t>(TextCaretPoint(1, h).h + 1);
  EXPECT_GT(InkIn({line.top, afterA, line.bottom, line.right}), 0);
  EXPECT_GT(InkIn({line.top, line.left, line.bottom, afterA}), 0);
}

}  // namespace
