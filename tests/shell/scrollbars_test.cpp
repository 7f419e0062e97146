// The page windows' scroll bars: ranges from the printer page and the page's scale
// (capped for large pages), positions that put the page origin in the middle,
// presses on the arrows, page areas and thumb, turning the bars off and on, and
// only the front page window showing them.
#include "render/scrollbars.h"
#include "editor/events.h"
#include "editor/preferences.h"
#include "print/print.h"
#include "render/render.h"
#include "store/handles.h"
#include "tests/shell/shell_fixture.h"

namespace {

// The printable page the ranges and the scroll limit are taken from.
void SetPrintablePage(int16_t width, int16_t height) {
  SetPrintSettingsWord(PRINT_DEVICE_WORD, PRINT_DEVICE_WORD_OWN);
  SetPrintSettingsWord(PRINT_PRINTABLE_RECT, 0);
  SetPrintSettingsWord(PRINT_PRINTABLE_RECT + 2, 0);
  SetPrintSettingsWord(PRINT_PRINTABLE_RECT + 4, height);
  SetPrintSettingsWord(PRINT_PRINTABLE_RECT + 6, width);
  SetPrinterPageSize(CoordFromInt(width), CoordFromInt(height));
}

class ScrollBarTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SetPrintablePage(576, 756);
    record_ = OpenNewPage();
    ASSERT_NE(record_, nullptr);
  }

  WindowRecord* OpenNewPage() {
    BlockNum page = NewPageCommand();
    if (!page || !Run()) return nullptr;
    return &PageWindowTable[GetBlockField(page, SEL_PAGE_WINDOW) - 1];
  }

  static int16_t Maximum(const WindowRecord* r, int16_t bar) {
    int16_t min = -1, max = -1;
    EXPECT_TRUE(GetScrollRange(r->window, bar, &min, &max));
    EXPECT_EQ(min, 0);
    return max;
  }
  static int16_t Position(const WindowRecord* r, int16_t bar) {
    return GetScrollPos(r->window, bar);
  }
  static bool Shown(const WindowRecord* r) {
    return IsScrollBarShown(r->window, BAR_HORZ) && IsScrollBarShown(r->window, BAR_VERT);
  }
  static bool Hidden(const WindowRecord* r) {
    return !IsScrollBarShown(r->window, BAR_HORZ) && !IsScrollBarShown(r->window, BAR_VERT);
  }
  static int CentreH(const WindowRecord* r) {
    return (r->port.portArea.left + r->port.portArea.right) / 2;
  }
  static int CentreV(const WindowRecord* r) {
    return (r->port.portArea.top + r->port.portArea.bottom) / 2;
  }
  static int Centre(const WindowRecord* r, int16_t bar) {
    return bar == BAR_HORZ ? CentreH(r) : CentreV(r);
  }

  // Moves the view so that its centre is the page origin.
  static void CentreOnOrigin(WindowRecord* r) {
    const Rect& a = r->port.portArea;
    SelectPort(&r->port);
    SetPortOrigin(static_cast<int16_t>(-((a.right - a.left) / 2)),
                  static_cast<int16_t>(-((a.bottom - a.top) / 2)));
    PlacePortBounds(r);
  }

  // The middle of a part of a bar (client coordinates) in the frame's coordinates.
  static WinPoint PartInFrame(const WindowRecord* r, const WinRect& part) {
    return ClientToParent(r->window, {static_cast<int16_t>((part.left + part.right) / 2),
                                      static_cast<int16_t>((part.top + part.bottom) / 2)});
  }

  static ScrollBarLayout Layout(const WindowRecord* r, int16_t bar) {
    ScrollBarLayout layout = {};
    EXPECT_TRUE(GetScrollBarLayout(r->window, bar, &layout));
    return layout;
  }

  WindowRecord* record_ = nullptr;
};

TEST_F(ScrollBarTest, RangesFollowTheScaleAndPositionsPutTheOriginInTheMiddle) {
  struct Case {
    int32_t scale;
    int16_t maxH;  // 8 x the scaled printable width
    int16_t maxV;
  };
  for (Case c : {Case{256, 4608, 6048}, Case{512, 9216, 12096}, Case{128, 2304, 3024}}) {
    SCOPED_TRACE(c.scale);
    SetBlockField(record_->page, SEL_SCALE_X, c.scale);
    SetScrollRanges();
    EXPECT_EQ(Maximum(record_, BAR_HORZ), c.maxH);
    EXPECT_EQ(Maximum(record_, BAR_VERT), c.maxV);
    CentreOnOrigin(record_);
    UpdateScrollPositions(record_);
    EXPECT_EQ(Position(record_, BAR_HORZ), c.maxH / 2);
    EXPECT_EQ(Position(record_, BAR_VERT), c.maxV / 2);
  }
}

