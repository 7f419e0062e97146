// The page structure window: its layout in tree and outline form, its failures
// (missing parents, parent links in a loop), and choosing a page in it through the
// Page menu's Page Structure... and MakeUp's Move To... with the user's clicks.
#include <functional>
#include <string>

#include "editor/preferences.h"
#include "editor/windows.h"
#include "platform/app.h"
#include "resources/commands.h"
#include "tests/pages/pages_fixture.h"
#include "tests/shell/scripted_user.h"

namespace {

constexpr int16_t kMakeUpMenu = 3;

class StructureTest : public PagesTest {
 protected:
  // Started again over the paged store, which holds more pages than the memory
  // store's few blocks.
  void SetUp() override {
    PagesTest::SetUp();
    StopEditorForTests();
    ASSERT_NO_FATAL_FAILURE(StartEditorWith("CacheSize=40\r\n"));
    SetPrinterPageSize(CoordFromInt(576), CoordFromInt(756));
    ResetNewPageAttributes();
    ResetPageDefaults(&pageDefaults);
  }
  void TearDown() override {
    user_.Detach();
    PagesTest::TearDown();
  }

  // A node on `page` whose subpage is `subpage`.
  static BlockNum Refine(BlockNum page, BlockNum subpage) {
    BlockNum node = Child(PageStub(page, NODE_STUB), KIND_NODE);
    SetBlockField(node, SEL_SUBPAGE, subpage);
    SetBlockField(subpage, SEL_COARSE_NODE, node);
    return node;
  }

  // Pages 1 (top), 2 and 3 (subpages of nodes on page 1) and 4 (top).
  std::vector<BlockNum> FourPages() {
    std::vector<BlockNum> pages = MakePages(4);
    Refine(pages[0], pages[1]);
    Refine(pages[0], pages[2]);
    return pages;
  }

  // An empty diagram for the next case of a table.
  static void ResetStoreForCase() { ASSERT_TRUE(MakeEmptyDiagram()); }

  static int32_t ViewWidth() {
    return structureRecord.port.portArea.right - structureRecord.port.portArea.left;
  }
  static int32_t ViewHeight() {
    return structureRecord.port.portArea.bottom - structureRecord.port.portArea.top;
  }

  // Chooses the menu item and gives the steps `script` adds while the pick waits.
  bool Choose(int16_t menu, const char* item, int16_t command,
              const std::function<void()>& script) {
    user_.Attach(&structureRecord);
    user_.Do(std::string("choose ") + item, [=] { EXPECT_TRUE(ChooseMenuItem(menu, item)); });
    user_.During(item, [command] { return runningCommand == command; });
    script();
    return user_.Play();
  }
  bool ChooseInStructure(const std::function<void()>& script) {
    return Choose(kPageMenu, "Page Structure...", CMD_PAGE_STRUCTURE, script);
  }
  // A click on the page's label in the window, found once the window shows it.
  void ClickEntry(BlockNum page) {
    auto at = [this, page] {
      const PageStructureEntry& e = EntryOf(page);
      return user_.At(e.x + 10, e.y);
    };
    user_.Do("press on the label of page " + std::to_string(page), [at] {
      const WinPoint p = at();
      TestMouse(MOUSE_PRESS, p.x, p.y, 0);
    });
    user_.AnyMoment().Do("release", [at] {
      const WinPoint p = at();
      TestMouse(MOUSE_RELEASE, p.x, p.y, 0);
    });
  }
  static const PageStructureEntry& EntryOf(BlockNum page) {
    for (const PageStructureEntry& e : structureTable.entries)
      if (e.page == page) return e;
    static PageStructureEntry none = {};
    ADD_FAILURE() << "no entry for page " << page;
    return none;
  }

