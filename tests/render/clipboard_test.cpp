// The Edit menu in the running editor, through its keys: Cut, Copy, Paste and Clear
// of objects and groups, their Undo and Redo, and the Undo item's text on the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "edit/edit.h"
#include "editor/state.h"
#include "editor/windows.h"
#include "objects/connectors.h"
#include "objects/nodes.h"
#include "pages/pages.h"
#include "platform/memory.h"
#include "platform/menu.h"
#include "render/render.h"
#include "resources/commands.h"
#include "shell/menus.h"
#include "store/records.h"
#include "tests/objects/dialog_steps.h"
#include "tests/shell/node_maker.h"
#include "tests/shell/scripted_user.h"
#include "tests/shell/shell_fixture.h"
#include "text/text.h"

namespace {

constexpr int16_t kEditMenu = 1;
constexpr int16_t kCreateMenu = 2;
constexpr int kKeyAlt = 0x01000023;

using Blocks = std::vector<BlockNum>;

class ClipboardTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SetPrinterPageSize(CoordFromInt(576), CoordFromInt(756));
    InitDefaultAttributes();
    page_ = ShowNewPage(&record_);
    ASSERT_NE(page_, 0);
    user_.Attach(record_);
  }
  void TearDown() override {
    user_.Detach();
    ShellTest::TearDown();
  }

  BlockNum AddBox(BlockNum page, int x, int y, int w = 60, int h = 40) {
    return MakeDefaultNode(page, TEMPLATE_BOX, x, y, w, h, 2);
  }

  static Blocks Children(BlockNum b) {
    Blocks out;
    for (BlockNum c = FirstChild(b); c && out.size() < 1000; c = NextSibling(c))
      out.push_back(c);
    return out;
  }
  static BlockNum Scrap() { return FirstChild(RootStub(CUT_COPY_STUB)); }
  static std::string UndoText() {
    UpdateMenusIfChanged();
    return GetMenuItemState(kEditMenu, 0).text;
  }
  static int Width(BlockNum b) { return CoordToInt(GetBlockField(b, SEL_WIDTH)); }
  static std::pair<int, int> Centre(BlockNum b) {
    return {CoordToInt(GetBlockField(b, SEL_CENTER_X)), CoordToInt(GetBlockField(b, SEL_CENTER_Y))};
  }

  // The Edit menu's keys, as the user presses them.
  void Cut() { Press(HOST_KEY_DELETE, HOST_SHIFT); }
  void Copy() { Press(HOST_KEY_INSERT, HOST_CONTROL); }
  void Paste(uint32_t more = 0) { Press(HOST_KEY_INSERT, HOST_SHIFT | more); }
  void Clear() { Press(HOST_KEY_DELETE, 0); }
  void Undo() { Press(HOST_KEY_BACKSPACE, HOST_ALT); }
  // The modifiers go down first and up after, as a user's fingers do.
  void Press(int key, uint32_t mods) {
    const std::pair<uint32_t, int> held[] = {
        {HOST_SHIFT, HOST_KEY_SHIFT}, {HOST_CONTROL, HOST_KEY_CONTROL}, {HOST_ALT, kKeyAlt}};
    uint32_t down = 0;
    for (const auto& [bit, qtKey] : held)
      if (mods & bit) user_.KeyDown(qtKey, down |= bit);
    user_.Key(key, mods);
    for (const auto& [bit, qtKey] : held)
      if (mods & bit) user_.KeyUp(qtKey, down &= ~bit);
    ASSERT_TRUE(user_.Play());
  }
  void Select(BlockNum object) {
    SetCurrentObject(object, 0);
    ASSERT_TRUE(Run());
  }
  // A connector made from a to b, made current and copied.
  void CopyNewConnector(BlockNum a, BlockNum b, BlockNum* made) {
    *made = CreateConnector(&pageDefaults, page_, a, b);
    ASSERT_TRUE(*made);
    Select(*made);
    Copy();
  }
  // While Paste runs, the user picks the pasted connector's ends (the node at
  // (200, 300), then the one at (100, 100)); the copy joins `from` to `to`.
  void PickPastedEnds(BlockNum from, BlockNum to) {
    user_.During("Paste", [] { return runningCommand == CMD_PASTE; });
    user_.Move(200, 300).Press(200, 300).AnyMoment().Release(200, 300);
    user_.During("Paste", [] { return runningCommand == CMD_PASTE; });
    user_.Move(100, 100).Press(100, 100).AnyMoment().Release(100, 100);
    user_.AnyMoment();
    ASSERT_TRUE(user_.Play());
    const Blocks connectors = Children(PageStub(page_, CONNECTOR_STUB));
    ASSERT_EQ(connectors.size(), 2u);
    EXPECT_EQ(GetBlockField(connectors[1], SEL_SOURCE), from);
    EXPECT_EQ(GetBlockField(connectors[1], SEL_DEST), to);
    EXPECT_EQ(currentObject, connectors[1]);
  }

  BlockNum page_ = 0;
  WindowRecord* record_ = nullptr;
  ScriptedUser user_;
};

