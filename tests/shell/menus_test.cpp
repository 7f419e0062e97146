// The menu table, the enabling and retitling rules on the real menu bar, the facts
// read from real blocks, and updating only on a change.
#include <algorithm>
#include <string>
#include <vector>

#include "objects/objects.h"
#include "platform/menu.h"
#include "render/render.h"
#include "resources/commands.h"
#include "tests/shell/shell_fixture.h"

namespace {

// Checks the rules that grey, enable and retitle menu items by giving hand-made MenuState values
// to ApplyMenuState and reading the menu bar back. The rows start from PageState or ObjectState;
// another test builds real blocks and checks what ComputeMenuState reads from them, and the last
// one checks when an update runs. The menu bar keeps the last applied result, so tests apply a
// known state before they look. A command number locates its item: the hundreds pick the menu and
// the last two digits the position from 1, so 305 is zero-based position 4 of menu 3 - MENU_FIRST.
MenuItemState ItemOf(int16_t command) {
  return GetMenuItemState(static_cast<int16_t>(command / 100 - MENU_FIRST),
                          static_cast<uint16_t>(command % 100 - 1));
}

// Hands the text back as a std::string, so that EXPECT_EQ against a const char* compares the
// characters and not two addresses.
std::string TextOf(int16_t command) {
  return ItemOf(command).text;
}

// The barest state with a page open. Everything else is zero or false, including the flags named
// "not...", which matter to a row only once it has an object.
MenuState PageState() {
  MenuState s{};
  s.hasPage = true;
  return s;
}

// A plain object: no label, no text child, not attached. The three "not..." flags have to be set
// by hand, since a zeroed state would mean the opposite. With hasNextSibling set and notFirstChild
// left false it is the first of several siblings, so Next Object is usable and Previous Object is
// not.
MenuState ObjectState(int32_t kind) {
  MenuState s = PageState();
  s.hasObject = true;
  s.kind = kind;
  s.notLabel = true;
  s.notTextChild = true;
  s.notAttached = true;
  s.hasNextSibling = true;
  return s;
}

// One row of the rules table. The lists need not cover the whole menu: a command in neither
// `greyed` nor `usable` is simply not checked in that row, and `texts` holds just the titles worth
// comparing.
struct MenuCase {
  const char* name;
  MenuState state;
  std::vector<int16_t> greyed;
  std::vector<int16_t> usable;
  std::vector<std::pair<int16_t, const char*>> texts;
};

// Builds the rows in blocks that share one MenuState. The state is copied into the row at
// push_back, so later changes leave earlier rows alone, but a following row in the same block
// inherits every flag not reset. Reordering rows inside a block therefore changes what they test.
std::vector<MenuCase> MenuCases() {
  std::vector<MenuCase> cases;
  // With no object selected, what acts on an object is grey while page and file commands stay
  // usable. Undo is grey because undoType is 0, and Save and Revert because diagramChanged is
  // false.
  cases.push_back(
      {"page, no object",
       PageState(),
       {CMD_SAVE,
        CMD_REVERT,
        CMD_GET_INFO,
        CMD_UNDO,
        CMD_SELECT_ALL_NODES,
        CMD_CONNECTOR,
        CMD_PICTURE,
        CMD_MAKE_REGION,
        CMD_CHILD,
        CMD_PARENT,
        CMD_SELECT,
        CMD_ADJUST,
        CMD_CHANGE_SHAPE,
        CMD_DRAG,
        CMD_DISPLACE,
        CMD_MOVE_TO,
        CMD_HIDE_SUBSTRUCTURE,
        CMD_SHOW_SUBSTRUCTURE,
        CMD_NEXT_OBJECT,
        CMD_MERGE,
        CMD_ALIGN_HORIZONTAL,
        CMD_ALIGN_RADIAL,
        CMD_FIT_BOX_TO_TEXT,
        CMD_SELECT_TO_MATCHING_BRACKET,
        CMD_FIND_BEGINNING,
        CMD_REGROUP,
        CMD_FORM,
        CMD_ADD,
        CMD_DUPLICATE,
        CMD_COARSEN,
        CMD_REFINE,
        CMD_ATTACH,
        CMD_DETACH},
       {CMD_CLOSE, CMD_SAVE_AS, CMD_PAGE_SETUP, CMD_PRINT, CMD_PRINT_PREVIEW, CMD_LOAD_TEXT,
        CMD_SAVE_TEXT, CMD_LOAD_PAGE, CMD_SAVE_PAGE, CMD_BOX, CMD_ELLIPSE, CMD_BRING_FORWARD,
        CMD_BLOWUP, CMD_REDUCE, CMD_NEW_PAGE, CMD_TEXT_TURN_ON, CMD_TEXT_ATTRIBUTES},
       {{CMD_UNDO, "&Undo\tAlt+Bksp"},
        {CMD_SELECT_ALL_NODES, "&Select All Nodes\tF11"},
        {CMD_TEXT_TURN_ON, "&Turn On\tF2"},
        {CMD_REGROUP, "&Regroup\tF4"}}});
  {
    // Still no object here: Parent becomes usable through hasParentPage alone, and Save and Revert
    // through diagramChanged.
    MenuState s = PageState();
    s.diagramChanged = true;
    s.hasParentPage = true;
    cases.push_back({"changed subpage", s, {}, {CMD_SAVE, CMD_REVERT, CMD_PARENT}, {}});
  }
  {
    // The baseline for the node rows below. Child is grey because the node has neither regions nor
    // a subpage, and Parent because the page has no parent page. Add, Subtract and Spread stay
    // grey for a single node and become usable in the group mode row.
    MenuState s = ObjectState(KIND_NODE);
    cases.push_back(
        {"ordinary node",
         s,
         {CMD_PREVIOUS_OBJECT, CMD_HIDE_SUBSTRUCTURE, CMD_SHOW_SUBSTRUCTURE, CMD_CHILD, CMD_PARENT,
          CMD_ALIGN_RADIAL, CMD_ADD, CMD_SUBTRACT, CMD_SPREAD, CMD_REFINE, CMD_DETACH},
         {CMD_GET_INFO,
          CMD_SELECT_ALL_NODES,
          CMD_CONNECTOR,
          CMD_PICTURE,
          CMD_MAKE_REGION,
          CMD_FIT_BOX_TO_TEXT,
          CMD_SELECT,
          CMD_ADJUST,
          CMD_CHANGE_SHAPE,
          CMD_DRAG,
          CMD_DISPLACE,
          CMD_MOVE_TO,
          CMD_NEXT_OBJECT,
          CMD_BRING_FORWARD,
          CMD_MERGE,
          CMD_ALIGN_HORIZONTAL,
          CMD_ALIGN_PROJECTION,
          CMD_REGROUP,
          CMD_FORM,
          CMD_DUPLICATE,
          CMD_COARSEN,
          CMD_ATTACH},
         {}});
    // The same node turned into a label that is the last sibling and has visible regions. Being a
    // label greys Fit Box To Text, the sibling flags swap Next and Previous Object, and the
    // regions make Child and Hide Substructure usable.
    s.notLabel = false;
    s.hasNextSibling = false;
    s.notFirstChild = true;
    s.hasRegions = true;
    cases.push_back({"label with regions",
                     s,
                     {CMD_FIT_BOX_TO_TEXT, CMD_NEXT_OBJECT, CMD_SHOW_SUBSTRUCTURE},
                     {CMD_PREVIOUS_OBJECT, CMD_HIDE_SUBSTRUCTURE, CMD_CHILD},
                     {}});
    // Only the hidden flag differs from the row before, so Hide and Show Substructure trade places
    // while Child stays usable: the regions can be entered even when they are not drawn.
    s.substructureHidden = true;
    cases.push_back({"hidden substructure",
                     s,
                     {CMD_HIDE_SUBSTRUCTURE},
                     {CMD_SHOW_SUBSTRUCTURE, CMD_CHILD},
                     {}});
  }
  {
    // Same flags as the ordinary node, so the kind alone greys the commands that move, reshape,
    // align or attach. Text, picture and form commands remain.
    MenuState s = ObjectState(KIND_CONNECTOR);
    cases.push_back({"connector",
                     s,
                     {CMD_ADJUST, CMD_CHANGE_SHAPE, CMD_DRAG, CMD_DISPLACE, CMD_MOVE_TO, CMD_MERGE,
                      CMD_ALIGN_HORIZONTAL, CMD_ALIGN_RADIAL, CMD_MAKE_REGION, CMD_DUPLICATE,
                      CMD_COARSEN, CMD_REFINE, CMD_ATTACH, CMD_DETACH},
                     {CMD_SELECT, CMD_BRING_FORWARD, CMD_CONNECTOR, CMD_PICTURE,
                      CMD_FIT_BOX_TO_TEXT, CMD_REGROUP, CMD_FORM},
                     {}});
  }
  {
    // Parent is usable although hasParentPage is false, unlike for the ordinary node with the same
    // flags: the kind alone makes the difference.
    MenuState s = ObjectState(KIND_REGION);
    cases.push_back(
        {"region",
         s,
         {CMD_MOVE_TO, CMD_MERGE, CMD_DUPLICATE, CMD_COARSEN, CMD_REFINE, CMD_ATTACH, CMD_DETACH},
         {CMD_ADJUST, CMD_DISPLACE, CMD_PARENT, CMD_MAKE_REGION, CMD_ALIGN_HORIZONTAL},
         {}});
  }
  {
    // Being coarse replaces Coarsen with Refine and makes Child usable without any regions. Merge
    // and Attach, usable for an ordinary node, are grey here.
    MenuState s = ObjectState(KIND_NODE);
    s.isCoarseNode = true;
    cases.push_back({"coarse node",
                     s,
                     {CMD_MAKE_REGION, CMD_MERGE, CMD_COARSEN, CMD_ATTACH, CMD_DETACH},
                     {CMD_CHILD, CMD_REFINE, CMD_REGROUP, CMD_DUPLICATE, CMD_ALIGN_HORIZONTAL},
                     {}});
    // Attaching the coarse node makes Detach and Merge usable and greys Refine, which was usable
    // one row earlier.
    s.notAttached = false;
    cases.push_back({"attached coarse node",
                     s,
                     {CMD_MAKE_REGION, CMD_REFINE, CMD_COARSEN, CMD_ATTACH},
                     {CMD_MERGE, CMD_DETACH, CMD_CHILD},
                     {}});
    // Both earlier changes are undone first, so isPortNode is the one difference from the ordinary
    // node, and it greys Make Region, Merge, Coarsen and Attach.
    s.notAttached = true;
    s.isCoarseNode = false;
    s.isPortNode = true;
    cases.push_back(
        {"port node",
         s,
         {CMD_MAKE_REGION, CMD_MERGE, CMD_CHILD, CMD_COARSEN, CMD_REFINE, CMD_ATTACH, CMD_DETACH},
         {CMD_ADJUST, CMD_ALIGN_HORIZONTAL},
         {}});
  }
  {
    // Group mode overrides the single-object rules even though an object of kind node is still
    // set. Hide and Show Substructure are both usable without regions, and the bracket search
    // without text editing, while stepping through objects is grey. F4 and F11 keep their keys but
    // change titles.
    MenuState s = ObjectState(KIND_NODE);
    s.groupMode = true;
    cases.push_back(
        {"group mode",
         s,
         {CMD_SELECT, CMD_NEXT_OBJECT, CMD_PREVIOUS_OBJECT, CMD_CHILD, CMD_ALIGN_RADIAL,
          CMD_SAVE_TEXT, CMD_REFINE, CMD_ATTACH, CMD_DETACH},
         {CMD_ADJUST,
          CMD_CHANGE_SHAPE,
          CMD_DRAG,
          CMD_DISPLACE,
          CMD_MOVE_TO,
          CMD_HIDE_SUBSTRUCTURE,
          CMD_SHOW_SUBSTRUCTURE,
          CMD_BRING_FORWARD,
          CMD_MERGE,
          CMD_ALIGN_HORIZONTAL,
          CMD_ALIGN_PROJECTION,
          CMD_CONNECTOR,
          CMD_PICTURE,
          CMD_MAKE_REGION,
          CMD_FIT_BOX_TO_TEXT,
          CMD_SELECT_TO_MATCHING_BRACKET,
          CMD_FIND_BEGINNING,
          CMD_REGROUP,
          CMD_FORM,
          CMD_ADD,
          CMD_SUBTRACT,
          CMD_DUPLICATE,
          CMD_SPREAD,
          CMD_COARSEN},
         {{CMD_REGROUP, "&Ungroup\tF4"}, {CMD_SELECT_ALL_NODES, "&Select All Text\tF11"}}});
  }
  {
    // The two ends of the scale. The first flag is cleared before the second is set, since a page
    // cannot be at 64 and 1024 at once and both commands would otherwise be expected grey.
    MenuState s = PageState();
    s.scaleIs64 = true;
    cases.push_back({"scale 64", s, {CMD_REDUCE}, {CMD_BLOWUP}, {}});
    s.scaleIs64 = false;
    s.scaleIs1024 = true;
    cases.push_back({"scale 1024", s, {CMD_BLOWUP}, {CMD_REDUCE}, {}});
  }
  {
    // Text display is on but nothing is being edited. The regions are set on purpose: Hide and
    // Show Substructure must be grey in spite of them, and the bracket commands wait for
    // textEditing.
    MenuState s = ObjectState(KIND_NODE);
    s.textMode = true;
    s.notFirstChild = true;
    s.hasRegions = true;
    cases.push_back(
        {"text display on",
         s,
         {CMD_HIDE_SUBSTRUCTURE, CMD_SHOW_SUBSTRUCTURE, CMD_SELECT_TO_MATCHING_BRACKET,
          CMD_FIND_BEGINNING},
         {CMD_NEXT_OBJECT, CMD_PREVIOUS_OBJECT, CMD_FIT_BOX_TO_TEXT},
         {{CMD_TEXT_TURN_ON, "&Turn Off\tF2"}, {CMD_SELECT_ALL_NODES, "&Select All Nodes\tF11"}}});
    // While text is edited, Child, Refine and Detach follow onTextLink instead of the node's own
    // flags, which still say that it is neither coarse nor attached.
    s.textEditing = true;
    s.onTextLink = true;
    cases.push_back(
        {"editing on a link",
         s,
         {CMD_COARSEN, CMD_ATTACH, CMD_PARENT},
         {CMD_FIT_BOX_TO_TEXT, CMD_SELECT_TO_MATCHING_BRACKET, CMD_SELECT_TO, CMD_FIND,
          CMD_FIND_NEXT, CMD_FIND_BEGINNING, CMD_CHILD, CMD_REFINE, CMD_DETACH, CMD_DRAG},
         {{CMD_TEXT_TURN_ON, "&Turn Off\tF2"}, {CMD_SELECT_ALL_NODES, "&Select All Text\tF11"}}});
    // The reverse of the link row: off a link and inside a text child, Parent, Coarsen and Attach
    // are usable and the three link commands are grey.
    s.onTextLink = false;
    s.notTextChild = false;
    cases.push_back({"editing a text child",
                     s,
                     {CMD_CHILD, CMD_REFINE, CMD_DETACH},
                     {CMD_PARENT, CMD_COARSEN, CMD_ATTACH},
                     {}});
  }
  return cases;
}

using MenusTest = ShellTest;

// Applies a full state first, then the empty one, so that the grey items must come from the second
// call and not from the bar's starting state.
TEST_F(MenusTest, NoPageLeavesOnlyDocumentFreeCommands) {
  MenuState before = ObjectState(KIND_NODE);
  before.diagramChanged = true;
  ApplyMenuState(before);
  ApplyMenuState(MenuState{});
  const std::vector<int16_t> usable = {CMD_NEW,         CMD_OPEN, CMD_PAGE_SETUP,
                                       CMD_PREFERENCES, CMD_EXIT, CMD_ABOUT};
  // Walks the whole first menu, so an item added there is checked too: it must be grey without a
  // page unless it is in `usable`. Separators are skipped, as they have no command to look up.
  for (uint16_t p = 0; p < MenuItemCount(0); ++p) {
    MenuItemState item = GetMenuItemState(0, p);
    if (item.separator) continue;
    bool expected = std::find(usable.begin(), usable.end(), item.command) != usable.end();
    EXPECT_EQ(!IsMenuCommandGrayed(item.command), expected) << item.command;
  }
  EXPECT_TRUE(GetMenuItemState(MENU_BAR, 0).enabled);
  // Titles on the bar are disabled as a whole. The loop in the next test expects entries 0 to 6
  // enabled once a page is open and makes no claim about entry 7.
  for (uint16_t i = 1; i <= 7; ++i)
    EXPECT_FALSE(GetMenuItemState(MENU_BAR, i).enabled) << "menu " << i + 2;
  EXPECT_TRUE(IsMenuCommandGrayed(CMD_WEDGE));
  EXPECT_TRUE(IsMenuCommandGrayed(CMD_SET_WEDGE_ANGLES));
}

TEST_F(MenusTest, RulesGreyEnableAndRetitle) {
  // Start from a page with an object so that each row has to grey what it greys.
  for (const MenuCase& c : MenuCases()) {
    ApplyMenuState(ObjectState(KIND_NODE));
    ApplyMenuState(c.state);
    for (uint16_t i = 0; i <= 6; ++i)
      EXPECT_TRUE(GetMenuItemState(MENU_BAR, i).enabled) << c.name << ": menu " << i + 2;
    for (int16_t command : c.greyed)
      EXPECT_TRUE(IsMenuCommandGrayed(command)) << c.name << ": " << command;
    for (int16_t command : c.usable)
      EXPECT_FALSE(IsMenuCommandGrayed(command)) << c.name << ": " << command;
    // The two wedge commands are expected grey in every row, and without a page as well, so they
    // are tested here instead of being repeated in the lists.
    for (int16_t wedge : {CMD_WEDGE, CMD_SET_WEDGE_ANGLES})
      EXPECT_TRUE(IsMenuCommandGrayed(wedge)) << c.name << ": " << wedge;
    for (const auto& [command, text] : c.texts)
      EXPECT_EQ(TextOf(command), text) << c.name << ": " << command;
  }
}

// Types 1 to 6 name an operation to undo, and the same number plus 10 names its redo: 3 is Undo
// Cut and 13 is Redo Cut. Type 7 has no name of its own and shows the plain title, yet the item is
// enabled, because only 0 means that nothing waits.
TEST_F(MenusTest, UndoItemFollowsWaitingOperation) {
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
    EXPECT_EQ(TextOf(CMD_UNDO), text) << type;
    EXPECT_EQ(ItemOf(CMD_UNDO).enabled, type != 0) << type;
  }
}