TEST_F(ScrollBarTest, LargePageAtLargeScaleCapsTheRangeAndKeepsPositionsInside) {
  // A3 at 400 %: 1190 x 4 x 8 = 38080 does not fit; the width's 26944 does.
  SetPrintablePage(842, 1190);
  SetBlockField(record_->page, SEL_SCALE_X, 1024);
  SetScrollRanges();
  EXPECT_EQ(Maximum(record_, BAR_HORZ), 26944);
  EXPECT_EQ(Maximum(record_, BAR_VERT), 32767);

  // Down and right as far as the limit lets the view go: 4 x 4760 and 4 x 3368.
  ScrollPageWindow(record_, -32767, -32767);
  EXPECT_EQ(CentreV(record_), 19040);
  EXPECT_EQ(CentreH(record_), 13472);
  EXPECT_EQ(Position(record_, BAR_VERT), 32767);
  EXPECT_EQ(Position(record_, BAR_HORZ), 26944);
  // Up and left past the other end.
  ScrollPageWindow(record_, 32767, 32767);
  ScrollPageWindow(record_, 32767, 32767);
  EXPECT_EQ(CentreV(record_), -19040);
  EXPECT_EQ(Position(record_, BAR_VERT), 0);
  EXPECT_EQ(Position(record_, BAR_HORZ), 0);

  // Below the cap nothing changes: the same page at 100 %.
  SetBlockField(record_->page, SEL_SCALE_X, 256);
  SetScrollRanges();
  EXPECT_EQ(Maximum(record_, BAR_VERT), 9520);
  EXPECT_EQ(Maximum(record_, BAR_HORZ), 6736);
}

TEST_F(ScrollBarTest, ArrowsAndPageAreasScrollTheView) {
  ASSERT_TRUE(Shown(record_));
  const Rect& area = record_->port.portArea;
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  enum Part { UP_ARROW, DOWN_ARROW, PAGE_UP, PAGE_DOWN };
  struct Case {
    int16_t bar;
    Part part;
    int16_t rate;
    int change;  // of the view's centre along the bar
  };
  const Case cases[] = {
      {BAR_VERT, UP_ARROW, 24, -12},
      {BAR_VERT, DOWN_ARROW, 24, 12},
      {BAR_HORZ, DOWN_ARROW, 1, 1},  // half of 1 is still 1
      {BAR_HORZ, UP_ARROW, 3, -1},
      {BAR_VERT, PAGE_DOWN, 24, height - (height >> 2)},
      {BAR_HORZ, PAGE_UP, 24, -(width - (width >> 2))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "bar " << c.bar << " part " << c.part);
    SetPreference(Preference::ScrollRate, c.rate);
    const int centreBefore = Centre(record_, c.bar);
    const int positionBefore = Position(record_, c.bar);
    const ScrollBarLayout l = Layout(record_, c.bar);
    WinRect part = c.part == UP_ARROW ? l.upArrow : l.downArrow;
    const bool horizontal = c.bar == BAR_HORZ;
    if (c.part == PAGE_UP) {
      part = horizontal ? WinRect{l.upArrow.right, l.bar.top, l.thumb.left, l.bar.bottom}
                        : WinRect{l.bar.left, l.upArrow.bottom, l.bar.right, l.thumb.top};
    } else if (c.part == PAGE_DOWN) {
      part = horizontal ? WinRect{l.thumb.right, l.bar.top, l.downArrow.left, l.bar.bottom}
                        : WinRect{l.bar.left, l.thumb.bottom, l.bar.right, l.downArrow.top};
    }
    WinPoint p = PartInFrame(record_, part);
    TestClick(p.x, p.y);
    ASSERT_TRUE(Run());
    EXPECT_EQ(Centre(record_, c.bar) - centreBefore, c.change);
    EXPECT_EQ(Position(record_, c.bar) - positionBefore, c.change);
  }
}