// Copy keeps a copy at 100 %; Undo Copy brings back what the clipboard held before,
// Redo Copy the copy; the Undo item names each step.
TEST_F(ClipboardTest, CopyUndoCopyAndRedoCopyExchangeTheClipboards) {
  const BlockNum a = AddBox(page_, 100, 100), b = AddBox(page_, 250, 100, 80, 30);
  EXPECT_EQ(UndoText(), "&Undo\tAlt+Bksp");
  EXPECT_TRUE(IsMenuCommandGrayed(CMD_UNDO));
  Select(a);
  Copy();
  const BlockNum first = Scrap();
  ASSERT_NE(first, 0);
  EXPECT_EQ(Width(first), 60);
  EXPECT_EQ(UndoText(), "&Undo Copy\tAlt+Bksp");
  EXPECT_FALSE(IsMenuCommandGrayed(CMD_UNDO));

  Select(b);
  Copy();
  const BlockNum second = Scrap();
  ASSERT_NE(second, 0);
  EXPECT_NE(second, first);
  EXPECT_EQ(Width(second), 80);
  Undo();
  EXPECT_EQ(Scrap(), first);
  EXPECT_EQ(UndoText(), "&Redo Copy\tAlt+Bksp");
  Undo();
  EXPECT_EQ(Scrap(), second);
  EXPECT_EQ(UndoText(), "&Undo Copy\tAlt+Bksp");
  // Both pages' objects are untouched throughout.
  EXPECT_EQ(Children(PageStub(page_, NODE_STUB)), (Blocks{a, b}));
}

// Cut takes the node with its two connectors (and cuts the subpage link on both
// sides); Undo puts all three back in their lists and the link; Redo takes them again.
TEST_F(ClipboardTest, CutOfANodeWithConnectorsAndUndoCutRestoreAllThreeAndTheSubpageLink) {
  const BlockNum a = AddBox(page_, 100, 100), b = AddBox(page_, 300, 100),
                 c = AddBox(page_, 100, 300);
  const BlockNum ab = CreateConnector(&pageDefaults, page_, a, b);
  const BlockNum bc = CreateConnector(&pageDefaults, page_, b, c);
  ASSERT_TRUE(ab && bc);
  const BlockNum subpage = NewPage(2);
  SetBlockField(b, SEL_SUBPAGE, subpage);
  SetBlockField(subpage, SEL_COARSE_NODE, b);
  Select(b);
  Cut();
  EXPECT_EQ(Children(PageStub(page_, NODE_STUB)), (Blocks{a, c}));
  EXPECT_TRUE(Children(PageStub(page_, CONNECTOR_STUB)).empty());
  EXPECT_EQ(GetBlockField(subpage, SEL_COARSE_NODE), 0);
  EXPECT_EQ(GetBlockField(b, SEL_SUBPAGE), 0);
  EXPECT_EQ(currentObject, 0);
  EXPECT_EQ(GetBlockField(Scrap(), SEL_KIND), KIND_NODE);
  EXPECT_EQ(UndoText(), "&Undo Cut\tAlt+Bksp");

  Undo();
  EXPECT_EQ(Children(PageStub(page_, NODE_STUB)), (Blocks{a, b, c}));
  EXPECT_EQ(Children(PageStub(page_, CONNECTOR_STUB)), (Blocks{ab, bc}));
  EXPECT_EQ(GetBlockField(b, SEL_SUBPAGE), subpage);
  EXPECT_EQ(GetBlockField(subpage, SEL_COARSE_NODE), b);
  EXPECT_EQ(Scrap(), 0) << "the clipboard before the cut was empty";
  EXPECT_EQ(UndoText(), "&Redo Cut\tAlt+Bksp");

  Undo();
  EXPECT_EQ(Children(PageStub(page_, NODE_STUB)), (Blocks{a, c}));
  EXPECT_EQ(GetBlockField(subpage, SEL_COARSE_NODE), 0);
  EXPECT_NE(Scrap(), 0);
  // Another command ends the record: what it held is gone for good, and nothing
  // refers to the destroyed node.
  Select(a);
  Copy();
  EXPECT_FALSE(IsValidBlock(b));
  EXPECT_FALSE(IsValidBlock(ab));
  EXPECT_EQ(GetBlockField(subpage, SEL_COARSE_NODE), 0);
}

