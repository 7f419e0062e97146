// The text forms of Coarsen, Refine, Attach, Detach, Move To, Child and Parent,
// chosen from the menus while a text is edited, and deleting linked objects.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "edit/edit.h"
#include "editor/status.h"
#include "editor/windows.h"
#include "platform/testing.h"
#include "tests/shell/scripted_user.h"
#include "tests/text/hypertext_fixture.h"
#include "text/text_internal.h"

namespace {

// Drives the editor like a user: each check builds boxes with marked texts on a page, links them
// as text parent and child, opens one text with F2, sets its selection and then runs a command on
// that selection. Results are read back as marked text, text flags, parent fields and message
// boxes. The editor's globals, such as textMode, textEditing and currentObject, carry state from
// one step to the next, so a text must be open before a command is chosen. The table rows share
// one fixture and clean up between them; paste targets and Form have tests of their own.
constexpr int16_t kMakeUpMenu = 3;
constexpr int16_t kPageMenu = 4;
constexpr int16_t kGroupMenu = 5;
constexpr int kQtF2 = 0x01000031;
constexpr int kQtLeft = 0x01000012;

// The rows of the table below reach the fixture through a pointer: all public.
class TextChildrenTest : public HypertextTest {
 public:
  void SetUp() override {
    // The base fixture goes first because the scripted user attaches to its record_. TearDown goes
    // the other way round, detaching before the base takes its state down.
    HypertextTest::SetUp();
    user_.Attach(record_);
  }
  void TearDown() override {
    user_.Detach();
    HypertextTest::TearDown();
  }

  // The key pressed and released, with the text it types.
  void PressKey(int qtKey, const char* text = nullptr) {
    TestHostKey(qtKey, 0, 0, text, true);
    TestHostKey(qtKey, 0, 0, text, false);
    // Both key events are handled here, before a caller sends another key. A failed ASSERT returns
    // from this helper alone, and the calling test goes on.
    ASSERT_TRUE(Run());
  }
  // Text display off, as F2 turns it off, ending any editing.
  void TextOff() {
    // F2 is a toggle, so it is pressed just when text display is on; pressed while off it would
    // open a text instead.
    if (textMode) PressKey(kQtF2);
    ASSERT_FALSE(textMode);
  }
  // Text editing turned on with F2 while the object is current, [s, e] selected.
  void EditText(BlockNum object, int16_t s, int16_t e) {
    // Starting from text display off makes the F2 below turn it on, whatever the step before left
    // behind, and the object must be current by then because F2 opens the current object's text.
    TextOff();
    SetCurrentObject(object, 0);
    ASSERT_TRUE(Run());
    PressKey(kQtF2);
    ASSERT_TRUE(textMode);
    ASSERT_NE(textEditing, 0u);
    // Makes sure the open record belongs to this object before the selection is set through
    // textEditing.
    ASSERT_EQ(textEditing, static_cast<Handle>(GetBlockField(object, SEL_TEXT)));
    SetTextSelection(s, e, textEditing);
    ASSERT_TRUE(Run());
  }
  void EditText(BlockNum object, int16_t caret) { EditText(object, caret, caret); }
  // Each character as its key; '<' and '>' are the guillemet keys.
  void TypeKeys(const std::string& s) {
    for (char c : s) {
      if (c == '<' || c == '>') {
        // The key code is the character's Latin-1 value, while the text sent with it is the same
        // character in UTF-8, two bytes.
        PressKey(c == '<' ? 0xAB : 0xBB, c == '<' ? "\xC2\xAB" : "\xC2\xBB");
        continue;
      }
      const char text[2] = {c, 0};
      // A letter's key code is that of its capital, so 'g' is sent as key 'G' with the text "g";
      // digits and spaces are their own key codes.
      PressKey(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c, text);
    }
  }