TEST_F(ScrollBarTest, ThumbJumpsWhereItIsReleasedAndTrackingMovesNothing) {
  static Rect duringDrag;
  static WinPoint release;
  static const WindowRecord* tracked;
  tracked = record_;
  const ScrollBarLayout l = Layout(record_, BAR_VERT);
  WinPoint grip = PartInFrame(record_, l.thumb);
  // Released below the window: the thumb as far down as it goes.
  release = PartInFrame(record_, l.downArrow);
  release.y += 40;
  ASSERT_NE(ChildWindowFromPoint(frameWindow, release), record_->window);
  const Rect before = record_->port.portArea;
  TestMouse(MOUSE_PRESS, grip.x, grip.y);
  TestMouse(MOUSE_MOVE, grip.x, grip.y + 40);
  WhenQueueWaits([] {
    duringDrag = tracked->port.portArea;
    TestMouse(MOUSE_RELEASE, release.x, release.y);
  });
  ASSERT_TRUE(Run());
  EXPECT_TRUE(RectEqual(duringDrag, before));
  // The thumb at the bottom end: the view's centre is half the range below the
  // origin, and the bar shows the end.
  EXPECT_EQ(CentreV(record_), 3024);
  EXPECT_EQ(CentreH(record_), (before.left + before.right) / 2);
  EXPECT_EQ(Position(record_, BAR_VERT), 6048);
}

TEST_F(ScrollBarTest, EveryScrollMessageOfTheWindowIsAPressOnABar) {
  struct Case {
    uint16_t message;
    uint16_t code;
    int16_t bar;
  };
  for (Case c :
       {Case{MSG_VSCROLL, SCROLL_THUMB_TRACK, BAR_VERT}, Case{MSG_HSCROLL, SCROLL_END, BAR_HORZ},
        Case{MSG_HSCROLL, SCROLL_LINE_UP, BAR_HORZ}, Case{MSG_LBUTTON_DOWN, 0, -1}}) {
    SCOPED_TRACE(c.message);
    MakeEvent(record_->window, c.message, c.code, 0);  // as the window procedure does
    EXPECT_EQ(ScrollBarAt(record_, {-5, -5}), c.bar);
    const Rect before = record_->port.portArea;
    if (c.bar >= 0 && (c.code == SCROLL_THUMB_TRACK || c.code == SCROLL_END)) {
      TrackScrollBar(record_, c.bar, {-5, -5});
      EXPECT_TRUE(RectEqual(record_->port.portArea, before));
    }
  }
  // Another window's message is not this window's.
  MakeEvent(0, MSG_VSCROLL, SCROLL_LINE_DOWN, 0);
  EXPECT_EQ(ScrollBarAt(record_, {0, 0}), -1);
}

TEST_F(ScrollBarTest, OnlyTheFrontPageWindowShowsBars) {
  WindowRecord* second = OpenNewPage();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(Shown(second));
  EXPECT_TRUE(Hidden(record_));

  // A click into the first window, where the second one no longer covers it,
  // brings it to the front.
  MoveWindow(second->window, 500, 300, 500, 400);
  ASSERT_TRUE(Run());
  WinPoint p = ClientToParent(record_->window, {20, 20});
  TestClick(p.x, p.y);
  ASSERT_TRUE(Run());
  ASSERT_EQ(TopWindow(), record_);
  EXPECT_TRUE(Shown(record_));
  EXPECT_TRUE(Hidden(second));

  ShowPage(second->page);
  ASSERT_TRUE(Run());
  EXPECT_TRUE(Shown(second));
  EXPECT_TRUE(Hidden(record_));
  HideInactiveScrollBars(second);
  EXPECT_TRUE(Shown(second));
}

TEST_F(ScrollBarTest, TurningBarsOffAndOnRestoresThemWithTheirPositions) {
  WindowRecord* second = OpenNewPage();
  ASSERT_NE(second, nullptr);
  SetPreference(Preference::WindowScrollBars, 0);
  RemoveScrollBars(record_);
  RemoveScrollBars(second);
  EXPECT_TRUE(Hidden(record_));
  EXPECT_TRUE(Hidden(second));
  // Keys still scroll while the bars are off.
  ScrollPageWindow(second, -100, -50);
  ASSERT_TRUE(Run());

  SetPreference(Preference::WindowScrollBars, 1);
  AddScrollBars(record_);
  AddScrollBars(second);
  ASSERT_TRUE(Run());
  EXPECT_TRUE(Hidden(record_));
  ASSERT_TRUE(Shown(second));
  EXPECT_EQ(Position(second, BAR_HORZ), CentreH(second) + 2304);
  EXPECT_EQ(Position(second, BAR_VERT), CentreV(second) + 3024);
  EXPECT_EQ(Maximum(second, BAR_HORZ), 4608);
}

TEST_F(ScrollBarTest, ClosingTheWindowFreesItsBarRecords) {
  Handle h = record_->hScrollBar;
  Handle v = record_->vScrollBar;
  ASSERT_TRUE(IsLiveHandle(h));
  ASSERT_TRUE(IsLiveHandle(v));
  ReleasePageWindowSlot(PageWindowSlot(record_));
  EXPECT_FALSE(IsLiveHandle(h));
  EXPECT_FALSE(IsLiveHandle(v));
}

}  // namespace