// Where a pasted node goes and at what size: copied at 200 % and pasted at 100 % it
// is half as large on the screen; it goes to the pointer, or with Ctrl to its own
// centre; Undo Paste takes it away and Redo Paste puts it back.
TEST_F(ClipboardTest, PasteScalesToThePageAndPlacesAtThePointerOrWithCtrlAtItsOwnCentre) {
  SetBlockField(page_, SEL_SCALE_X, 512);
  SetBlockField(page_, SEL_SCALE_Y, 512);
  // Made at the page's scale: twice the size given.
  const BlockNum big = AddBox(page_, 100, 80, 60, 40);
  ASSERT_EQ(Width(big), 120);
  Select(big);
  Copy();
  ASSERT_EQ(Width(Scrap()), 60);

  WindowRecord* other = nullptr;
  const BlockNum page2 = ShowNewPage(&other);
  ASSERT_NE(page2, 0);
  ASSERT_EQ(currentPage, page2);
  user_.Detach();
  user_.Attach(other);
  const struct {
    const char* name;
    uint32_t mods;
    std::pair<int, int> centre;
  } cases[] = {
      {"at the pointer", 0, {150, 120}},
      {"Ctrl: its own centre, from 200 % to 100 %", HOST_CONTROL, {50, 40}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(user_.Move(150, 120).Play());
    Paste(c.mods);
    const Blocks nodes = Children(PageStub(page2, NODE_STUB));
    ASSERT_EQ(nodes.size(), 1u) << c.name;
    const BlockNum pasted = nodes[0];
    EXPECT_EQ(Width(pasted), Width(big) / 2) << c.name;
    EXPECT_EQ(CoordToInt(GetBlockField(pasted, SEL_HEIGHT)), 40) << c.name;
    EXPECT_EQ(Centre(pasted), c.centre) << c.name;
    EXPECT_EQ(currentObject, pasted) << c.name;
    EXPECT_EQ(UndoText(), "&Undo Paste\tAlt+Bksp") << c.name;
    Undo();
    EXPECT_TRUE(Children(PageStub(page2, NODE_STUB)).empty()) << c.name;
    EXPECT_EQ(UndoText(), "&Redo Paste\tAlt+Bksp") << c.name;
    Undo();
    EXPECT_EQ(Children(PageStub(page2, NODE_STUB)), Blocks{pasted}) << c.name;
    Select(pasted);
    Clear();
    EXPECT_EQ(UndoText(), "&Undo Clear\tAlt+Bksp") << c.name;
  }
}

// A region made with Make Region, copied and pasted, comes back as a node of its own
// at the pointer, with nothing of its container left in it.
TEST_F(ClipboardTest, ARegionPastedBecomesANodeAtThePointer) {
  const BlockNum box = AddBox(page_, 100, 100, 120, 80), small = AddBox(page_, 100, 100, 30, 20);
  Select(small);
  // The pointer over the page, where the pick does not scroll it.
  user_.Move(100, 130).Do("choose Make Region",
                          [] { EXPECT_TRUE(ChooseMenuItem(kCreateMenu, "Make Region")); });
  user_.During("Make Region", [] { return runningCommand == CMD_MAKE_REGION; });
  user_.Move(100, 130).Click(100, 130);
  ASSERT_TRUE(user_.Play());
  ASSERT_EQ(GetBlockField(small, SEL_KIND), KIND_REGION);
  ASSERT_TRUE(user_.Pause().Click(100, 100).Play());  // the region is current
  ASSERT_EQ(currentObject, small);
  Copy();
  ASSERT_TRUE(user_.Move(300, 250).Play());
  Paste();
  const Blocks nodes = Children(PageStub(page_, NODE_STUB));
  ASSERT_EQ(nodes.size(), 2u);
  const BlockNum pasted = nodes[1];
  EXPECT_EQ(GetBlockField(pasted, SEL_KIND), KIND_NODE);
  for (int16_t s : {SEL_SUBPAGE, SEL_PORT_OF, SEL_RECT_OUTLINE})
    EXPECT_EQ(GetBlockField(pasted, s), 0) << s;
  EXPECT_EQ(Centre(pasted), std::make_pair(300, 250));
  EXPECT_EQ(Width(pasted), 30);
  EXPECT_EQ(currentObject, pasted);
  EXPECT_EQ(GetBlockField(small, SEL_KIND), KIND_REGION);  // the region stays in its box
  EXPECT_EQ(nodes[0], box);
  // Drawn where it lies, and clicked it is the one current.
  ASSERT_TRUE(user_.Pause().Click(100, 100).Pause().Click(300, 250).Play());
  EXPECT_EQ(currentObject, pasted);
  Undo();
  EXPECT_EQ(Children(PageStub(page_, NODE_STUB)), Blocks{box});
}

// A group goes to the clipboard as a container page with the members and the
// connectors between them (the one to an outsider stays behind); pasted, the copies
// form the new group around the pointer.
TEST_F(ClipboardTest, AGroupIsCopiedWithItsInnerConnectorsAndPastedAsTheNewGroup) {
  const BlockNum a = AddBox(page_, 100, 100), b = AddBox(page_, 200, 100),
                 out = AddBox(page_, 400, 300);
  ASSERT_TRUE(CreateConnector(&pageDefaults, page_, a, b));
  ASSERT_TRUE(CreateConnector(&pageDefaults, page_, b, out));
  const BlockNum members[] = {a, b};
  SetGroup(members, 2);
  ASSERT_TRUE(Run());
  Copy();
  const BlockNum container = Scrap();
  ASSERT_EQ(GetBlockField(container, SEL_KIND), KIND_PAGE);
  EXPECT_EQ(Children(PageStub(container, NODE_STUB)).size(), 2u);
  EXPECT_EQ(Children(PageStub(container, CONNECTOR_STUB)).size(), 1u);

  ASSERT_TRUE(user_.Move(300, 200).Play());
  Paste();
  const Blocks nodes = Children(PageStub(page_, NODE_STUB));
  ASSERT_EQ(nodes.size(), 5u);
  EXPECT_EQ(Blocks(GroupMembers(), GroupMembers() + GroupMemberCount()),
            (Blocks{nodes[3], nodes[4]}));
  EXPECT_TRUE(groupMode);
  EXPECT_EQ(Centre(nodes[3]), (std::pair<int, int>{250, 200}));
  EXPECT_EQ(Centre(nodes[4]), (std::pair<int, int>{350, 200}));
  const Blocks connectors = Children(PageStub(page_, CONNECTOR_STUB));
  ASSERT_EQ(connectors.size(), 3u);
  EXPECT_EQ(GetBlockField(connectors[2], SEL_SOURCE), nodes[3]);
  EXPECT_EQ(GetBlockField(connectors[2], SEL_DEST), nodes[4]);

  Undo();
  EXPECT_EQ(Children(PageStub(page_, NODE_STUB)), (Blocks{a, b, out}));
  EXPECT_EQ(Children(PageStub(page_, CONNECTOR_STUB)).size(), 2u);
  EXPECT_EQ(Blocks(GroupMembers(), GroupMembers() + GroupMemberCount()), (Blocks{a, b}));
}

// While a text is edited the commands work on it through the text clipboard; Undo
// puts back the text and the text clipboard as they were, Redo does it again.
TEST_F(ClipboardTest, TextCommandsAndTheirUndoAndRedo) {
  const BlockNum node = AddBox(page_, 150, 150, 200, 60);
  auto text = [node] {
    const Handle h = TextForObject(node);
    return std::string(reinterpret_cast<const char*>(TextBytes(h)), TextLength(h));
  };
  auto scrap = [] {
    return std::string(reinterpret_cast<const char*>(TextScrapBytes()), TextScrapLength());
  };
  const struct {
    const char* name;
    int16_t start, end;
    const char* item;  // the Edit menu's item, or nullptr for the key
    int key;
    uint32_t mods;
    const char* text;
    const char* scrap;
  } cases[] = {
      {"Cut", 6, 11, nullptr, HOST_KEY_DELETE, HOST_SHIFT, "hello  there", "world"},
      {"Copy", 0, 5, nullptr, HOST_KEY_INSERT, HOST_CONTROL, "hello world there", "hello"},
      {"Paste over a range", 6, 11, nullptr, HOST_KEY_INSERT, HOST_SHIFT, "hello old there", "old"},
      {"Paste at the caret", 0, 0, nullptr, HOST_KEY_INSERT, HOST_SHIFT, "oldhello world there",
       "old"},
      {"Clear", 5, 11, "Clear", 0, 0, "hello there", "old"},
  };
  for (const auto& c : cases) {
    SetCurrentObject(node, 0);
    ASSERT_TRUE(Run());
    SetTextMode(true);
    SetTextEditing(TextForObject(node));
    const uint8_t initial[] = "hello world there";
    SetTextSelection(0, TextLength(textEditing), textEditing);
    TextInsert(initial, 17, textEditing);
    SetTextScrap(reinterpret_cast<const uint8_t*>("old"), 3);
    scrapIsCurrent = true;  // nothing is taken from the system clipboard
    SetTextSelection(c.start, c.end, textEditing);
    ASSERT_TRUE(Run());
    if (c.item) {
      UpdateMenusIfChanged();
      ASSERT_TRUE(ChooseMenuItem(kEditMenu, c.item)) << c.name;
      ASSERT_TRUE(Run());
    } else {
      Press(c.key, c.mods);
    }
    EXPECT_EQ(text(), c.text) << c.name;
    EXPECT_EQ(scrap(), c.scrap) << c.name;
    Undo();
    EXPECT_EQ(text(), "hello world there") << c.name;
    EXPECT_EQ(scrap(), "old") << c.name;
    Undo();
    EXPECT_EQ(text(), c.text) << c.name;
    EXPECT_EQ(scrap(), c.scrap) << c.name;
  }
  // Select All Text selects the whole text.
  SetTextSelection(0, 0, textEditing);
  UpdateMenusIfChanged();
  ASSERT_TRUE(ChooseMenuItem(kEditMenu, "Select All Text"));
  ASSERT_TRUE(Run());
  const auto* r = static_cast<const TextRecord*>(HandleAddress(textEditing));
  EXPECT_EQ(r->selStart, 0);
  EXPECT_EQ(r->selEnd, TextLength(textEditing));
}

// A connector pasted asks for its ends, as the Connector command does: the copy
// joins the two picked, at the page's scale.
TEST_F(ClipboardTest, AConnectorIsPastedBetweenTheTwoNodesPicked) {
  const BlockNum a = AddBox(page_, 100, 100), b = AddBox(page_, 300, 100),
                 c = AddBox(page_, 200, 300);
  BlockNum ab = 0;
  ASSERT_NO_FATAL_FAILURE(CopyNewConnector(a, b, &ab));
  ASSERT_EQ(GetBlockField(Scrap(), SEL_KIND), KIND_CONNECTOR);
  user_.Move(0, 0).Do("choose Paste", [] { EXPECT_TRUE(ChooseMenuItem(kEditMenu, "Paste")); });
  ASSERT_NO_FATAL_FAILURE(PickPastedEnds(c, a));
  Undo();
  EXPECT_EQ(Children(PageStub(page_, CONNECTOR_STUB)), Blocks{ab});
}

// The same paste chosen with its key, Shift+Ins: the keys' releases come while the
// first end is being picked.
TEST_F(ClipboardTest, AConnectorPastedWithShiftInsPicksItsTwoEnds) {
  const BlockNum a = AddBox(page_, 100, 100), b = AddBox(page_, 300, 100),
                 c = AddBox(page_, 200, 300);
  BlockNum ab = 0;
  ASSERT_NO_FATAL_FAILURE(CopyNewConnector(a, b, &ab));
  user_.Move(0, 0).KeyDown(HOST_KEY_SHIFT, HOST_SHIFT).Key(HOST_KEY_INSERT, HOST_SHIFT);
  user_.KeyUp(HOST_KEY_SHIFT, 0);
  ASSERT_NO_FATAL_FAILURE(PickPastedEnds(c, a));
}

// Clear in group mode asks for the kinds in the "Clear Domain" dialog: Nodes takes the
// members with every connector attached to them and dissolves the group, Connectors
// only those between members; Cancel clears nothing; Undo puts back what went.
TEST_F(ClipboardTest, ClearOfAGroupRemovesTheKindsChosenAndUndoPutsThemBack) {
  const BlockNum a = AddBox(page_, 100, 100), b = AddBox(page_, 200, 100),
                 out = AddBox(page_, 400, 300);
  const BlockNum ab = CreateConnector(&pageDefaults, page_, a, b);
  const BlockNum bo = CreateConnector(&pageDefaults, page_, b, out);
  ASSERT_TRUE(ab && bo);
  const struct {
    const char* name;
    std::vector<uint16_t> clicks;  // Nodes 4, Node Regions 5, Connectors 6, Connector Regions 7
    uint16_t button;               // OK 1, Cancel 2
    Blocks nodes, connectors;
    bool group;
  } cases[] = {
      {"Nodes", {4}, 1, {out}, {}, false},
      {"Connectors", {7, 6}, 1, {a, b, out}, {bo}, true},
      {"Cancel", {4}, 2, {a, b, out}, {ab, bo}, true},
  };
  for (const auto& c : cases) {
    const BlockNum members[] = {a, b};
    SetGroup(members, 2);
    ASSERT_TRUE(Run());
    std::vector<DialogStep> steps;
    for (uint16_t id : c.clicks)
      steps.push_back(Click(id));
    steps.push_back(Click(c.button));
    AnswerNextDialog(steps);
    Clear();
    EXPECT_EQ(Children(PageStub(page_, NODE_STUB)), c.nodes) << c.name;
    EXPECT_EQ(Children(PageStub(page_, CONNECTOR_STUB)), c.connectors) << c.name;
    EXPECT_EQ(groupMode, c.group) << c.name;
    if (c.button == 2) {
      EXPECT_TRUE(IsMenuCommandGrayed(CMD_UNDO)) << c.name;
      continue;
    }
    EXPECT_EQ(UndoText(), "&Undo Clear\tAlt+Bksp") << c.name;
    Undo();
    EXPECT_EQ(Children(PageStub(page_, NODE_STUB)), (Blocks{a, b, out})) << c.name;
    EXPECT_EQ(Children(PageStub(page_, CONNECTOR_STUB)), (Blocks{ab, bo})) << c.name;
    EXPECT_EQ(Blocks(GroupMembers(), GroupMembers() + GroupMemberCount()), (Blocks{a, b}))
        << c.name;
    EXPECT_TRUE(groupMode) << c.name;  // the group as it was before the Clear
    EXPECT_EQ(UndoText(), "&Redo Clear\tAlt+Bksp") << c.name;
    Undo();
    EXPECT_EQ(Children(PageStub(page_, NODE_STUB)), c.nodes) << c.name;
    EXPECT_EQ(groupMode, c.group) << c.name;  // as the Clear left it
    Undo();
  }
}

// Undo of an alignment or a spread moves the objects back to their centres before,
// Redo to those after, as often as asked.
TEST_F(ClipboardTest, UndoAndRedoOfAlignmentAndSpreadMoveTheObjectsBackAndForth) {
  const BlockNum a = AddBox(page_, 100, 100, 20, 20), b = AddBox(page_, 130, 200, 20, 20),
                 c = AddBox(page_, 300, 300, 20, 20);
  const struct {
    const char* name;
    int16_t menu;
    const char* item;
    int16_t command;
    Blocks members;
    const char* undo;
    const char* redo;
  } cases[] = {
      {"Spread",
       5,
       "Spread...",
       CMD_SPREAD,
       {a, b, c},
       "&Undo Spread\tAlt+Bksp",
       "&Redo Spread\tAlt+Bksp"},
      {"Align",
       7,
       "Left to Left",
       CMD_ALIGN_LEFT_TO_LEFT,
       {a, b},
       "&Undo Alignment\tAlt+Bksp",
       "&Redo Alignment\tAlt+Bksp"},
  };
  for (const auto& row : cases) {
    MoveObjectTo(a, CoordFromInt(100), CoordFromInt(100));
    MoveObjectTo(b, CoordFromInt(130), CoordFromInt(200));
    MoveObjectTo(c, CoordFromInt(300), CoordFromInt(300));
    SetGroup(row.members.data(), static_cast<int16_t>(row.members.size()));
    ASSERT_TRUE(Run());
    std::vector<std::pair<int, int>> before, after;
    for (BlockNum n : {a, b, c})
      before.push_back(Centre(n));
    const char* item = row.item;
    const int16_t menu = row.menu, command = row.command;
    if (command == CMD_SPREAD) AnswerNextDialog({Click(5), Click(1)});
    user_.Move(0, 0).Do(std::string("choose ") + item,
                        [menu, item] { EXPECT_TRUE(ChooseMenuItem(menu, item)); });
    if (command != CMD_SPREAD) {
      // The reference: the third box, pressed on while the command runs.
      user_.During(item, [command] { return runningCommand == command; });
      user_.Move(300, 300).Press(300, 300).AnyMoment().Release(300, 300);
    }
    user_.AnyMoment();
    ASSERT_TRUE(user_.Play()) << row.name;
    ASSERT_TRUE(Run());
    for (BlockNum n : {a, b, c})
      after.push_back(Centre(n));
    ASSERT_NE(after, before) << row.name;
    EXPECT_EQ(UndoText(), row.undo) << row.name;
    for (int round = 0; round < 2; ++round) {
      Undo();
      for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Centre(Blocks{a, b, c}[i]), before[i]) << row.name << " " << i;
      EXPECT_EQ(UndoText(), row.redo) << row.name;
      Undo();
      for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Centre(Blocks{a, b, c}[i]), after[i]) << row.name << " " << i;
      EXPECT_EQ(UndoText(), row.undo) << row.name;
    }
  }
}

