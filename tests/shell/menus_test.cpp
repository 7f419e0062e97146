// The menu table, the enabling and retitling rules on the real menu bar, the facts
// read from real blocks, and updating only on a change.
#include <algorithm>
#include <string>
#include <vector>

#include "objects/objects.h"
#include "platform/menu.h"
#include "render/render.h"
#include "tests/shell/shell_fixture.h"

namespace {

// Hand-built MenuState values are applied to the real menu bar, and tables list which commands
// must then be greyed, usable or retitled. Other tests build blocks and check what
// ComputeMenuState reads from them, or check when an update touches the bar at all. A command
// number is the menu times 100 plus a position counted from one, while the bar and its popups
// count from zero, so 203 is looked up as popup 0, item 2. The bar keeps its state between calls,
// so tests first put it into a state that the rules must change.
MenuItemState ItemOf(int16_t command) {
  return GetMenuItemState(static_cast<int16_t>(command / 100 - MENU_FIRST),
                          static_cast<uint16_t>(command % 100 - 1));
}

std::string TextOf(int16_t command) {
  return ItemOf(command).text;
}

MenuState PageState() {
  // Value initialisation leaves every other fact false or zero, so a case sets only what makes it
  // differ from a bare page.
  MenuState s{};
  s.hasPage = true;
  return s;
}

MenuState ObjectState(int32_t kind) {
  MenuState s = PageState();
  s.hasObject = true;
  s.kind = kind;
  // These facts are stated in the negative, so true describes the plain object. notFirstChild
  // stays false: the object is the first child, with a sibling after it.
  s.notLabel = true;
  s.notTextChild = true;
  s.notAttached = true;
  s.hasNextSibling = true;
  return s;
}

// A row checks only the commands it lists. One that appears in neither greyed nor usable is not
// tested for that state.
struct MenuCase {
  const char* name;
  MenuState state;
  std::vector<int16_t> greyed;
  std::vector<int16_t> usable;
  std::vector<std::pair<int16_t, const char*>> texts;
};

std::vector<MenuCase> MenuCases() {
  std::vector<MenuCase> cases;
  cases.push_back(
      {"page, no object",
       PageState(),
       {204, 206, 208, 301, 307, 401, 408, 411, 608, 609, 501, 502, 503, 504, 505, 506, 508,
        509, 510, 515, 901, 914, 802, 806, 810, 701, 702, 703, 706, 709, 710, 711, 712},
       {203, 205, 210, 211, 212, 215, 216, 217, 218, 402, 404, 512, 602, 603, 604, 801, 804},
       {{301, "&Undo\tAlt+Bksp"},
        {307, "&Select All Nodes\tF11"},
        {801, "&Turn On\tF2"},
        {701, "&Regroup\tF4"}}});
  {
    MenuState s = PageState();
    s.diagramChanged = true;
    s.hasParentPage = true;
    // These three are greyed for the unchanged page above, so the row shows that the two facts set
    // here release them.
    cases.push_back({"changed subpage", s, {}, {204, 206, 609}, {}});
  }
  {
    MenuState s = ObjectState(KIND_NODE);
    cases.push_back({"ordinary node",
                     s,
                     {511, 508, 509, 608, 609, 914, 703, 704, 707, 710, 712},
                     {208, 307, 401, 408, 411, 802, 501, 502, 503, 504, 505,
                      506, 510, 512, 515, 901, 913, 701, 702, 706, 709, 711},
                     {}});
    // The state is carried on from the row before, so changes add up. Going from first child to
    // last swaps 510 and 511: 510 becomes greyed and 511 usable.
    s.notLabel = false;
    s.hasNextSibling = false;
    s.notFirstChild = true;
    s.hasRegions = true;
    cases.push_back({"label with regions", s, {802, 510, 509}, {511, 508, 608}, {}});
    // Of the pair 508 and 509, one is usable at a time while there are regions: 508 before the
    // substructure is hidden, 509 after.
    s.substructureHidden = true;
    cases.push_back({"hidden substructure", s, {508}, {509, 608}, {}});
  }
  {
    MenuState s = ObjectState(KIND_CONNECTOR);
    cases.push_back({"connector",
                     s,
                     {502, 503, 504, 505, 506, 515, 901, 914, 411, 706, 709, 710, 711, 712},
                     {501, 512, 401, 408, 802, 701, 702},
                     {}});
  }
  {
    MenuState s = ObjectState(KIND_REGION);
    cases.push_back(
        {"region", s, {506, 515, 706, 709, 710, 711, 712}, {502, 505, 609, 411, 901}, {}});
  }
  {
    MenuState s = ObjectState(KIND_NODE);
    // Compared with the ordinary node, 709 and 711 are now greyed and 710 is usable. 608 is usable
    // although hasRegions is false.
    s.isCoarseNode = true;
    cases.push_back({"coarse node", s, {411, 515, 709, 711, 712}, {608, 710, 701, 706, 901}, {}});
    // Attachment swaps 710 with 515 and 712: the first becomes greyed, the other two usable.
    s.notAttached = false;
    cases.push_back({"attached coarse node", s, {411, 710, 709, 711}, {515, 712, 608}, {}});
    // Both facts from the earlier rows have to be undone, or the port node would still be tested
    // as an attached coarse node.
    s.notAttached = true;
    s.isCoarseNode = false;
    s.isPortNode = true;
    cases.push_back({"port node", s, {411, 515, 608, 709, 710, 711, 712}, {502, 901}, {}});
  }
  {
    MenuState s = ObjectState(KIND_NODE);
    // Group mode turns 703, 704 and 707 usable, which an ordinary node leaves greyed, and changes
    // the titles of 701 and 307.
    s.groupMode = true;
    cases.push_back({"group mode",
                     s,
                     {501, 510, 511, 608, 914, 216, 710, 711, 712},
                     {502, 503, 504, 505, 506, 508, 509, 512, 515, 901, 913, 401,
                      408, 411, 802, 806, 810, 701, 702, 703, 704, 706, 707, 709},
                     {{701, "&Ungroup\tF4"}, {307, "&Select All Text\tF11"}}});
  }
  {
    MenuState s = PageState();
    // Each of the two scales greys one command, 603 at 64 and 602 at 1024. At any other scale both
    // stay usable, as in the first row.
    s.scaleIs64 = true;
    cases.push_back({"scale 64", s, {603}, {602}, {}});
    s.scaleIs64 = false;
    s.scaleIs1024 = true;
    cases.push_back({"scale 1024", s, {602}, {603}, {}});
  }
  {
    MenuState s = ObjectState(KIND_NODE);
    // With text display on, 508 and 509 are both greyed even though the object has regions.
    s.textMode = true;
    s.notFirstChild = true;
    s.hasRegions = true;
    cases.push_back({"text display on",
                     s,
                     {508, 509, 806, 810},
                     {510, 511, 802},
                     {{801, "&Turn Off\tF2"}, {307, "&Select All Nodes\tF11"}}});
    s.textEditing = true;
    s.onTextLink = true;
    cases.push_back({"editing on a link",
                     s,
                     {709, 711, 609},
                     {802, 806, 807, 808, 809, 810, 608, 710, 712, 504},
                     {{801, "&Turn Off\tF2"}, {307, "&Select All Text\tF11"}}});
    // Moving from a link to a text child reverses all six commands: 608, 710 and 712 become
    // greyed, while 609, 709 and 711 become usable.
    s.onTextLink = false;
    s.notTextChild = false;
    cases.push_back({"editing a text child", s, {608, 710, 712}, {609, 709, 711}, {}});
  }
  return cases;
}

using MenusTest = ShellTest;

TEST_F(MenusTest, NoPageLeavesOnlyDocumentFreeCommands) {
  MenuState before = ObjectState(KIND_NODE);
  before.diagramChanged = true;
  // A changed page with an object is applied first, so that the empty state has something to grey.
  ApplyMenuState(before);
  ApplyMenuState(MenuState{});
  const std::vector<int16_t> usable = {201, 202, 210, 214, 220, 221};
  // The whole first popup is walked and compared both ways, so an item added to it fails here if
  // it is usable without a page and not listed above.
  for (uint16_t p = 0; p < MenuItemCount(0); ++p) {
    MenuItemState item = GetMenuItemState(0, p);
    if (item.separator) continue;
    bool expected = std::find(usable.begin(), usable.end(), item.command) != usable.end();
    EXPECT_EQ(!IsMenuCommandGrayed(item.command), expected) << item.command;
  }
  EXPECT_TRUE(GetMenuItemState(MENU_BAR, 0).enabled);
  for (uint16_t i = 1; i <= 7; ++i)
    EXPECT_FALSE(GetMenuItemState(MENU_BAR, i).enabled) << "menu " << i + 2;
  EXPECT_TRUE(IsMenuCommandGrayed(407));
  EXPECT_TRUE(IsMenuCommandGrayed(415));
}

TEST_F(MenusTest, RulesGreyEnableAndRetitle) {
  // Start from a page with an object so that each row has to grey what it greys.
  for (const MenuCase& c : MenuCases()) {
    // Every row starts from this state, so a command left greyed by the row before cannot pass as
    // greyed by this one.
    ApplyMenuState(ObjectState(KIND_NODE));
    ApplyMenuState(c.state);
    for (uint16_t i = 0; i <= 6; ++i)
      EXPECT_TRUE(GetMenuItemState(MENU_BAR, i).enabled) << c.name << ": menu " << i + 2;
    for (int16_t command : c.greyed)
      EXPECT_TRUE(IsMenuCommandGrayed(command)) << c.name << ": " << command;
    for (int16_t command : c.usable)
      EXPECT_FALSE(IsMenuCommandGrayed(command)) << c.name << ": " << command;
    for (int16_t wedge : {407, 415})
      EXPECT_TRUE(IsMenuCommandGrayed(wedge)) << c.name << ": " << wedge;
    for (const auto& [command, text] : c.texts)
      EXPECT_EQ(TextOf(command), text) << c.name << ": " << command;
  }
}

TEST_F(MenusTest, UndoItemFollowsWaitingOperation) {
  // Types 1 to 6 name an operation to undo, and adding 10 gives its redo: 3 is Undo Cut, 13 Redo
  // Cut. Type 7 has no name of its own and falls back to the plain text.
  const std::pair<int16_t, const char*> cases[] = {
      {0, "&Undo\tAlt+Bksp"},
      {1, "&Undo Alignment\tAlt+Bksp"},
      {2, "&Undo Spread\tAlt+Bksp"},
      {3, "&Undo Cut\tAlt+Bksp"},
      {4, "&Undo Copy\tAlt+Bksp"},
      {5, "&Undo Paste\tAlt+Bksp"},
      {6, "&Undo Clear\tAlt+Bksp"},
      {7, "&Undo\tAlt+Bksp"},
      {11, "&Redo Alignment\tAlt+Bksp"},
      {12, "&Redo Spread\tAlt+Bksp"},
      {13, "&Redo Cut\tAlt+Bksp"},
      {14, "&Redo Copy\tAlt+Bksp"},
      {15, "&Redo Paste\tAlt+Bksp"},
      {16, "&Redo Clear\tAlt+Bksp"},
  };
  for (const auto& [type, text] : cases) {
    MenuState s = PageState();
    s.undoType = type;
    ApplyMenuState(s);
    EXPECT_EQ(TextOf(301), text) << type;
    // Only type 0 greys the item, so type 7 shows the same text as 0 but stays enabled.
    EXPECT_EQ(ItemOf(301).enabled, type != 0) << type;
  }
}

TEST_F(MenusTest, StateIsReadFromTheBlocks) {
  BlockNum page = NewPage();
  BlockNum nodes = PageStub(page, NODE_STUB);
  BlockNum node = NewBlock(nodes, POS_LAST);
  SetBlockField(node, SEL_KIND, KIND_NODE);
  BlockNum regionList = NewBlock(node, POS_LAST);
  SetBlockField(NewBlock(regionList, POS_LAST), SEL_KIND, KIND_REGION);
  SetBlockField(regionList, SEL_FLAGS, 6);
  BlockNum second = NewBlock(nodes, POS_LAST);
  SetBlockField(second, SEL_KIND, KIND_NODE);
  SetBlockField(second, SEL_FLAGS, FLAG_LABEL);
  SetBlockField(second, SEL_PORT_OF, node);
  // The second node gets a child with nothing in it. hasRegions is expected to be false for it, so
  // having the child is not enough.
  NewBlock(second, POS_LAST);
  SetBlockField(page, SEL_SCALE_X, 1024);

  SetCurrentPage(page, -1);
  currentObject = node;
  undoRecord.type = 13;
  DiagramChanged = true;
  textEditing = 5;  // being edited, but with text display off
  MenuState s = ComputeMenuState();
  EXPECT_TRUE(s.hasPage && s.scaleIs1024 && !s.scaleIs64 && !s.hasParentPage);
  EXPECT_TRUE(s.diagramChanged && !s.groupMode && !s.textEditing && !s.textMode);
  EXPECT_EQ(s.undoType, 13);
  EXPECT_TRUE(s.hasObject && s.kind == KIND_NODE && s.notLabel && s.notTextChild);
  EXPECT_TRUE(s.hasRegions && s.substructureHidden && s.hasNextSibling && !s.notFirstChild);
  EXPECT_TRUE(!s.isPortNode && !s.isCoarseNode && s.notAttached);

  currentObject = second;
  // textEditing is still 5 from above. Turning text display on is all it takes for the state to
  // report editing.
  textMode = true;
  s = ComputeMenuState();
  EXPECT_TRUE(s.textEditing && s.textMode);
  EXPECT_TRUE(!s.notLabel && s.isPortNode && !s.hasRegions && !s.substructureHidden);
  EXPECT_TRUE(!s.hasNextSibling && s.notFirstChild);

  // A connector carrying other data in the node-only slots.
  BlockNum connector = NewBlock(PageStub(page, CONNECTOR_STUB), POS_LAST);
  SetBlockField(connector, SEL_KIND, KIND_CONNECTOR);
  SetBlockField(connector, SEL_FLAGS, FLAG_TEXT_CHILD);
  SetBlockField(connector, SEL_PORT_OF, node);
  SetBlockField(connector, SEL_SUBPAGE, page);
  NewBlock(connector, POS_LAST);
  currentObject = connector;
  // The port and subpage slots are filled, yet neither isPortNode nor isCoarseNode may be set,
  // because the kind is not a node.
  s = ComputeMenuState();
  EXPECT_TRUE(s.kind == KIND_CONNECTOR && !s.notTextChild && s.notLabel);
  EXPECT_TRUE(!s.isPortNode && !s.isCoarseNode && !s.hasNextSibling && !s.notFirstChild);

  // A coarse node, attached, seen from its subpage and from its own page.
  BlockNum subpage = NewPage(2);
  BlockNum coarse = NewBlock(nodes, POS_LAST);
  SetBlockField(coarse, SEL_KIND, KIND_NODE);
  SetBlockField(coarse, SEL_SUBPAGE, subpage);
  SetBlockField(coarse, SEL_ATTACHMENT, 1);
  NewBlock(coarse, POS_LAST);
  // The link runs both ways: the node names its subpage, and the subpage names the node, which is
  // what gives it a parent page.
  SetBlockField(subpage, SEL_COARSE_NODE, coarse);
  SetBlockField(subpage, SEL_SCALE_X, 64);
  currentObject = coarse;
  SetCurrentPage(subpage, -1);
  s = ComputeMenuState();
  EXPECT_TRUE(s.hasParentPage && s.scaleIs64 && !s.scaleIs1024);
  EXPECT_TRUE(s.isCoarseNode && !s.notAttached && !s.isPortNode);
  SetCurrentPage(page, -1);
  EXPECT_FALSE(ComputeMenuState().hasParentPage);
  SetBlockField(coarse, SEL_SUBPAGE, second);  // not a page: not coarse
  EXPECT_FALSE(ComputeMenuState().isCoarseNode);

  currentObject = 0;
  s = ComputeMenuState();
  EXPECT_FALSE(s.hasObject || s.hasRegions || s.kind);
  // The waiting redo set above is taken back, so that it does not outlast the test.
  undoRecord.type = 0;
}

TEST_F(MenusTest, MenuTableAndWholeMenus) {
  const struct {
    int16_t command;
    bool found;
    // Position 0 stands for the menu itself and items count from one, so 2 is found at (2, 0) and
    // 201 at (2, 1).
    int16_t menu, position;
  } lookups[] = {{2, true, 2, 0},    {9, true, 9, 0},    {201, true, 2, 1},
                 {207, true, 2, 7},  {221, true, 2, 21}, {914, true, 9, 14},
                 {222, false, 0, 0}, {0, false, 0, 0},   {999, false, 0, 0}};
  for (const auto& l : lookups) {
    int16_t menu = 0, position = 0;
    EXPECT_EQ(FindMenuCommand(l.command, &menu, &position), l.found) << l.command;
    if (l.found) {
      EXPECT_EQ(menu * 100 + position, l.menu * 100 + l.position) << l.command;
    }
  }
  EXPECT_EQ(MenuTable[5][13], 513);  // a separator keeps its number

  // Start-up left menu 5 greyed; greying it again leaves the bar alone.
  menuBarChanged = false;
  // The menu is enabled directly, without EnableCommand knowing. If the next call did more than
  // compare with its remembered state, menu 5 would be greyed again, so finding it enabled proves
  // the call was skipped.
  EnableMenuItem(MENU_BAR, 3, MENU_BY_POSITION, true);
  EnableCommand(5, false);
  EXPECT_FALSE(menuBarChanged);
  EXPECT_TRUE(GetMenuItemState(MENU_BAR, 3).enabled);
  EnableCommand(5, true);
  EnableCommand(5, false);
  EXPECT_TRUE(menuBarChanged);
  EXPECT_FALSE(GetMenuItemState(MENU_BAR, 3).enabled);

  // Items go by position, without the bar.
  menuBarChanged = false;
  EnableCommand(502, false);
  EXPECT_FALSE(ItemOf(502).enabled);
  EnableCommand(502, true);
  EXPECT_TRUE(ItemOf(502).enabled);
  EXPECT_FALSE(menuBarChanged);
  // Unlike greying an item, changing its text is expected to mark the bar as changed.
  SetCommandText(801, "&Turn Off\tF2");
  EXPECT_TRUE(menuBarChanged);
  EXPECT_EQ(TextOf(801), "&Turn Off\tF2");
}

TEST_F(MenusTest, UpdatesOnlyWhenTheStateChanges) {
  UpdateMenus();
  ASSERT_TRUE(IsMenuCommandGrayed(203));
  // This hand-made change acts as a marker: it survives an update that is skipped and is wiped out
  // by one that applies the rules.
  EnableMenuItem(0, 2, MENU_BY_POSITION, true);  // 203, behind the rules' back
  UpdateMenusIfChanged();
  EXPECT_FALSE(IsMenuCommandGrayed(203));
  // There is still no page, so 203 has to be greyed again once this difference in state makes the
  // rules run.
  DiagramChanged = true;
  UpdateMenusIfChanged();
  EXPECT_TRUE(IsMenuCommandGrayed(203));
  EnableMenuItem(0, 2, MENU_BY_POSITION, true);
  // The state is the same as at the last update, so only the invalidation can make the next call
  // apply the rules.
  InvalidateMenuState();
  UpdateMenusIfChanged();
  EXPECT_TRUE(IsMenuCommandGrayed(203));
  EXPECT_FALSE(menuBarChanged);  // drawn and cleared by the update
}

}  // namespace