  ScriptedUser user_;
};

TEST_F(StructureTest, FourPagesInTreeAndOutlineForm) {
  std::vector<BlockNum> p = FourPages();
  for (bool outline : {false, true}) {
    SCOPED_TRACE(outline ? "outline" : "tree");
    PageStructure t;
    const int32_t w = 600, h = 300;
    ASSERT_EQ(LayoutPageStructure(&t, w, h, outline), 0);
    ASSERT_EQ(t.levels, 2);
    ASSERT_EQ(t.entries.size(), 4u);
    struct Want {
      int16_t level, position;
      int32_t x, y;
    };
    const Want tree[] = {{1, 1, w / 3, h / 3},
                         {2, 1, w / 3, 2 * h / 3},
                         {2, 2, 2 * w / 3, 2 * h / 3},
                         {1, 2, 2 * w / 3, h / 3}};
    const Want list[] = {{1, 1, 16, 24}, {2, 1, 32, 36}, {2, 2, 32, 48}, {1, 2, 16, 60}};
    for (size_t i = 0; i < 4; ++i) {
      const PageStructureEntry& e = t.entries[i];
      const Want& want = outline ? list[i] : tree[i];
      EXPECT_EQ(e.page, p[i]);
      EXPECT_EQ(e.level, want.level) << i;
      EXPECT_EQ(e.position, want.position) << i;
      EXPECT_EQ(e.x, want.x) << i;
      EXPECT_EQ(e.y, want.y) << i;
    }
    EXPECT_EQ(t.entries[0].child, 1);
    EXPECT_EQ(t.entries[1].sibling, 2);
    EXPECT_EQ(t.entries[0].sibling, 3);
    EXPECT_EQ(t.walk, (std::vector<int16_t>{0, 1, 2, 3}));
  }
}

TEST_F(StructureTest, LayoutGrowsToHoldManyPages) {
  MakePages(3);
  PageStructure t;
  ASSERT_EQ(LayoutPageStructure(&t, 100, 20, true), 0);
  EXPECT_EQ(t.width, 1 * 16 + 108);
  EXPECT_EQ(t.height, 3 * 12);
  ASSERT_EQ(LayoutPageStructure(&t, 100, 20, false), 0);
  EXPECT_EQ(t.width, 3 * 110);
  EXPECT_EQ(t.height, 27);
}

// Names as the labels show them: the outline's 32 characters, the tree's limit from
// the level's spacing; a cut name ends in two full stops.
TEST_F(StructureTest, LongNamesAreCut) {
  std::vector<BlockNum> p = MakePages(1);
  const std::string forty = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
  SetPageNameAndNumber(p[0], forty.c_str(), 1);
  PageStructure t;
  ASSERT_EQ(LayoutPageStructure(&t, 600, 300, true), 0);
  char label[64];
  EXPECT_EQ(StructureLabel(t, t.entries[0], label), 32);
  EXPECT_EQ(std::string(label), forty.substr(0, 30) + "..");
  SetPageNameAndNumber(p[0], "short", 1);
  EXPECT_EQ(StructureLabel(t, t.entries[0], label), 5);
  EXPECT_EQ(std::string(label), "short");
}

// Links a file can break: a parent page that is gone, and parent links that loop.
// Each fails with its message and then 136, and never hangs.
TEST_F(StructureTest, BrokenParentLinksFail) {
  struct Case {
    const char* name;
    int pages;
    std::function<void(const std::vector<BlockNum>&)> damage;
    int16_t message;
  };
  const Case cases[] = {
      {"parent page destroyed", 2,
       [](const std::vector<BlockNum>& p) {
         Refine(p[0], p[1]);
         UnlinkBlock(p[0]);
         DestroyBlock(p[0]);
       },
       139},
      {"own parent", 2, [](const std::vector<BlockNum>& p) { Refine(p[1], p[1]); }, 139},
      {"two pages each other's parent", 3,
       [](const std::vector<BlockNum>& p) {
         Refine(p[1], p[2]);
         Refine(p[2], p[1]);
       },
       139},
      {"every page below another", 2,
       [](const std::vector<BlockNum>& p) {
         Refine(p[0], p[1]);
         Refine(p[1], p[0]);
       },
       139},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetStoreForCase();
    std::vector<BlockNum> p;
    for (int i = 0; i < c.pages; ++i)
      p.push_back(NewPage(i + 1));
    c.damage(p);
    PageStructure t;
    EXPECT_EQ(LayoutPageStructure(&t, 600, 300, false), c.message);
  }
  // A chain of 100 levels is one too deep.
  ResetStoreForCase();
  std::vector<BlockNum> chain;
  for (int i = 0; i < 100; ++i) {
    chain.push_back(NewPage(i + 1));
    if (i > 0) Refine(chain[i - 1], chain[i]);
  }
  PageStructure t;
  EXPECT_EQ(LayoutPageStructure(&t, 600, 300, false), 140);
  UnlinkBlock(chain.back());
  DestroyBlock(chain.back());
  EXPECT_EQ(LayoutPageStructure(&t, 600, 300, false), 0);
  EXPECT_EQ(t.levels, 99);

  // Through the menu the messages are shown and no page is picked.
  ResetStoreForCase();
  std::vector<BlockNum> p = MakePages(2);
  Refine(p[1], p[1]);
  ClearHostMessageBoxes();
  user_.Attach(&structureRecord);
  ASSERT_TRUE(ChooseMenuItem(kPageMenu, "Page Structure..."));
  ASSERT_TRUE(user_.Play());
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Parent of refinement missing.",
                                                  "Cannot generate page structure."}));
  EXPECT_FALSE(structureRecord.visible);
}