// --- The system clipboard ----------------------------------------------------------------

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class SystemClipboardTest : public ClipboardTest {
 protected:
  std::filesystem::path Temp(const char* name) const { return drive_ / name; }
};

// Text leaves as UTF-8 with line feeds, "«»" for 171 and 187, and comes back in the
// editor's bytes; another program's change makes Paste take its text; text too long
// for a text leaves the text clipboard as it was.
TEST_F(SystemClipboardTest, TextGoesOutAsUtf8AndComesBackInTheEditorsBytes) {
  const BlockNum node = AddBox(page_, 150, 150, 300, 80);
  EditText(node,
           "a\xAB"
           "b\xBB\rc");
  Copy();
  EXPECT_EQ(TestReadClipboard("text/plain"), "a\u00ABb\u00BB\nc");
  EXPECT_TRUE(scrapIsCurrent);

  TestPutOutsideClipboard({{"text/plain", "x\u00ABy\u00BB\r\nz\u20AC"}});
  ASSERT_TRUE(Run());
  EXPECT_FALSE(scrapIsCurrent);
  SetTextSelection(0, TextLength(textEditing), textEditing);
  Paste();
  EXPECT_EQ(EditedText(), "x\xABy\xBB\rz\x80");

  SetTextScrap(reinterpret_cast<const uint8_t*>("kept"), 4);
  TestPutOutsideClipboard({{"text/plain", std::string(40000, 'q')}});
  ASSERT_TRUE(Run());
  SetTextSelection(0, TextLength(textEditing), textEditing);
  Paste();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(TextScrapBytes()), TextScrapLength()),
            "kept");
  EXPECT_EQ(EditedText(), "kept");
}

