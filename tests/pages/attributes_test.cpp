// The Page Attributes dialog: renumbering, its messages, Reset, and what OK stores
// for the page and for future pages.
#include "tests/pages/pages_fixture.h"

namespace {

// Controls 4 to 7 hold the name, number, width and height; 1 is OK, 2 Cancel and 3 Reset.
class PageAttributesTest : public PagesTest {
 protected:
  // Opens the dialog from the Page menu for the current page and runs the steps.
  void Attributes(std::vector<DialogStep> steps) {
    // The steps have to be queued before the menu command opens the dialog.
    AnswerNextDialog(std::move(steps));
    ASSERT_TRUE(ChooseMenuItem(kPageMenu, "Attributes..."));
    ASSERT_TRUE(Run());
  }

  // Called from inside a step, while the dialog is still open to be read.
  static std::string Field(uint16_t control) {
    TestDialogItem item;
    ReadTestDialogItem(control, &item);
    return item.text;
  }
};

// The page takes its new number, and a page already holding that number is pushed on by one, as is
// the next in turn. The list is then in number order again.
TEST_F(PageAttributesTest, RenumberingKeepsTheListInOrder) {
  struct Case {
    int pages;
    int renumbered;  // index of the page given the new number
    int16_t number;
    std::vector<int> order;  // former indices in list order afterwards
  } cases[] = {
      {4, 0, 3, {1, 2, 0, 3}},  // 2 -> 1, 3 -> 2, 1 -> 3
      {4, 2, 1, {2, 0, 1, 3}},  // 3 -> 1, 1 -> 2, 2 -> 3
      {2, 1, 1, {1, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.renumbered);
    std::vector<BlockNum> pages = MakePages(k.pages);
    // The dialog works on the current page, so the page to renumber is made current first.
    SetCurrentPage(pages[k.renumbered], 0);
    ASSERT_TRUE(Run());
    Attributes({[&](DialogHandle) {
      TestTypeDialogText(5, std::to_string(k.number).c_str());
      TestClickDialogItem(1);
    }});
    std::vector<BlockNum> expected;
    for (int i : k.order)
      expected.push_back(pages[i]);
    ASSERT_EQ(PageListOrder(), expected);
    for (size_t j = 0; j < expected.size(); ++j) {
      // The numbers must run from 1 without a gap, which also shows that the pages behind the
      // moved one closed up.
      EXPECT_EQ(Number(expected[j]), static_cast<int16_t>(j + 1));
      std::string title = "unnamed  P. " + std::to_string(j + 1);
      EXPECT_EQ(Title(PageWindowOf(expected[j])->window),
                expected[j] == currentPage ? FramedTitle(title) : title);
    }
    // The field holds the window slot plus one, hence the subtraction. It has to be read before
    // the blocks are destroyed below.
    for (BlockNum p : pages)
      ReleasePageWindowSlot(static_cast<int16_t>(GetBlockField(p, SEL_PAGE_WINDOW) - 1));
    for (BlockNum p : pages)
      DestroyBlock(p);
    // Leaves no current page, so the next case does not start with a destroyed one.
    SetCurrentPage(0, -1);
  }
}

TEST_F(PageAttributesTest, NumbersAndSizesThatAreNoneKeepTheDialogOpen) {
  std::vector<BlockNum> pages = MakePages(2);
  BlockNum page = pages[1];
  // At four times the size, 16384 points become 65536 x 32768 = 2^31 units, one more than an
  // int32_t holds.
  SetBlockField(page, SEL_SCALE_X, 1024);  // 400 %
  const int32_t width = GetBlockField(page, SEL_WIDTH);
  struct Case {
    uint16_t control;
    const char* text;
    const char* message;
  } cases[] = {
      {6, "abc", "Invalid Width"},         {6, "-5", "Invalid Width"},
      {6, "16384", "Invalid Width"},  // k x 16384 / 2 does not fit a Coord at 400 %
      {7, "1.5", "Invalid Height"},        {5, "2x", "Invalid Page Number"},
      {5, "40000", "Invalid Page Number"},  // would be a negative number
  };
  for (const Case& k : cases) {
    ClearHostMessageBoxes();
    bool stillOpen = false;
    Attributes({[&](DialogHandle) {
                  // A valid new name goes in with the bad value, so the checks below show that a
                  // refused OK stores nothing at all, not just the bad field.
                  TestTypeDialogText(4, "Renamed");
                  TestTypeDialogText(k.control, k.text);
                  TestClickDialogItem(1);
                },
                [&](DialogHandle) {
                  stillOpen = TestDialogCaption() == "Page Attributes";
                  TestClickDialogItem(2);
                }});
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{k.message})) << k.text;
    EXPECT_TRUE(stillOpen) << k.text;
    char name[32];
    PageName(page, name, sizeof name);
    EXPECT_STREQ(name, "unnamed") << k.text;
    EXPECT_EQ(Number(page), 2);
    EXPECT_EQ(GetBlockField(page, SEL_WIDTH), width);
  }
  // 16383 still fits at 400 %.
  Attributes({[&](DialogHandle) {
    TestTypeDialogText(6, "16383");
    TestClickDialogItem(1);
  }});
  // This is 2147352576, just under the limit of 2147483647.
  EXPECT_EQ(GetBlockField(page, SEL_WIDTH), 4 * 16383 * 32768);

