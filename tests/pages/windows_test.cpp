// Page windows: New Page's windows, their titles and cascade, placement rules,
// the ten slots and reclaiming, and showing a page again.
#include "tests/pages/pages_fixture.h"

namespace {

class PageWindowsTest : public PagesTest {};

int16_t TopLimit() {
  return statusRecord.window ? STATUS_HEIGHT : 0;
}

TEST_F(PageWindowsTest, NewPageTitlesAndCascades) {
  SetPrinterPageSize(CoordFromInt(576), CoordFromInt(756));
  BlockNum first = NewPageCommand();
  ASSERT_TRUE(Run());
  ASSERT_NE(first, 0);
  EXPECT_EQ(currentPage, first);
  WindowRecord* one = PageWindowOf(first);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(GetBlockField(first, SEL_PAGE_WINDOW), 1);
  EXPECT_EQ(Title(one->window), FramedTitle("unnamed  P. 1"));
  // The border's top-left corner is the scroll origin; 576 x 756 points.
  EXPECT_EQ(one->port.portArea.left, -288);
  EXPECT_EQ(one->port.portArea.top, -378);
  const Rect c = frameClient;
  EXPECT_EQ(one->frameRect.left, 4);
  EXPECT_EQ(one->frameRect.right, c.right - 4);
  EXPECT_EQ(one->frameRect.bottom, c.bottom - 4);

  ASSERT_TRUE(ChooseMenuItem(kPageMenu, "New Page"));
  ASSERT_TRUE(Run());
  BlockNum second = currentPage;
  ASSERT_NE(second, first);
  WindowRecord* two = PageWindowOf(second);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(Number(second), 2);
  EXPECT_EQ(two->frameRect.top, one->frameRect.top + 4);
  EXPECT_EQ(Title(two->window), FramedTitle("unnamed  P. 2"));
  EXPECT_EQ(Title(one->window), "unnamed  P. 1");
  EXPECT_EQ(PageListOrder(), (std::vector<BlockNum>{first, second}));
}

TEST_F(PageWindowsTest, NewWindowsCascadeBelowTheFrontOneUntilPastTheMiddle) {
  const int16_t middle = static_cast<int16_t>((frameClient.top + frameClient.bottom) / 2);
  BlockNum page = NewPage();
  struct Case {
    int16_t frontTop;
    bool palette;
    int16_t expectedTop;
  } cases[] = {
      {100, false, 104},
      {static_cast<int16_t>(middle - 4), false, middle},
      {static_cast<int16_t>(middle - 3), false, TopLimit()},
      {100, true, TopLimit()},  // palette windows are not followed
  };
  for (const Case& k : cases) {
    SetBlockFlag(page, FLAG_PALETTE_PAGE, k.palette);
    ASSERT_NE(OpenPageWindow(0, page, "Front", 40, k.frontTop), nullptr);
    Rect r = {};
    PlacePageWindow(&r, false);
    EXPECT_EQ(r.top, k.expectedTop) << k.frontTop;
    EXPECT_EQ(r.left, 4);
    EXPECT_EQ(r.bottom, frameClient.bottom - 4);
    EXPECT_EQ(r.right, frameClient.right - 4);
    ReleasePageWindowSlot(0);
  }
}

TEST_F(PageWindowsTest, SavedFramesComeBackIntoReach) {
  const int16_t t = TopLimit();
  struct Case {
    Rect saved;  // top, left, bottom, right
    Rect expected;
  } cases[] = {
      {{100, 200, 400, 600}, {100, 200, 400, 600}},
      {{100, -700, 400, -100}, {100, 4, 400, 604}},  // all left of the client
      {{100, 1000, 400, 1400}, {100, 4, 400, 404}},  // past the right edge
      {{-50, 200, 250, 600}, {t, 200, static_cast<int16_t>(300 + t), 600}},   // above the top
      {{900, 200, 1000, 600}, {t, 200, static_cast<int16_t>(100 + t), 600}},  // below the bottom
  };
  for (const Case& k : cases) {
    Rect r = k.saved;
    PlacePageWindow(&r, true);
    EXPECT_EQ(r.top, k.expected.top) << k.saved.left << "," << k.saved.top;
    EXPECT_EQ(r.left, k.expected.left) << k.saved.left << "," << k.saved.top;
    EXPECT_EQ(r.bottom, k.expected.bottom) << k.saved.left << "," << k.saved.top;
    EXPECT_EQ(r.right, k.expected.right) << k.saved.left << "," << k.saved.top;
  }
}

TEST_F(PageWindowsTest, NewWindowsAvoidPaletteWindowsOnlyWhenAsked) {
  BlockNum palette = NewPage();
  SetBlockFlag(palette, FLAG_PALETTE_PAGE, 1);
  const int16_t t = TopLimit();
  struct Case {
    int16_t left, top, right, bottom;  // the palette window
    Rect expected;                     // top, left, bottom, right
  } cases[] = {
      // On the left edge: the new window starts right of it.
      {0, 100, 200, 400, {t, 204, 764, 1020}},
      // Along the top, the full width: left and right cancel, the top is claimed.
      {0, 0, 1024, 100, {104, 4, 764, 1020}},
      // In the top-left corner, wider than high: only the top counts.
      {0, 0, 300, 100, {104, 4, 764, 1020}},
      // Higher than wide: only the left counts.
      {0, 0, 100, 300, {t, 104, 764, 1020}},
      // So wide that cutting would leave less than half: nothing is cut.
      {0, 100, 600, 400, {t, 4, 764, 1020}},
  };
  for (const Case& k : cases) {
    ASSERT_NE(
        OpenPageWindow(0, palette, "Palette", k.left, k.top, k.right - k.left, k.bottom - k.top),
        nullptr);
    Rect r = {};
    PlacePageWindow(&r, true);
    EXPECT_EQ(r.top, k.expected.top) << k.left << "," << k.top << "," << k.right;
    EXPECT_EQ(r.left, k.expected.left) << k.left << "," << k.top << "," << k.right;
    EXPECT_EQ(r.bottom, k.expected.bottom) << k.left << "," << k.top << "," << k.right;
    EXPECT_EQ(r.right, k.expected.right) << k.left << "," << k.top << "," << k.right;
    Rect plain = {};
    PlacePageWindow(&plain, false);
    EXPECT_EQ(plain.left, 4);
    EXPECT_EQ(plain.top, t);
    ReleasePageWindowSlot(0);
  }
}

TEST_F(PageWindowsTest, TheEleventhWindowReclaimsTheRearmostOrdinaryOne) {
  std::vector<BlockNum> pages = MakePages(10);
  EXPECT_EQ(FindFreeWindowSlot(), -1);
  // The rearmost window shows a palette: the one in front of it is reclaimed.
  SetBlockFlag(pages[0], FLAG_PALETTE_PAGE, 1);
  WindowRecord* victim = PageWindowOf(pages[1]);
  ASSERT_NE(victim, nullptr);
  const Rect frame = victim->frameRect;
  const Rect area = victim->port.portArea;

  ASSERT_TRUE(ChooseMenuItem(kPageMenu, "New Page"));
  ASSERT_TRUE(Run());
  BlockNum eleventh = currentPage;
  EXPECT_EQ(Number(eleventh), 11);
  EXPECT_EQ(GetBlockField(eleventh, SEL_PAGE_WINDOW), 2);  // slot 1, the reclaimed one
  EXPECT_EQ(GetBlockField(pages[1], SEL_PAGE_WINDOW), 0);
  EXPECT_EQ(PageWindowOf(pages[1]), nullptr);
  EXPECT_EQ(GetBlockField(pages[1], SEL_PAGE_FRAME_TOPLEFT), PackPoint(frame.top, frame.left));
  EXPECT_EQ(GetBlockField(pages[1], SEL_PAGE_FRAME_BOTRIGHT), PackPoint(frame.bottom, frame.right));
  EXPECT_EQ(GetBlockField(pages[1], SEL_PAGE_SCROLL), PackPoint(area.top, area.left));
  EXPECT_NE(PageWindowOf(pages[0]), nullptr);

  // Shown again: its window comes back where it was, scrolled as it was, and the
  // saved state is used up. The next rearmost ordinary window makes room.
  SetCurrentPage(pages[1], 0);
  ASSERT_TRUE(Run());
  EXPECT_EQ(currentPage, pages[1]);
  WindowRecord* back = PageWindowOf(pages[1]);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->frameRect.top, frame.top);
  EXPECT_EQ(back->frameRect.left, frame.left);
  EXPECT_EQ(back->frameRect.bottom, frame.bottom);
  EXPECT_EQ(back->frameRect.right, frame.right);
  EXPECT_EQ(back->port.portArea.left, area.left);
  EXPECT_EQ(back->port.portArea.top, area.top);
  EXPECT_EQ(GetBlockField(pages[1], SEL_PAGE_FRAME_TOPLEFT), 0);
  EXPECT_EQ(GetBlockField(pages[1], SEL_PAGE_FRAME_BOTRIGHT), 0);
  EXPECT_EQ(GetBlockField(pages[1], SEL_PAGE_SCROLL), 0);
  EXPECT_EQ(PageWindowOf(pages[2]), nullptr);
  EXPECT_EQ(Title(back->window), FramedTitle("unnamed  P. 2"));