// A box copied stays in the editor: the system clipboard keeps what it held. An image
// from another program pastes as a picture node of its size that draws it; copied
// again, the node goes out as a placeable metafile and, when asked for, as a PNG of
// its size.
TEST_F(SystemClipboardTest, PicturesGoBothWaysAndOtherObjectsStayInside) {
  TestPutOutsideClipboard({{"text/plain", "keep"}});
  ASSERT_TRUE(Run());
  const BlockNum box = AddBox(page_, 100, 100);
  Select(box);
  Copy();
  EXPECT_EQ(TestReadClipboard("text/plain"), "keep");

  PixelBuffer image;
  image.width = 40;
  image.height = 30;
  image.pixels.assign(40 * 30, 0xFFFF0000u);
  ASSERT_TRUE(SavePng(image, Temp("red.png").c_str()));
  TestPutOutsideClipboard({{"image/png", FileBytes(Temp("red.png"))}});
  ASSERT_TRUE(Run());
  ASSERT_TRUE(user_.Move(300, 200).Play());
  Paste();
  const Blocks nodes = Children(PageStub(page_, NODE_STUB));
  ASSERT_EQ(nodes.size(), 2u);
  const BlockNum picture = nodes[1];
  EXPECT_EQ(GetBlockField(picture, SEL_SHAPE), SHAPE_PICTURE);
  EXPECT_EQ(Width(picture), 40);
  EXPECT_EQ(CoordToInt(GetBlockField(picture, SEL_HEIGHT)), 30);
  EXPECT_EQ(Centre(picture), (std::pair<int, int>{300, 200}));
  ASSERT_TRUE(Run());
  const PixelBuffer screen = GrabWindowClient(record_->window);
  const Rect& area = record_->port.portArea;
  EXPECT_EQ(screen.At(300 - area.left, 200 - area.top) & 0xFFFFFF, 0xFF0000u);

  Select(picture);
  Copy();
  const std::string wmf = TestReadClipboard("image/wmf");
  ASSERT_GT(wmf.size(), 22u + 18u);
  EXPECT_EQ(wmf.substr(0, 4), std::string("\xD7\xCD\xC6\x9A", 4));
  EXPECT_EQ(TestReadClipboard("image/x-wmf"), wmf);
  const std::string png = TestReadClipboard("image/png");
  ASSERT_FALSE(png.empty());
  {
    std::ofstream out(Temp("out.png"), std::ios::binary);
    out << png;
  }
  PixelBuffer back;
  ASSERT_TRUE(LoadImageFile(Temp("out.png").c_str(), &back));
  EXPECT_EQ(back.width, 40);
  EXPECT_EQ(back.height, 30);
  EXPECT_EQ(back.At(20, 15) & 0xFFFFFF, 0xFF0000u);
}