  // Pushing a duplicate on past 32767 is refused too.
  SetBlockField(pages[0], SEL_PAGE_NUMBER, 32766);
  SetBlockField(page, SEL_PAGE_NUMBER, 32767);
  BlockNum third = NewPage(32767);
  ClearHostMessageBoxes();
  Attributes({[&](DialogHandle) {
                TestTypeDialogText(5, "32766");
                TestClickDialogItem(1);
              },
              [&](DialogHandle) { TestClickDialogItem(2); }});
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Invalid Page Number"}));
  EXPECT_EQ(Number(page), 32767);
  EXPECT_EQ(Number(third), 32767);
}

// The field shows whole points at 100 %, so storing it back unchanged would lose precision: 188 at
// 200 % is 12320768 units, not 12345679. OK must leave a size alone unless its text was edited.
TEST_F(PageAttributesTest, OkStoresOnlyWhatChanged) {
  BlockNum page = MakePages(1)[0];
  SetBlockField(page, SEL_SCALE_X, 512);  // 200 %
  SetBlockField(page, SEL_WIDTH, 12345679);
  SetBlockField(page, SEL_HEIGHT, 7654321);
  std::string shownWidth;
  Attributes({[&](DialogHandle) {
    shownWidth = Field(6);
    TestClickDialogItem(1);
  }});
  // round(2 x 12345679 / 65536 / 2.0)
  EXPECT_EQ(shownWidth, "188");
  EXPECT_EQ(GetBlockField(page, SEL_WIDTH), 12345679);
  EXPECT_EQ(GetBlockField(page, SEL_HEIGHT), 7654321);

  // A new width, the palette and invisible-border flags, for this and future pages.
  Attributes({[&](DialogHandle) {
    TestTypeDialogText(6, "100");
    TestClickDialogItem(8);
    TestClickDialogItem(11);
    TestClickDialogItem(19);
    TestClickDialogItem(1);
  }});
  EXPECT_EQ(GetBlockField(page, SEL_WIDTH), CoordFromInt(200));  // 100 points at 200 %
  EXPECT_EQ(GetBlockField(page, SEL_HEIGHT), 7654321);
  EXPECT_TRUE(TestBlockFlag(page, FLAG_PALETTE_PAGE));
  EXPECT_TRUE(TestBlockFlag(page, FLAG_NO_OUTLINE));
  ASSERT_TRUE(ChooseMenuItem(kPageMenu, "New Page"));
  ASSERT_TRUE(Run());
  BlockNum next = currentPage;
  ASSERT_NE(next, page);
  EXPECT_EQ(GetBlockField(next, SEL_WIDTH), CoordFromInt(100));
  // Future pages get the size with the page's 200 % taken out. The height comes from the exact
  // stored value; the rounded 117 points shown for it would give 3833856 instead of 3827160.
  EXPECT_EQ(GetBlockField(next, SEL_HEIGHT), 7654321 / 2);
  EXPECT_TRUE(TestBlockFlag(next, FLAG_PALETTE_PAGE));
  EXPECT_TRUE(TestBlockFlag(next, FLAG_NO_OUTLINE));
}

TEST_F(PageAttributesTest, ResetShowsThePrinterPageAndReloadsThePage) {
  SetPrinterPageSize(CoordFromInt(600), CoordFromInt(800));
  BlockNum page = MakePages(1)[0];
  SetBlockField(page, SEL_SCALE_X, 512);
  // The width differs from the printer's, so the 600 seen after Reset cannot come from the page.
  SetBlockField(page, SEL_WIDTH, CoordFromInt(100));
  std::vector<std::string> after;
  // Reset draws on two sources: name and number are read again from the page, while width and
  // height come from the printer.
  Attributes({[&](DialogHandle) {
                TestTypeDialogText(4, "Scratch");
                TestTypeDialogText(5, "9");
                TestTypeDialogText(6, "33");
                TestClickDialogItem(3);
              },
              [&](DialogHandle) {
                for (uint16_t c : {4, 5, 6, 7})
                  after.push_back(Field(c));
                TestClickDialogItem(1);
              }});
  EXPECT_EQ(after, (std::vector<std::string>{"unnamed", "1", "600", "800"}));
  // The values stored are the printer's page at the page's scale.
  EXPECT_EQ(GetBlockField(page, SEL_WIDTH), 2 * CoordFromInt(600));
  EXPECT_EQ(GetBlockField(page, SEL_HEIGHT), 2 * CoordFromInt(800));
  // The 9 typed before Reset is gone, so OK keeps the page's own number.
  EXPECT_EQ(Number(page), 1);
}

TEST_F(PageAttributesTest, TitlesOfLongNamesAreBounded) {
  BlockNum page = MakePages(1)[0];
  std::string name(255, 'n');
  SetPageNameAndNumber(page, name.c_str(), 7);
  // The buffer is larger than the name, so a shortened result could only come from what the page
  // stores.
  char back[300];
  PageName(page, back, sizeof back);
  // The name itself is kept whole; only the window title is cut.
  EXPECT_EQ(std::string(back), name);
  std::string title = Title(PageWindowOf(page)->window);
  // Still framed, cut to what the title holds.
  EXPECT_EQ(title.front(), '\xAB');
  EXPECT_EQ(title.back(), '\xBB');
  EXPECT_LE(title.size(), 41u);
  // A short name after a long one must replace the title completely, with nothing left of the old
  // text.
  SetPageNameAndNumber(page, "Short", 8);
  EXPECT_EQ(Title(PageWindowOf(page)->window), FramedTitle("Short  P. 8"));
}

}  // namespace