  // Chooses the menu item; `click`, when given, is the press on the page the
  // command's pick ends on.
  void Choose(int16_t menu, const char* item, int16_t command, const Point* click = nullptr) {
    user_.Move(0, 0);
    // The steps are queued here and carried out by Play, so the press can be scripted before the
    // command that waits for it has started.
    user_.Do(std::string("choose ") + item,
             [menu, item] { EXPECT_TRUE(ChooseMenuItem(menu, item)); });
    if (click) {
      // The press must come while the command is running its pick. Before that it would be an
      // ordinary click on the page and could change the current object or the selection.
      user_.During(item, [command] { return runningCommand == command; });
      user_.Press(click->h, click->v).AnyMoment().Release(click->h, click->v);
    }
    EXPECT_TRUE(user_.Play());
    ASSERT_TRUE(Run());
  }

  // Joins the texts of the message boxes, each followed by "|", and empties the list, so a second
  // call reports just what came after the first. An empty string means that no message was shown.
  static std::string Alerts() {
    std::string all;
    for (const HostMessageBox& b : HostMessageBoxes())
      all += b.text + "|";
    ClearHostMessageBoxes();
    return all;
  }
  // Checks the flag and the parent field together, since the flag alone would also be set on a
  // child of some other text.
  static bool ChildOf(BlockNum child, BlockNum parent) {
    return TestBlockFlag(child, FLAG_TEXT_CHILD) && GetBlockField(child, SEL_TEXT_PARENT) == parent;
  }
  // The rows take this as the box Coarsen made. If nothing was made it gives a node that was there
  // before, which is why they compare it with the edited node.
  BlockNum LastNode() const { return LastChild(PageStub(page_, NODE_STUB)); }
  BlockNum NewShownPage(WindowRecord** record) { return ShowNewPage(record); }