// Works on one block tree and changes the current page and object between readings, so the later
// expectations depend on the blocks made earlier. The order of creation matters too, since it
// decides which node has a next sibling.
TEST_F(MenusTest, StateIsReadFromTheBlocks) {
  BlockNum page = NewPage();
  BlockNum nodes = PageStub(page, NODE_STUB);
  BlockNum node = NewBlock(nodes, POS_LAST);
  SetBlockField(node, SEL_KIND, KIND_NODE);
  BlockNum regionList = NewBlock(node, POS_LAST);
  SetBlockField(NewBlock(regionList, POS_LAST), SEL_KIND, KIND_REGION);
  // The flags go on the region list and not on the node, whose own flags stay untouched;
  // substructureHidden is nevertheless expected when the node is current.
  SetBlockField(regionList, SEL_FLAGS, 6);
  BlockNum second = NewBlock(nodes, POS_LAST);
  SetBlockField(second, SEL_KIND, KIND_NODE);
  SetBlockField(second, SEL_FLAGS, FLAG_LABEL);
  SetBlockField(second, SEL_PORT_OF, node);
  // An empty child list: the second node must report hasRegions false, so the list being there is
  // not enough.
  NewBlock(second, POS_LAST);
  SetBlockField(page, SEL_SCALE_X, 1024);

  SetCurrentPage(page, -1);
  SetCurrentObject(node, -1);
  SetWaitingUndo(13);
  SetDiagramChanged(true);
  SetTextEditing(5);  // being edited, but with text display off
  MenuState s = ComputeMenuState();
  EXPECT_TRUE(s.hasPage && s.scaleIs1024 && !s.scaleIs64 && !s.hasParentPage);
  EXPECT_TRUE(s.diagramChanged && !s.groupMode && !s.textEditing && !s.textMode);
  EXPECT_EQ(s.undoType, 13);
  EXPECT_TRUE(s.hasObject && s.kind == KIND_NODE && s.notLabel && s.notTextChild);
  EXPECT_TRUE(s.hasRegions && s.substructureHidden && s.hasNextSibling && !s.notFirstChild);
  EXPECT_TRUE(!s.isPortNode && !s.isCoarseNode && s.notAttached);

  SetCurrentObject(second, -1);
  SetTextMode(true);
  s = ComputeMenuState();
  // The editing set at the start counts only now that text display is on; nothing set it again.
  EXPECT_TRUE(s.textEditing && s.textMode);
  EXPECT_TRUE(!s.notLabel && s.isPortNode && !s.hasRegions && !s.substructureHidden);
  EXPECT_TRUE(!s.hasNextSibling && s.notFirstChild);

  // A connector carrying other data in the node-only slots.
  BlockNum connector = NewBlock(PageStub(page, CONNECTOR_STUB), POS_LAST);
  SetBlockField(connector, SEL_KIND, KIND_CONNECTOR);
  SetBlockField(connector, SEL_FLAGS, FLAG_TEXT_CHILD);
  // On a node these two fields would make it a port node or a coarse node. On a connector they
  // must be ignored, so the reading has to look at the kind first.
  SetBlockField(connector, SEL_PORT_OF, node);
  SetBlockField(connector, SEL_SUBPAGE, page);
  NewBlock(connector, POS_LAST);
  SetCurrentObject(connector, -1);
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
  // This link back from the subpage to its node gives the subpage a parent page. Without it Parent
  // would be grey there.
  SetBlockField(subpage, SEL_COARSE_NODE, coarse);
  SetBlockField(subpage, SEL_SCALE_X, 64);
  SetCurrentObject(coarse, -1);
  SetCurrentPage(subpage, -1);
  s = ComputeMenuState();
  EXPECT_TRUE(s.hasParentPage && s.scaleIs64 && !s.scaleIs1024);
  EXPECT_TRUE(s.isCoarseNode && !s.notAttached && !s.isPortNode);
  // The object stays the same and only the page changes, which shows that hasParentPage belongs to
  // the current page and not to the current object.
  SetCurrentPage(page, -1);
  EXPECT_FALSE(ComputeMenuState().hasParentPage);
  SetBlockField(coarse, SEL_SUBPAGE, second);  // not a page: not coarse
  EXPECT_FALSE(ComputeMenuState().isCoarseNode);

  // Block 0 stands for no object; the facts about the previous object must not linger in the new
  // state.
  SetCurrentObject(0, -1);
  s = ComputeMenuState();
  EXPECT_FALSE(s.hasObject || s.hasRegions || s.kind);
}

// Uses Close as a probe. With no page the rules grey it, so enabling it by hand leaves a mark that
// lasts until the rules run again. It survives an update with an unchanged state, and is wiped
// once by a changed state and once by InvalidateMenuState with the state unchanged.
TEST_F(MenusTest, UpdatesOnlyWhenTheStateChanges) {
  UpdateMenus();
  ASSERT_TRUE(IsMenuCommandGrayed(CMD_CLOSE));
  EnableMenuItem(0, 2, MENU_BY_POSITION, true);  // CMD_CLOSE, behind the rules' back
  UpdateMenusIfChanged();
  EXPECT_FALSE(IsMenuCommandGrayed(CMD_CLOSE));
  SetDiagramChanged(true);
  UpdateMenusIfChanged();
  EXPECT_TRUE(IsMenuCommandGrayed(CMD_CLOSE));
  EnableMenuItem(0, 2, MENU_BY_POSITION, true);
  InvalidateMenuState();
  UpdateMenusIfChanged();
  EXPECT_TRUE(IsMenuCommandGrayed(CMD_CLOSE));
  EXPECT_FALSE(menuBarChanged);  // drawn and cleared by the update
}

}  // namespace