  // With every window showing a palette no slot is to be had.
  for (const WindowRecord& r : PageWindowTable)
    SetBlockFlag(r.page, FLAG_PALETTE_PAGE, 1);
  size_t count = PageListOrder().size();
  ClearHostMessageBoxes();
  ASSERT_TRUE(ChooseMenuItem(kPageMenu, "New Page"));
  ASSERT_TRUE(Run());
  EXPECT_EQ(
      BoxTexts(),
      (std::vector<std::string>{"Cannot create page. Maximum number of objects already created."}));
  EXPECT_EQ(PageListOrder().size(), count);
  for (const WindowRecord& r : PageWindowTable)
    EXPECT_NE(r.window, 0);
  // Nor for showing a page: it stays without a window and the current page stays.
  BlockNum current = currentPage;
  EXPECT_EQ(SetCurrentPage(pages[2], 0), current);
  EXPECT_EQ(PageWindowOf(pages[2]), nullptr);
}

TEST_F(PageWindowsTest, AWindowNumberThatNamesNoWindowMeansNone) {
  BlockNum shown = NewPage(1);
  OpenPageWindow(0, shown, "Shown");
  BlockNum stray = NewPage(2);
  BlockNum borrowed = NewPage(3);
  SetBlockField(stray, SEL_PAGE_WINDOW, 6);     // an empty slot
  SetBlockField(borrowed, SEL_PAGE_WINDOW, 1);  // another page's window
  EXPECT_EQ(PageWindowOf(stray), nullptr);
  EXPECT_EQ(PageWindowOf(borrowed), nullptr);
  WindowRecord* record = ShowPage(stray);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record, &PageWindowTable[1]);
  EXPECT_EQ(GetBlockField(stray, SEL_PAGE_WINDOW), 2);
  record = ShowPage(borrowed);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record, &PageWindowTable[2]);
  EXPECT_EQ(PageWindowTable[0].page, shown);
  EXPECT_EQ(GetBlockField(shown, SEL_PAGE_WINDOW), 1);
}

}  // namespace