  ScriptedUser user_;
};

// One row of the table: what it shows, and the steps with their checks.
struct Case {
  const char* name;
  std::function<void(TextChildrenTest*)> run;
};

TEST_F(TextChildrenTest, TextTreeEditsFromTheMenus) {
  const Case cases[] = {
      {"Coarsen of two in one two three moves it to a new box, a text child",
       [](TextChildrenTest* t) {
         const BlockNum node = t->AddBox(-150, -100);
         PutText(node, "one two three");
         SetTextScrap(reinterpret_cast<const uint8_t*>("kept"), 4);
         // In "one two three" the range 4 to 7 is "two"; the spaces on both sides stay in the
         // parent's text.
         t->EditText(node, 4, 7);
         t->Choose(kGroupMenu, "Coarsen", CMD_COARSEN);
         const BlockNum box = t->LastNode();
         ASSERT_NE(box, node);
         EXPECT_EQ(MarkedText(node), "one " + Ref(box) + " three");
         EXPECT_EQ(MarkedText(box), "two");
         // The text went through the text clipboard, which holds what it held.
         EXPECT_EQ(std::string(reinterpret_cast<const char*>(TextScrapBytes()),
                               static_cast<size_t>(TextScrapLength())),
                   "kept");
         EXPECT_TRUE(ChildOf(box, node));
         EXPECT_TRUE(TestBlockFlag(node, FLAG_TEXT_PARENT));
         EXPECT_FALSE(TestBlockFlag(box, FLAG_TEXT_PARENT));
       }},
      {"Coarsen with an empty selection makes an empty box and a reference at the caret",
       [](TextChildrenTest* t) {
         const BlockNum node = t->AddBox(-150, -100);
         PutText(node, "one two");
         // Offset 3 lies between "one" and the space, so the reference lands before the space.
         t->EditText(node, 3);
         t->Choose(kGroupMenu, "Coarsen", CMD_COARSEN);
         const BlockNum box = t->LastNode();
         ASSERT_NE(box, node);
         EXPECT_EQ(MarkedText(node), "one" + Ref(box) + " two");
         EXPECT_EQ(MarkedText(box), "");
         EXPECT_TRUE(ChildOf(box, node));
       }},
      {"Refine inside the reference puts the text back, and the box's references with it",
       [](TextChildrenTest* t) {
         const BlockNum node = t->AddBox(-150, -100), inner = t->AddBox(150, 100);
         PutText(node, "one two " + Ref(inner) + " three");
         Link(node, inner);
         // The reference starts at 8, after "one " and "two ", so the range takes in "two " and
         // the whole reference: 4 to 14 when the number has two digits.
         t->EditText(node, 4, static_cast<int16_t>(8 + Ref(inner).size()));
         t->Choose(kGroupMenu, "Coarsen", CMD_COARSEN);
         const BlockNum box = t->LastNode();
         EXPECT_EQ(MarkedText(box), "two " + Ref(inner));
         // The reference moved into the new box, so the object it names must change parents with
         // it.
         EXPECT_TRUE(ChildOf(inner, box));
         EXPECT_TRUE(TestBlockFlag(box, FLAG_TEXT_PARENT));

         // The text is now "one ", the new box's reference and " three". The reference starts at 4
         // and its two opening markers end at 6, so the caret stands right before the number.
         t->EditText(node, 6);
         t->Choose(kGroupMenu, "Refine", CMD_REFINE);
         EXPECT_EQ(MarkedText(node), "one two " + Ref(inner) + " three");
         EXPECT_FALSE(IsValidBlock(box));
         EXPECT_TRUE(ChildOf(inner, node));
         // The node has lost the box but got the inner object back, so it is still a text parent.
         EXPECT_TRUE(TestBlockFlag(node, FLAG_TEXT_PARENT));
         EXPECT_EQ(t->Alerts(), "");
       }},
      {"Refine with the caret outside any reference says so",
       [](TextChildrenTest* t) {
         const BlockNum node = t->AddBox(-150, -100);
         PutText(node, "plain");
         t->EditText(node, 2);
         // The menu greys Refine off a reference; the accelerator still reaches it.
         DoCommand(CMD_REFINE, 7);
         EXPECT_EQ(t->Alerts(), std::string(MessageText(157)) + "|");
         EXPECT_EQ(MarkedText(node), "plain");
       }},
      {"Refine that would make the text too long says so and changes nothing",
       [](TextChildrenTest* t) {
         const BlockNum node = t->AddBox(-150, -100), child = t->AddBox(150, -100);
         PutText(node, "a " + Ref(child) + " b");
         // The reference's 6 bytes go, 4 stay: 32764 more make one too many.
         ASSERT_EQ(Ref(child).size(), 6u);
         // One byte less would give 4 + 32763 = 32767, the largest value an int16_t holds.
         PutText(child, std::string(32764, 'x'));
         Link(node, child);
         t->EditText(node, 4);
         t->Choose(kGroupMenu, "Refine", CMD_REFINE);
         // The same message answers a caret outside any reference, so the checks below are what
         // show that both texts and the link were left alone.
         EXPECT_EQ(t->Alerts(), std::string(MessageText(157)) + "|");
         EXPECT_EQ(MarkedText(node), "a " + Ref(child) + " b");
         EXPECT_EQ(TextLength(TextForObject(child)), 32764);
         EXPECT_TRUE(ChildOf(child, node));
       }},
      {"Detach inside a reference deletes only the reference",
       [](TextChildrenTest* t) {
         const BlockNum node = t->AddBox(-150, -100), child = t->AddBox(150, -100);
         PutText(node, "a " + Ref(child) + " b");
         PutText(child, "kept");
         Link(node, child);
         t->EditText(node, 4);
         t->Choose(kGroupMenu, "Detach", CMD_DETACH);
         // Just the reference goes; the space on each side of it stays, which leaves two in a row.
         EXPECT_EQ(MarkedText(node), "a  b");
         EXPECT_TRUE(IsValidBlock(child));
         EXPECT_EQ(MarkedText(child), "kept");
         EXPECT_FALSE(TestBlockFlag(child, FLAG_TEXT_CHILD));
         // The child was the node's only one, so the parent flag goes with it.
         EXPECT_FALSE(TestBlockFlag(node, FLAG_TEXT_PARENT));
       }},
      {"Refine of a reference typed by hand removes the reference and deletes nothing",
       [](TextChildrenTest* t) {
         const BlockNum node = t->AddBox(-150, -100), other = t->AddBox(150, -100);
         PutText(node, "a " + Ref(other) + " b");
         PutText(other, "its own");
         // No Link was made, so the other object is not a text child although the text names it.
         // That is why Refine neither takes over its text nor deletes it.
         t->EditText(node, 4);
         t->Choose(kGroupMenu, "Refine", CMD_REFINE);
         EXPECT_EQ(MarkedText(node), "a  b");
         EXPECT_TRUE(IsValidBlock(other));
         EXPECT_EQ(MarkedText(other), "its own");
       }},
      {"A reference typed as see 12 is followed by Child",
       [](TextChildrenTest* t) {
         const BlockNum node = t->AddBox(-150, -100), target = t->AddBox(150, 100);
         const std::string typed = "go <<see " + std::to_string(target) + ">> now";
         // The node has no text yet; turning editing on gives it an empty one to type into.
         t->EditText(node, 0);
         t->TypeKeys(typed);
         ASSERT_EQ(MarkedText(node), typed);
         // The caret starts at the end and moves left one byte a press, stopping at 6. "go " and
         // the two markers take 0 to 4, so 6 is inside the word "see", within the reference but
         // away from the number.
         for (size_t i = typed.size(); i > 6; --i)
           t->PressKey(kQtLeft);
         ASSERT_EQ(text_internal::Record(textEditing)->selStart, 6);
         t->Choose(kPageMenu, "Child", CMD_CHILD);
         EXPECT_EQ(currentObject, target);
       }},
      {"Child to a block on another page shows that page and makes the block current",
       [](TextChildrenTest* t) {
         WindowRecord* second = nullptr;
         const BlockNum other = t->NewShownPage(&second);
         ASSERT_NE(other, 0);
         // The :: picks the free AddBox, which takes the page as its first argument; the fixture's
         // own takes a position alone.
         const BlockNum far = ::AddBox(other, 100, 100);
         ASSERT_EQ(SetCurrentPage(t->page_, 0), t->page_);
         const BlockNum node = t->AddBox(-150, -100);
         PutText(node, Ref(far));
         Link(node, far);
         t->EditText(node, 2);
         // Without this the later check on the top window would prove nothing, as the second
         // window might have been on top all along.
         ASSERT_NE(TopWindow(), second);
         t->Choose(kPageMenu, "Child", CMD_CHILD);
         EXPECT_EQ(currentPage, other);
         EXPECT_EQ(TopWindow(), second);
         EXPECT_EQ(currentObject, far);
       }},
      {"Child on a number that names no object says so",
       [](TextChildrenTest* t) {
         const BlockNum node = t->AddBox(-150, -100);
         // Eleven digits are more than 32 bits can hold, so the number must be turned down and not
         // wrapped round to some real object. The caret at 7 stands among the digits.
         PutText(node, "<<99999999999>>");
         t->EditText(node, 7);
         t->Choose(kPageMenu, "Child", CMD_CHILD);
         EXPECT_EQ(t->Alerts(), std::string(MessageText(155)) + "|");
         EXPECT_EQ(currentObject, node);
       }},
      {"Parent goes back to the reference in the parent's text",
       [](TextChildrenTest* t) {
         const BlockNum node = t->AddBox(-150, -100), child = t->AddBox(150, -100);
         // The first reference names 1 followed by the child's number: another block.
         PutText(node, "x <<1" + std::to_string(child) + ">> y " + Ref(child));
         PutText(child, "child");
         Link(node, child);
         t->EditText(child, 0);
         t->Choose(kPageMenu, "Parent", CMD_PARENT);
         EXPECT_EQ(currentObject, node);
         const auto record = static_cast<Handle>(GetBlockField(node, SEL_TEXT));
         const auto* r = static_cast<const TextRecord*>(HandleAddress(record));
         // The offset of the number's first digit in the second reference. With a two-digit child
         // it is 14, and the selection runs to 18, over the number and its closing markers.
         const auto at = static_cast<int16_t>(("x <<1" + std::to_string(child) + ">> y <<").size());
         EXPECT_EQ(r->selStart, at);
         EXPECT_EQ(r->selEnd, at + static_cast<int16_t>(std::to_string(child).size() + 2));
       }},
      {"Attach inserts a reference at the selection's start; the target keeps its text",
       [](TextChildrenTest* t) {
         const BlockNum node = t->AddBox(-150, -100), target = t->AddBox(150, 100);
         PutText(node, "hello");
         PutText(target, "own");
         // The range holds the first "l" and the second, and both are still there afterwards: the
         // reference goes in before them and replaces nothing.
         t->EditText(node, 2, 4);
         // A Point lists v before h, so {100, 150} is the place of the box added at h 150, v 100.
         const Point click = {100, 150};
         t->Choose(kGroupMenu, "Attach", CMD_ATTACH, &click);
         EXPECT_EQ(MarkedText(node), "he" + Ref(target) + "llo");
         EXPECT_EQ(MarkedText(target), "own");
         EXPECT_TRUE(ChildOf(target, node));
       }},
      {"Attaching a text child says so; attaching into one's own text tree does nothing",
       [](TextChildrenTest* t) {
         const BlockNum top = t->AddBox(-150, -100), node = t->AddBox(150, -100),
                        other = t->AddBox(-150, 100);
         PutText(top, Ref(node));
         Link(top, node);
         PutText(node, "mine");
         t->EditText(node, 2);
         // The first click is on the node's own text parent. Attaching it would close a loop in
         // the tree, and it is passed over without a message.
         const Point onTop = {-100, -150};
         t->Choose(kGroupMenu, "Attach", CMD_ATTACH, &onTop);
         EXPECT_EQ(t->Alerts(), "");
         EXPECT_EQ(MarkedText(node), "mine");
         EXPECT_FALSE(TestBlockFlag(top, FLAG_TEXT_CHILD));

         PutText(other, "child of top");
         // The second object is a sibling, not an ancestor, so its being a text child already is
         // the one reason left to refuse it.
         Link(top, other);
         t->EditText(node, 2);
         const Point onOther = {100, -150};
         t->Choose(kGroupMenu, "Attach", CMD_ATTACH, &onOther);
         EXPECT_EQ(t->Alerts(), std::string(MessageText(1058)) + "|");
         EXPECT_EQ(MarkedText(node), "mine");
         EXPECT_TRUE(ChildOf(other, top));
       }},
      {"Move To carries the selected text and its references to the object clicked",
       [](TextChildrenTest* t) {
         const BlockNum node = t->AddBox(-150, -100), target = t->AddBox(150, 100),
                        child = t->AddBox(0, 0);
         PutText(node, "a b " + Ref(child) + " c");
         Link(node, child);
         PutText(target, "xy");
         // The range starts at "b" and ends after the reference, 2 to 10 with a two-digit number.
         t->EditText(node, 2, static_cast<int16_t>(4 + Ref(child).size()));
         const Point click = {100, 150};
         t->Choose(kMakeUpMenu, "Move To...", CMD_MOVE_TO, &click);
         EXPECT_EQ(MarkedText(node), "a  c");
         // The moved text goes in front of what the target already held.
         EXPECT_EQ(MarkedText(target), "b " + Ref(child) + "xy");
         EXPECT_TRUE(ChildOf(child, target));
         EXPECT_FALSE(TestBlockFlag(node, FLAG_TEXT_PARENT));
         EXPECT_TRUE(TestBlockFlag(target, FLAG_TEXT_PARENT));
       }},
      {"Move To into a descendant of the moved text says so and moves nothing",
       [](TextChildrenTest* t) {
         const BlockNum node = t->AddBox(-150, -100), child = t->AddBox(150, 100);
         PutText(node, "a " + Ref(child) + " c");
         Link(node, child);
         // The range holds the child's own reference and the click is on that child, so the move
         // would put the child inside its own text.
         t->EditText(node, 0, static_cast<int16_t>(2 + Ref(child).size()));
         const Point click = {100, 150};
         t->Choose(kMakeUpMenu, "Move To...", CMD_MOVE_TO, &click);
         EXPECT_EQ(t->Alerts(), std::string(MessageText(156)) + "|");
         EXPECT_EQ(MarkedText(node), "a " + Ref(child) + " c");
       }},
      {"Deleting a text child removes its reference from the parent's text",
       [](TextChildrenTest* t) {
         const BlockNum node = t->AddBox(-150, -100), child = t->AddBox(150, -100);
         PutText(node, "x " + Ref(child) + " y");
         Link(node, child);
         ASSERT_TRUE(DeleteNode(child, DELETE_NO_ASK));
         EXPECT_EQ(MarkedText(node), "x  y");
         EXPECT_FALSE(TestBlockFlag(node, FLAG_TEXT_PARENT));
       }},
      {"Deleting a text parent leaves its children as ordinary objects",
       [](TextChildrenTest* t) {
         const BlockNum node = t->AddBox(-150, -100), child = t->AddBox(150, -100);
         PutText(node, "x " + Ref(child) + " y");
         PutText(child, "stays");
         Link(node, child);
         // The parent's text goes with its reference, and the child must lose its flag or it would
         // point to a parent that is gone.
         ASSERT_TRUE(DeleteNode(node, DELETE_NO_ASK));
         EXPECT_TRUE(IsValidBlock(child));
         EXPECT_FALSE(TestBlockFlag(child, FLAG_TEXT_CHILD));
         EXPECT_EQ(MarkedText(child), "stays");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearHostMessageBoxes();
    // A failed ASSERT inside a row returns from that row's lambda, so the clean-up below still
    // runs and the next row starts fresh.
    c.run(this);
    // Each row starts on an empty page.
    TextOff();
    SetCurrentObject(0, -1);
    // A row may have ended on another page. The nodes deleted below are those of page_; a second
    // page made by a row stays.
    SetCurrentPage(page_, 0);
    // The first child is read anew each time because the one before has been deleted. A refused
    // deletion ends the test, as the loop would otherwise meet the same node again and again.
    while (const BlockNum node = FirstChild(PageStub(page_, NODE_STUB)))
      ASSERT_TRUE(DeleteNode(node, DELETE_NO_ASK));
    ASSERT_TRUE(Run());
  }
}

// Where Paste goes while a text is edited: into the text a reference names when the
// caret is on it, nowhere when the selection would cut into a reference of a text
// parent, else into the edited text.
TEST_F(TextChildrenTest, PasteGoesIntoTheReferencedTextOrIsRefusedOverAReference) {
  const BlockNum node = AddBox(-150, -100), child = AddBox(150, -100), bare = AddBox(-150, 100);
  const std::string text = "ab " + Ref(child) + " cd " + Ref(bare) + " ef";
  PutText(node, text);
  PutText(child, "child text");
  Link(node, child);
  Link(node, bare);
  const Handle childRecord = TextForObject(child);
  // With two-digit numbers the child's reference covers 3 to 9, and onBare is 15, right after the
  // opening markers of the second reference.
  const auto afterChild = static_cast<int16_t>(("ab " + Ref(child)).size());
  const auto onBare = static_cast<int16_t>(("ab " + Ref(child) + " cd <<").size());
  struct Row {
    const char* name;
    int16_t start, end;
    int target;  // 0 refused, 1 the edited text, 2 the child's text
    // Whether the refusal comes with message 154; the refusals of a range over a reference are
    // silent.
    bool missingText;
  };
  // Caret 4 stands between the two opening markers and already counts as on the reference. A range
  // is refused even when it holds the reference whole, 1 to 10 with a two-digit number.
  const Row rows[] = {
      {"caret on the child's reference", 4, 4, 2, false},
      {"caret on a reference to an object without text", onBare, onBare, 0, true},
      {"range ending inside a reference", 0, 5, 0, false},
      {"range holding a whole reference", 1, static_cast<int16_t>(afterChild + 1), 0, false},
      {"caret in plain text", 1, 1, 1, false},
      {"range of plain text", 0, 2, 1, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ClearHostMessageBoxes();
    // Puts the child's caret away from 0, so that finding it at 0 later shows that TextPasteTarget
    // moved it there.
    SetTextSelection(7, 7, childRecord);
    EditText(node, r.start, r.end);
    const Handle got = TextPasteTarget(textEditing);
    const Handle want = r.target == 0 ? 0 : r.target == 1 ? textEditing : childRecord;
    EXPECT_EQ(got, want);
    if (r.target == 2) {
      const auto* c = static_cast<const TextRecord*>(HandleAddress(childRecord));
      EXPECT_EQ(c->selStart, 0);
      EXPECT_EQ(c->selEnd, 0);
    }
    EXPECT_EQ(Alerts(), r.missingText ? std::string(MessageText(154)) + "|" : "");
    // Asking for the target pastes nothing, so the edited text is the same after each row.
    EXPECT_EQ(MarkedText(node), text);
  }
}

}  // namespace

// Form while a text is edited groups the text tree: the object and its text
// descendants at every depth, or nothing when the tree leaves the page.
TEST_F(TextChildrenTest, FormGroupsTheTextTreeOnOnePage) {
  const BlockNum node = AddBox(-150, -100), inner = AddBox(150, 100), deeper = AddBox(150, -100);
  const BlockNum other = AddBox(-150, 100);
  PutText(node, "see " + Ref(inner));
  PutText(inner, "and " + Ref(deeper));
  // Two links make a chain, so the group of three shows that Form goes below the first level; the
  // fourth box has no link and stays out.
  Link(node, inner);
  Link(inner, deeper);
  EditText(node, 0);
  Choose(kGroupMenu, "Form", CMD_FORM);
  EXPECT_TRUE(groupMode);
  EXPECT_EQ(GroupMemberCount(), 3);
  for (BlockNum b : {node, inner, deeper})
    EXPECT_TRUE(IsGroupMember(b)) << b;
  EXPECT_FALSE(IsGroupMember(other));
  EXPECT_EQ(Alerts(), "");

  WindowRecord* second = nullptr;
  const BlockNum elsewhere = ::AddBox(NewShownPage(&second), 0, 0);
  ASSERT_TRUE(Run());
  // Showing the new page made it current, so the first page is brought back before its text is
  // edited.
  SetCurrentPage(page_, 0);
  PutText(deeper, "far " + Ref(elsewhere));
  // The object on the other page hangs below the deepest text, so Form has to follow the tree to
  // its end to find that it leaves the page.
  Link(deeper, elsewhere);
  // Ends the first group, so that group mode being off at the end shows that the second Form made
  // none.
  SetGroupMode(false);
  EditText(node, 0);
  Choose(kGroupMenu, "Form", CMD_FORM);
  EXPECT_EQ(Alerts(), "Group on more than one page.|");
  EXPECT_EQ(GroupMemberCount(), 0);
  EXPECT_FALSE(groupMode);
}