// What another program's picture becomes: an image as the deepest bitmap that keeps
// the picture within 32767 bytes, or scaled down as 8-bit grey when not even 1 bit
// per pixel fits; a metafile whose box is empty gets a frame of at least one unit,
// and one over the limit is nothing usable.
TEST_F(SystemClipboardTest, OutsidePicturesAreWrappedWithinTheSizeLimit) {
  auto placeable = [](int16_t w, int16_t h, size_t padding) {
    // A placeable header, then a metafile of one rectangle and `padding` extra words
    // of a record nobody plays.
    std::string m;
    auto w16 = [&m](uint32_t v) {
      m += static_cast<char>(v & 0xFF);
      m += static_cast<char>((v >> 8) & 0xFF);
    };
    w16(0xCDD7);
    w16(0x9AC6);
    w16(0);
    for (int16_t v : {int16_t{0}, int16_t{0}, w, h})
      w16(static_cast<uint16_t>(v));
    w16(72);
    w16(0);
    w16(0);
    uint16_t sum = 0;
    for (int i = 0; i < 10; ++i)
      sum ^= static_cast<uint16_t>(static_cast<uint8_t>(m[2 * i]) |
                                   (static_cast<uint8_t>(m[2 * i + 1]) << 8));
    w16(sum);
    const uint32_t words = 9 + 7 + static_cast<uint32_t>(3 + padding) + 3;
    w16(1), w16(9), w16(0x0300), w16(words & 0xFFFF), w16(words >> 16), w16(0);
    w16(static_cast<uint32_t>(3 + padding)), w16(0), w16(0);
    w16(7), w16(0), w16(0x041B), w16(10), w16(10), w16(0), w16(0);  // RECTANGLE
    w16(static_cast<uint32_t>(3 + padding) & 0xFFFF), w16(static_cast<uint32_t>(3 + padding) >> 16),
        w16(0x0001);
    for (size_t i = 0; i < padding; ++i)
      w16(0);
    w16(3), w16(0), w16(0);
    return m;
  };
  const struct {
    const char* name;
    int width, height;  // of the image, or 0 for the metafile below
    std::string wmf;
    int bits;          // per pixel in the picture's bitmap (0: none)
    int nodeW, nodeH;  // -1: scaled
  } cases[] = {
      {"small: 24 bits", 60, 50, "", 24, 60, 50},
      {"8 bits fit", 150, 150, "", 8, 150, 150},
      {"only 1 bit fits", 400, 300, "", 1, 400, 300},
      {"scaled down to 8-bit grey", 1000, 800, "", 8, -1, -1},
      {"metafile with an empty box", 0, 0, placeable(0, 0, 0), 0, 1, 1},
      // Nothing usable: the object clipboard pastes what it held, the case before's.
      {"metafile over the limit", 0, 0, placeable(50, 40, 17000), 0, 1, 1},
  };
  for (const auto& c : cases) {
    for (BlockNum n : Children(PageStub(page_, NODE_STUB)))
      DestroyBlock(n);
    if (c.width) {
      PixelBuffer image;
      image.width = c.width;
      image.height = c.height;
      for (int i = 0; i < c.width * c.height; ++i)
        image.pixels.push_back(0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8));
      ASSERT_TRUE(SavePng(image, Temp("in.png").c_str()));
      TestPutOutsideClipboard({{"image/png", FileBytes(Temp("in.png"))}});
    } else {
      TestPutOutsideClipboard({{"image/wmf", c.wmf}});
    }
    ASSERT_TRUE(Run());
    SetCurrentObject(0, 0);
    ASSERT_TRUE(Run());
    Paste();
    const Blocks nodes = Children(PageStub(page_, NODE_STUB));
    ASSERT_EQ(nodes.size(), 1u) << c.name;
    const auto* p = static_cast<const PictureRecord*>(
        HandleAddress(static_cast<Handle>(GetBlockField(nodes[0], SEL_GEOMETRY))));
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_LE(p->size, 32767) << c.name;
    const int w = Width(nodes[0]), h = CoordToInt(GetBlockField(nodes[0], SEL_HEIGHT));
    if (c.nodeW > 0) {
      EXPECT_EQ(w, c.nodeW) << c.name;
      EXPECT_EQ(h, c.nodeH) << c.name;
    } else {
      // The aspect ratio kept, and as large as fits.
      EXPECT_NEAR(w * 800.0 / h, 1000.0, 12.0) << c.name;
      EXPECT_GT(w * h, 25000) << c.name;
    }
    if (c.bits) {
      const auto* bits = static_cast<const uint8_t*>(MemLock(p->metafile));
      // The header (18), the record's size, function and parameters (28), then the
      // bitmap's info header, whose bit count is at 14.
      EXPECT_EQ(bits[18 + 28 + 14], c.bits) << c.name;
      MemUnlock(p->metafile);
    }
  }
}

}  // namespace
