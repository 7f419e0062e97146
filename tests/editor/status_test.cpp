// The status bar, messages, alerts and confirmations, and cursor shapes.
#include <string>
#include <vector>

#include "editor/not_built.h"
#include "objects/nodes.h"
#include "objects/objects.h"
#include "platform/app.h"
#include "platform/cursor.h"
#include "platform/gdi.h"
#include "platform/queue.h"
#include "platform/scoped_change.h"
#include "resources/commands.h"
#include "tests/shell/shell_fixture.h"

namespace {

// A text drawn at (x, y); x < 0 continues where the previous piece ended.
struct Piece {
  int16_t x;
  int16_t y;
  const char* text;
};

// What the status bar shows now.
PixelBuffer Bar() {
  return GrabWindowClient(statusRecord.window);
}

// The pieces drawn in black, in the system font, on white, into an image the size
// of the status bar's.
PixelBuffer Drawn(const std::vector<Piece>& pieces) {
  PixelBuffer bar = Bar();
  // The drawing gets the bar's own size because SameColumns treats images of different sizes as
  // different.
  DcHandle dc = CreateBitmapDc(static_cast<int16_t>(bar.width), static_cast<int16_t>(bar.height));
  SelectObject(dc, GetStockObject(STOCK_SYSTEM_FONT));
  SetTextColor(dc, COLOR_BLACK);
  SetBkMode(dc, BK_TRANSPARENT);
  int16_t x = 0;
  for (const Piece& p : pieces) {
    // A negative x keeps the running position, so {420, 1, "Page Scale: "} followed by {-1, 1,
    // "400%"} gives one unbroken run of text.
    if (p.x >= 0) x = p.x;
    int16_t n = static_cast<int16_t>(strlen(p.text));
    TextOut(dc, x, p.y, p.text, n);
    TextMetrics tm = {};
    GetTextMetrics(dc, &tm);
    // The extent counts the font's overhang, which the next piece may cover, so it is taken off
    // before moving on.
    x = static_cast<int16_t>(x + GetTextExtent(dc, p.text, n).x - tm.overhang);
  }
  int w = 0, h = 0, stride = 0;
  const uint32_t* pixels = DcPixels(dc, &w, &h, &stride);
  PixelBuffer out;
  out.width = w;
  out.height = h;
  // Rows lie stride pixels apart in the DC but are packed at width in the copy. The copy is
  // finished before DeleteDc, since the pixels come from the DC.
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < w; ++i)
      out.pixels.push_back(pixels[y * stride + i] | 0xFF000000u);
  DeleteDc(dc);
  return out;
}