TEST_F(StructureTest, ClickingALabelShowsItsPage) {
  std::vector<BlockNum> p = FourPages();
  SetCurrentPage(p[3], 0);
  ASSERT_TRUE(Run());
  ASSERT_TRUE(ChooseInStructure([&] {
    user_.Do("look", [&] {
      EXPECT_TRUE(structureRecord.visible);
      EXPECT_EQ(TopWindow(), &structureRecord);
      EXPECT_EQ(structureMark, 3);  // the current page is boxed
    });
    ClickEntry(p[1]);
  }));
  EXPECT_EQ(currentPage, p[1]);
  EXPECT_EQ(TopWindow(), PageWindowOf(p[1]));
  EXPECT_FALSE(structureRecord.visible);
}

TEST_F(StructureTest, ClickBetweenLabelsBeepsAndAKeyEndsWithNoPage) {
  std::vector<BlockNum> p = FourPages();
  const BlockNum before = currentPage;
  const int beeps = BeepCount();
  ASSERT_TRUE(ChooseInStructure([&] {
    // Beside page 1's label, above the labels of level 2.
    const int x = ViewWidth() / 3 - 20, y = ViewHeight() / 3 + 40;
    user_.Press(x, y).AnyMoment().Release(x, y);
    user_.Do("heard", [&] { EXPECT_EQ(BeepCount(), beeps + 1); });
    user_.During("still picking", [] { return runningCommand == CMD_PAGE_STRUCTURE; });
    user_.Key('A', 0, "a");
  }));
  EXPECT_EQ(currentPage, before);
  EXPECT_FALSE(structureRecord.visible);
}

// With more pages than the window holds, the pointer at the window's bottom edge
// scrolls it until the last page can be clicked.
TEST_F(StructureTest, PointerAtTheEdgeScrollsTheWindow) {
  SetPreference(Preference::StructureOutline, 1);
  std::vector<BlockNum> p;
  for (int i = 0; i < 120; ++i)
    p.push_back(NewPage(i + 1));
  SetCurrentPage(p[0], 0);
  ASSERT_TRUE(Run());
  ASSERT_TRUE(ChooseInStructure([&] {
    user_.Do("last page out of view",
             [&] { EXPECT_GT(EntryOf(p.back()).y, structureRecord.port.portArea.bottom); });
    user_.Move(ClientToParent(structureRecord.window, {static_cast<int16_t>(ViewWidth() / 2),
                                                       static_cast<int16_t>(ViewHeight() - 2)}));
    user_.During("scrolled to the end",
                 [&] { return EntryOf(p.back()).y + 12 < structureRecord.port.portArea.bottom; });
    ClickEntry(p.back());
  }));
  EXPECT_EQ(currentPage, p.back());
}

TEST_F(StructureTest, MoveToPutsTheNodeOnThePickedPage) {
  std::vector<BlockNum> p = MakePages(2);
  SetCurrentPage(p[0], 0);
  ASSERT_TRUE(Run());
  NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_BOX);
  t->centerX = CoordFromInt(50);
  t->centerY = CoordFromInt(50);
  t->width = CoordFromInt(40);
  t->height = CoordFromInt(30);
  const BlockNum node = CreateNode(&pageDefaults, p[0], t, 0, 0, nullptr, 2);
  ASSERT_NE(node, 0);
  SetCurrentObject(node, 0);
  ASSERT_TRUE(Run());
  ASSERT_TRUE(Choose(kMakeUpMenu, "Move To...", CMD_MOVE_TO, [&] { ClickEntry(p[1]); }));
  EXPECT_EQ(PageOf(node), p[1]);
}

// The window's pixels: one page has a tick above its point in tree form.
TEST_F(StructureTest, TreeFormDrawsLabelsAndLines) {
  std::vector<BlockNum> p = FourPages();
  PixelBuffer image;
  ASSERT_TRUE(ChooseInStructure([&] {
    user_.Do("grab", [&] { image = GrabWindowClient(structureRecord.window); });
    user_.Escape();
  }));
  ASSERT_GT(image.width, 0);
  auto dark = [&](int x, int y) { return (image.At(x, y) & 0xFFFFFF) == 0; };
  // The line from page 1's point to page 2's, straight down.
  const int w = image.width, h = image.height;
  const int x1 = w / 3, y1 = h / 3, y2 = 2 * h / 3;
  EXPECT_TRUE(dark(x1, (y1 + y2) / 2));
  // Page 4's tick above its point, and nothing far above it.
  EXPECT_TRUE(dark(2 * w / 3, h / 3 - 1));
  EXPECT_FALSE(dark(2 * w / 3, h / 3 - 10));
  EXPECT_EQ(structureTable.entries.size(), p.size());
}

}  // namespace