// Whether two images agree in the columns [left, right).
bool SameColumns(const PixelBuffer& a, const PixelBuffer& b, int left, int right) {
  // Differing sizes count as a mismatch instead of being read out of range. A right bound beyond
  // the image is cut to its width, and the top byte of each pixel is ignored.
  if (a.width != b.width || a.height != b.height) return false;
  for (int y = 0; y < a.height; ++y)
    for (int x = left; x < right && x < a.width; ++x)
      if ((a.At(x, y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF)) return false;
  return true;
}

// Whether any pixel in the columns [left, right) is dark.
bool DarkIn(const PixelBuffer& b, int left, int right) {
  // Only the lowest colour byte is tested, which is enough for black on white: 0x00 is dark, while
  // 0x80 and 0xFF are not.
  for (int y = 0; y < b.height; ++y)
    for (int x = left; x < right && x < b.width; ++x)
      if ((b.At(x, y) & 0xFF) < 0x80) return true;
  return false;
}

// A block of a kind under the page's node stub.
BlockNum NewObject(BlockNum page, int32_t kind) {
  BlockNum b = NewBlock(page, POS_LAST);
  SetBlockField(b, SEL_KIND, kind);
  return b;
}

class StatusTest : public ShellTest {};

TEST_F(StatusTest, RedrawsOnlyWhenWhatItShowsChanges) {
  BlockNum page = NewPage();
  OpenPageWindow(0, page, "One");
  ASSERT_TRUE(Run());
  BlockNum a = NewObject(page, KIND_NODE);
  BlockNum b = NewObject(page, KIND_NODE);
  BlockNum c = NewObject(page, KIND_CONNECTOR);

  SetCurrentObject(a, -1);
  UpdateStatus(false);
  // Only differences from this count matter. The update before it has already brought the bar to
  // the node's state.
  int32_t draws = statusDrawCount;
  SetCurrentObject(b, -1);  // same kind: nothing to draw
  UpdateStatus(false);
  // Handling the queue before reading the count also catches a redraw that would come late.
  ASSERT_TRUE(Run());
  EXPECT_EQ(statusDrawCount, draws);
  SetCurrentObject(c, -1);
  UpdateStatus(false);
  EXPECT_EQ(statusDrawCount, draws + 1);
  textMode = true;
  UpdateStatus(false);
  EXPECT_EQ(statusDrawCount, draws + 2);
  // True forces a draw although nothing shown has changed since the last one.
  UpdateStatus(true);
  EXPECT_EQ(statusDrawCount, draws + 3);
}

TEST_F(StatusTest, KindTexts) {
  BlockNum page = NewPage();
  OpenPageWindow(0, page, "One");
  BlockNum subpage = NewPage(2);
  BlockNum node = NewObject(page, KIND_NODE);
  BlockNum port = NewObject(page, KIND_NODE);
  SetBlockField(port, SEL_PORT_OF, node);
  SetBlockField(port, SEL_SUBPAGE, subpage);  // a port node even when coarse
  BlockNum coarse = NewObject(page, KIND_NODE);
  SetBlockField(coarse, SEL_SUBPAGE, subpage);
  BlockNum attached = NewObject(page, KIND_NODE);
  SetBlockField(attached, SEL_SUBPAGE, subpage);
  // Differs from the coarse node only in this field, so the case shows that an attachment takes
  // precedence over the subpage.
  SetBlockField(attached, SEL_ATTACHMENT, 1);
  BlockNum notPage = NewObject(page, KIND_NODE);
  SetBlockField(notPage, SEL_SUBPAGE, node);  // refers to a node, not a page
  struct Case {
    BlockNum object;
    bool group;
    const char* kind;
  } cases[] = {
      {0, false, "None"},
      {node, false, "Node"},
      {port, false, "Port Node"},
      {coarse, false, "Coarse Node"},
      {attached, false, "Attached Node"},
      {notPage, false, "Node"},
      {NewObject(page, KIND_CONNECTOR), false, "Connector"},
      {NewObject(page, KIND_REGION), false, "Region"},
      {page, false, "Page"},
      {node, true, "Group"},
  };
  for (const Case& c : cases) {
    // Both globals go back to their old values at the end of each pass, so no case sees the object
    // or group mode of the one before.
    const ScopedChange object(currentObject, c.object);
    const ScopedChange group(groupMode, c.group);
    UpdateStatus(false);
    EXPECT_STREQ(statusShown.kindText, c.kind) << c.kind;
    EXPECT_EQ(statusShown.groupMode, c.group ? 1 : 0);
  }
}

TEST_F(StatusTest, PageScaleAsPercentage) {
  EXPECT_EQ(statusShown.pageScale, -1);  // no page yet
  BlockNum page = NewPage();
  // Scales are in 256ths: 1024 * 100 / 256 is 400 %, and the 64 set further down is 25 %.
  SetBlockField(page, SEL_SCALE_X, 1024);
  OpenPageWindow(0, page, "One");
  UpdateStatus(false);
  EXPECT_EQ(statusShown.pageScale, 1024);
  PixelBuffer at400 = Bar();
  EXPECT_TRUE(
      SameColumns(at400, Drawn({{420, 1, "Page Scale: "}, {-1, 1, "400%"}}), 400, at400.width));

  SetBlockField(page, SEL_SCALE_X, 64);
  UpdateStatus(false);
  PixelBuffer at25 = Bar();
  EXPECT_TRUE(
      SameColumns(at25, Drawn({{420, 1, "Page Scale: "}, {-1, 1, "25%"}}), 400, at25.width));
  // Guards the two comparisons above: they would prove little if the columns looked the same at
  // both scales.
  EXPECT_FALSE(SameColumns(at25, at400, 400, at25.width));
  // The rest of the bar: text display and the kind.
  EXPECT_TRUE(
      SameColumns(at25, Drawn({{210, 1, "Text: Off"}, {2, 1, "Type: "}, {-1, 1, "None"}}), 0, 400));
}

TEST_F(StatusTest, PromptStaysUntilRestored) {
  OpenPageWindow(0, NewPage(), "One");
  ASSERT_TRUE(Run());
  UpdateStatus(false);
  PixelBuffer normal = Bar();
  ShowStatusMessage(178);
  PixelBuffer prompt = Bar();
  EXPECT_TRUE(SameColumns(
      prompt, Drawn({{2, 1, "Select an Object; use spacebar to temporarily hide objects."}}), 0,
      prompt.width));
  // Counted after the prompt is drawn, so any draw caused by the mouse moves below shows up as a
  // difference.
  int32_t draws = statusDrawCount;
  for (auto [x, y] : {std::pair{300, 300}, {600, 200}, {100, 8}, {400, 500}}) {
    TestMouse(MOUSE_MOVE, x, y);
    ASSERT_TRUE(Run());
  }
  EXPECT_EQ(statusDrawCount, draws);
  EXPECT_EQ(Bar().pixels, prompt.pixels);
  RestoreStatus();
  EXPECT_EQ(statusDrawCount, draws + 1);
  EXPECT_EQ(Bar().pixels, normal.pixels);
}

TEST_F(StatusTest, FormatTakesThirtyTwoBitArguments) {
  // 100000 needs more than 16 bits; cut to 16 it would show as 34464.
  ShowStatusFormat(186, 100000);
  PixelBuffer bar = Bar();
  EXPECT_TRUE(
      SameColumns(bar, Drawn({{2, 1, "There are 100000 characters in text file."}}), 0, bar.width));
}

// A fixed width in place of a real font: in the 100 units given to BreakStatusText exactly ten
// characters fit, at indexes 0 to 9.
int16_t TenEach(char) {
  return 10;
}

TEST(StatusBreak, Rules) {
  struct Case {
    const char* text;
    int16_t firstEnd;
    int16_t secondStart;
  } cases[] = {
      {"aaaa bbbb cccc", 9, 9},     // at the last blank that fits; the blank starts line 2
      {"abcdefghijklmno", 11, 11},  // no blank: after the first character that does not fit
      {"aaaaaaaaaa bb", 11, 11},    // a blank that does not fit is no break point
      {"ab\rcd", 2, 3},             // a carriage return breaks there
      {"aaaaaaaaaa", 10, -1},       // exactly fits: one line
      {"abc", 3, -1},
      {"", 0, -1},
  };
  for (const Case& c : cases) {
    StatusBreak b = BreakStatusText(c.text, 100, TenEach);
    EXPECT_EQ(b.firstEnd, c.firstEnd) << c.text;
    EXPECT_EQ(b.secondStart, c.secondStart) << c.text;
  }
}

TEST_F(StatusTest, WidePromptStopsShortOfTheRightEdge) {
  std::string text;
  while (text.size() < 250)
    text += "XXXX ";
  ShowStatusText(text.c_str());
  PixelBuffer bar = Bar();
  int right = 1024 - 10;  // the port's right edge less 10
  // The pair pins the cut from both sides: text must reach columns 954 to 1013, and nothing dark
  // may stand from 1014 on.
  EXPECT_TRUE(DarkIn(bar, right - 60, right));
  EXPECT_FALSE(DarkIn(bar, right, bar.width));
}

class MessagesTest : public ShellTest {};

TEST_F(MessagesTest, AlertShowsArrowAndRestoresBusyCursor) {
  struct Seen {
    std::string text, caption, cursor;
    uint16_t style = 0;
    int16_t shape = -1;
  };
  // Static, so that the lambda below can fill it without capturing anything; it is therefore
  // cleared by hand before each use.
  static Seen seen;
  seen = {};
  SetMessageBoxBackend([](const char* text, const char* caption, uint16_t style) -> int16_t {
    // The cursor is read here, while the box is up, because ShowAlert puts the busy shape back
    // before it returns.
    seen = {text, caption, CursorName(GetCurrentCursor()), style, CurrentCursorShape()};
    return ANSWER_OK;
  });
  SetCursorShape(CURSOR_BUSY);
  int beeps = BeepCount();
  ShowAlert(149);
  EXPECT_EQ(seen.text, "There is insufficient memory to run Zozadi!");
  EXPECT_EQ(seen.caption, "Alert");
  EXPECT_EQ(seen.style, BOX_OK | BOX_ICONWARNING);
  EXPECT_EQ(seen.shape, CURSOR_ARROW);
  EXPECT_EQ(seen.cursor, "arrow");
  EXPECT_EQ(CurrentCursorShape(), CURSOR_BUSY);
  EXPECT_STREQ(CursorName(GetCurrentCursor()), "wait");
  EXPECT_EQ(BeepCount(), beeps + 1);

  // Print errors: nothing for 0 and 128, else the message and the number.
  for (int16_t error : {0, 128, -3}) {
    // Cleared each time, so an empty text afterwards means that no box was shown for this error.
    seen = {};
    ReportPrintError(149, error);
    EXPECT_EQ(seen.text, error == -3 ? "There is insufficient memory to run Zozadi! -3" : "")
        << error;
  }
  // Leaves the arrow behind in place of the busy shape set above.
  SetCursorShape(CURSOR_ARROW);
}

TEST_F(MessagesTest, ConfirmIsTrueForYes) {
  // The answer is set before the question, since AskConfirm returns only once the box has been
  // answered.
  AnswerNextMessageBox("Yes");
  EXPECT_TRUE(AskConfirm("Are you sure you want to delete this page?"));
  AnswerNextMessageBox("No");
  EXPECT_FALSE(AskConfirm("Are you sure you want to delete this page?"));
  ASSERT_EQ(HostMessageBoxes().size(), 2u);
  const HostMessageBox& box = HostMessageBoxes()[0];
  EXPECT_EQ(box.caption, "Confirm");
  EXPECT_EQ(box.text, "Are you sure you want to delete this page?");
  EXPECT_EQ(box.icon, BOX_ICONQUESTION);
  EXPECT_EQ(box.buttons, (std::vector<std::string>{"Yes", "No"}));
}

TEST_F(MessagesTest, UnknownNumberGivesEmptyText) {
  EXPECT_STREQ(MessageText(15), "Node");
  // EXPECT_STREQ tells a null pointer from "", so an unknown number must give a real, empty
  // string.
  EXPECT_STREQ(MessageText(30000), "");
}

uint32_t g_fakeNow = 0;
// Each reading moves the time on by 5 ms, so a wait that keeps reading the clock ends without real
// time passing.
uint32_t FakeClock() {
  return g_fakeNow += 5;
}

TEST_F(MessagesTest, WaitTicksCountsSixteenMilliseconds) {
  g_fakeNow = 1000;
  SetQueueClock(FakeClock);
  uint32_t reached = WaitTicks(3);
  uint32_t waited = g_fakeNow - 1000;
  // Three ticks of 16 ms are 48 ms. The result must be the last clock reading in whole ticks.
  EXPECT_GE(waited, 48u);
  EXPECT_EQ(reached, g_fakeNow / 16);
  uint32_t before = g_fakeNow;
  WaitTicks(0);
  // Ten milliseconds are two readings of the fake clock, so a wait of zero may look at the time
  // but not loop.
  EXPECT_LE(g_fakeNow - before, 10u);  // at once
  // The fake clock is taken out again so that it does not outlast this test.
  SetQueueClock(nullptr);
}

class CursorsTest : public ShellTest {};

TEST_F(CursorsTest, ShapeGivesPreviousNumber) {
  // Makes the previous number known, whatever shape was set before.
  SetCursorShape(CURSOR_ARROW);
  EXPECT_EQ(SetCursorShape(TOOL_BOX), CURSOR_ARROW);
  EXPECT_STREQ(CursorName(GetCurrentCursor()), "box_cur");
  EXPECT_EQ(SetCursorShape(3), TOOL_BOX);  // not listed: the arrow
  EXPECT_STREQ(CursorName(GetCurrentCursor()), "arrow");
  // The number asked for is kept even though the arrow is displayed in its place.
  EXPECT_EQ(CurrentCursorShape(), 3);
  SetCursorShape(CURSOR_ARROW);
}

}  // namespace

// An entry point not built yet says so in the status bar.
TEST_F(StatusTest, MissingCommandsSayNotAvailableYet) {
  OpenPageWindow(0, NewPage(), "One");
  ASSERT_TRUE(Run());
  // Starts from the normal bar, so the text found below can only come from NotBuilt.
  RestoreStatus();
  NotBuilt("Something");
  // The text must still be there once the queue has been handled.
  ASSERT_TRUE(Run());
  PixelBuffer bar = Bar();
  EXPECT_TRUE(SameColumns(bar, Drawn({{2, 1, "Not available yet."}}), 0, bar.width));
}
