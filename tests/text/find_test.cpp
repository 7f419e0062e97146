// FindText: the case rule, replace and replace all, references kept whole, and the
// scopes' orders.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/app.h"
#include "platform/testing.h"
#include "shell/menus.h"
#include "tests/text/hypertext_fixture.h"
#include "text/text_links.h"

namespace {

// Fixture for searches run straight through FindText. Tests fill searchState with Search, start
// from the current object and its caret, then check the hit by the current object and its
// selection.
class FindTest : public HypertextTest {
 public:
  // Texts longer than the searchState buffers are cut to fit and still terminated. Kind and scope
  // are left alone, since the tests pass them to FindText. The zero lastObject makes the next
  // FindText a new search instead of a Find Next.
  void Search(const char* what, const char* with = "") {
    std::snprintf(searchState.search, sizeof searchState.search, "%s", what);
    std::snprintf(searchState.replace, sizeof searchState.replace, "%s", with);
    searchState.lastObject = 0;
  }
  // Cuts the selected range out of the marked text, so offsets count the bytes of references too.
  // A bare caret gives an empty string.
  static std::string Selected(BlockNum object) {
    int16_t s = 0, e = 0;
    Handle record = TextRecordOf(object);
    TextSelectionOf(record, &s, &e);
    return MarkedText(object).substr(static_cast<size_t>(s), static_cast<size_t>(e - s));
  }
};

TEST_F(FindTest, LettersMatchWhateverTheirCaseAndNothingElseDoes) {
  const BlockNum box = AddBox(50, 50);
  // "[" (0x5B) and "{" (0x7B) differ by 0x20, just as "A" and "a" do, and so do \xC4 and \xE4. A
  // comparison that ignored that bit for every byte would wrongly find both.
  PutText(box, "x ABC {y} \xC4");
  SetCurrentObject(box, 0);
  struct Case {
    const char* what;
    bool found;
  } cases[] = {{"abc", true}, {"aBc", true}, {"[", false}, {"{y}", true}, {"\xE4", false}};
  for (const Case& c : cases) {
    Search(c.what);
    // A hit leaves its word selected, so the caret goes back to 0 to give each case the same
    // start.
    SetTextSelection(0, 0, TextRecordOf(box));
    const int beeps = BeepCount();
    EXPECT_EQ(FindText(SCOPE_OBJECT, FIND_SEARCH), c.found) << c.what;
    EXPECT_EQ(BeepCount() - beeps, c.found ? 0 : 1) << c.what;
  }
}

TEST_F(FindTest, ReplaceAllGoesOnAfterEachReplacement) {
  const BlockNum box = AddBox(50, 50);
  PutText(box, "cat dog cat CAT");
  SetCurrentObject(box, 0);
  // The replacement holds "cat" itself, at offset 3. Searching must resume behind the inserted
  // text, or replace all would never end.
  Search("cat", "concatenate");
  EXPECT_TRUE(FindText(SCOPE_OBJECT, FIND_REPLACE_ALL));
  EXPECT_EQ(MarkedText(box), "concatenate dog concatenate concatenate");

  PutText(box, "one two one");
  Search("one", "1");
  // A single replace changes the first "one" only and leaves its replacement selected.
  EXPECT_TRUE(FindText(SCOPE_OBJECT, FIND_REPLACE));
  EXPECT_EQ(MarkedText(box), "1 two one");
  EXPECT_EQ(Selected(box), "1");
}

TEST_F(FindTest, AHitInsideAReferenceIsNotReplaced) {
  const BlockNum parent = AddBox(50, 50);
  const BlockNum child = AddBox(150, 50);
  PutText(child, "child");
  const std::string reference = Ref(child);
  PutText(parent, "a" + reference + "b");
  Link(parent, child);
  SetCurrentObject(parent, 0);
  // The child's number is searched for because its digits stand inside the reference. Replacing
  // them would break the link to the child.
  Search(std::to_string(child).c_str(), "zz");
  // The result is true because there was a hit, even though the text stays as it was.
  EXPECT_TRUE(FindText(SCOPE_OBJECT, FIND_REPLACE_ALL));
  EXPECT_EQ(MarkedText(parent), "a" + reference + "b");
}

TEST_F(FindTest, ScopesSearchOnFromObjectToObject) {
  const BlockNum a = AddBox(50, 50);
  const BlockNum b = AddBox(150, 50);
  const BlockNum c = AddBox(250, 50);
  PutText(a, "top " + Ref(c));
  // No text refers to b, so the hypertext search from a passes it by and lands in c, while the
  // page search reaches b first.
  PutText(b, "word in b");
  PutText(c, "word in c");
  Link(a, c);
  SetCurrentObject(a, 0);
  Search("word");
  EXPECT_FALSE(FindText(SCOPE_OBJECT, FIND_SEARCH));
  EXPECT_TRUE(FindText(SCOPE_HYPERTEXT, FIND_SEARCH));
  EXPECT_EQ(currentObject, c);
  // The hypertext hit made c current. Both the current object and lastObject must be set back, or
  // the page search would not start afresh from a.
  SetCurrentObject(a, 0);
  searchState.lastObject = 0;
  EXPECT_TRUE(FindText(SCOPE_PAGE, FIND_SEARCH));
  EXPECT_EQ(currentObject, b);
  EXPECT_EQ(Selected(b), "word");
  // Find Next goes on after the last hit.
  EXPECT_TRUE(FindText(SCOPE_PAGE, FIND_SEARCH));
  EXPECT_EQ(currentObject, c);
  // The search does not wrap round: b still holds "word", but nothing follows the hit in c.
  EXPECT_FALSE(FindText(SCOPE_PAGE, FIND_SEARCH));
  // A new search of the document starts at its root, whatever object is current.
  SetCurrentObject(c, 0);
  searchState.lastObject = 0;
  EXPECT_TRUE(FindText(SCOPE_DOCUMENT, FIND_SEARCH));
  EXPECT_EQ(currentObject, b);
}

// Hypertext order: each text up to a reference, then the referenced text, then on
// after the reference; Find Next climbs back from a child to just after its reference
// in the parent, within the tree of the text the search began in.
TEST_F(FindTest, HypertextReadsReferencedTextsWhereTheyStand) {
  const BlockNum a = AddBox(50, 50);
  const BlockNum b = AddBox(150, 50);
  const BlockNum c = AddBox(250, 50);
  PutText(c, "word c");
  PutText(b, "two " + Ref(c) + " word b");
  PutText(a, "one " + Ref(b) + " three word");
  Link(b, c);
  Link(a, b);
  SetCurrentObject(a, 0);
  Search("word");
  // "two " takes 4 bytes and the blank after the reference 1, so a reference of 5 bytes would put
  // "word" at 4 + 5 + 1 = 10. In a, " three " takes 7 bytes after the reference.
  const int16_t afterReference = static_cast<int16_t>(4 + Ref(c).size() + 1);
  const struct {
    BlockNum object;
    int16_t at;
  } hits[] = {{c, 0}, {b, afterReference}, {a, static_cast<int16_t>(4 + Ref(b).size() + 7)}};
  // lastObject is not reset between rounds, so each call goes on from the hit before it. The order
  // is c, b, a because each reference stands before the word in its own text.
  for (const auto& hit : hits) {
    EXPECT_TRUE(FindText(SCOPE_HYPERTEXT, FIND_SEARCH));
    EXPECT_EQ(currentObject, hit.object);
    int16_t s = 0, e = 0;
    TextSelectionOf(TextRecordOf(hit.object), &s, &e);
    EXPECT_EQ(s, hit.at) << hit.object;
    EXPECT_EQ(Selected(hit.object), "word");
  }
  EXPECT_FALSE(FindText(SCOPE_HYPERTEXT, FIND_SEARCH));
}

TEST_F(FindTest, AReplacementChangesTheDiagram) {
  const BlockNum box = AddBox(50, 50);
  PutText(box, "one");
  SetCurrentObject(box, 0);
  // Building the box may already have set the flag, so it is cleared to show the effect of
  // FindText alone.
  SetDiagramChanged(false);
  Search("two", "three");
  EXPECT_FALSE(FindText(SCOPE_OBJECT, FIND_REPLACE_ALL));
  EXPECT_FALSE(DiagramChanged);
  Search("one", "two");
  EXPECT_TRUE(FindText(SCOPE_OBJECT, FIND_REPLACE));
  EXPECT_TRUE(DiagramChanged);
}

// A text that refers to itself or its ancestor is searched once.
TEST_F(FindTest, HypertextCyclesEnd) {
  const BlockNum a = AddBox(50, 50);
  const BlockNum b = AddBox(150, 50);
  PutText(a, "a " + Ref(b) + Ref(a));
  PutText(b, "b " + Ref(a));
  SetCurrentObject(a, 0);
  // An absent word forces the search through every text it can reach, so it ends only if texts
  // already visited are not entered again.
  Search("missing");
  EXPECT_FALSE(FindText(SCOPE_HYPERTEXT, FIND_SEARCH));
}

// Find through the Text menu: the dialog shows the kept texts and choices, Ok stores
// what was typed and chosen, Find Next goes on and Find Beginning starts over.
TEST_F(FindTest, TheSearchAndReplaceDialogDrivesFindAndFindNext) {
  const BlockNum box = AddBox(50, 50);
  PutText(box, "Ab ab AB");
  SetCurrentObject(box, 0);
  ASSERT_TRUE(Run());
  SetTextMode(true);
  SetTextEditing(TextForObject(box));
  SetTextSelection(0, 0, textEditing);
  Search("kept", "old");
  UpdateMenus();
  ASSERT_TRUE(Run());
  TestDialogItem shown, scope;
  // The first step reads the items before typing over them, so shown and scope hold what the
  // dialog opened with. The scope and kind constants serve as item numbers too.
  AnswerNextDialog({[&](DialogHandle) {
                      EXPECT_EQ(TestDialogCaption(), "Search and Replace");
                      ReadTestDialogItem(5, &shown);
                      ReadTestDialogItem(SCOPE_OBJECT, &scope);
                      TestTypeDialogText(5, "ab");
                      TestTypeDialogText(9, "x");
                      TestClickDialogItem(FIND_REPLACE);
                    },
                    [](DialogHandle) { TestClickDialogItem(1); }});
  ASSERT_TRUE(ChooseMenuItem(6, "Find..."));
  ASSERT_TRUE(Run());
  EXPECT_EQ(shown.text, "kept");
  EXPECT_EQ(scope.check, 1);
  EXPECT_EQ(searchState.kind, FIND_REPLACE);
  EXPECT_EQ(searchState.scope, SCOPE_OBJECT);
  // From the caret at 0 the first match is "Ab", whatever its case. Each Find Next then replaces
  // one more.
  EXPECT_EQ(MarkedText(box), "x ab AB");
  ASSERT_TRUE(ChooseMenuItem(6, "Find Next"));
  ASSERT_TRUE(Run());
  EXPECT_EQ(MarkedText(box), "x x AB");
  ASSERT_TRUE(ChooseMenuItem(6, "Find Next"));
  ASSERT_TRUE(Run());
  EXPECT_EQ(MarkedText(box), "x x x");
  // A Find Next that finds nothing beeps and leaves the text open.
  const int beeps = BeepCount();
  ASSERT_TRUE(ChooseMenuItem(6, "Find Next"));
  ASSERT_TRUE(Run());
  EXPECT_EQ(BeepCount(), beeps + 1);
  EXPECT_EQ(textEditing, TextRecordOf(box));

  // Leaving through item 2 must keep the stored kind.
  AnswerNextDialog({[](DialogHandle) { TestClickDialogItem(2); }});
  ASSERT_TRUE(ChooseMenuItem(6, "Find..."));
  ASSERT_TRUE(Run());
  EXPECT_EQ(searchState.kind, FIND_REPLACE);
  ASSERT_TRUE(ChooseMenuItem(6, "Find Beginning"));
  ASSERT_TRUE(Run());
  int16_t s = 0, e = 0;
  // "x x x" no longer holds "ab", so Find Beginning leaves just the caret at 0.
  TextSelectionOf(TextRecordOf(box), &s, &e);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(e, 0);
}

TEST_F(FindTest, SelectToMatchingBracketUsesTheFivePairs) {
  const BlockNum box = AddBox(50, 50);
  SetCurrentObject(box, 0);
  struct Case {
    const char* text;
    int16_t at;
    const char* selected;
  } cases[] = {
      {"x{a{b}c}y", 1, "{a{b}c}"},
      {"(a(b)c)", 0, "(a(b)c)"},
      {"[a]", 0, "[a]"},
      {"begin x END y", 0, "begin x END"},
      {"{open", 0, ""},
      {"x}", 0, ""},
      {"BEGIN x end", 0, ""},  // the left bracket is compared exactly
  };
  // In the first case the inner "{" at 3 is closed by the "}" at 5, so the match for offset 1 is
  // the "}" at 7 and the selection runs from 1 to 8. Right brackets match in either case, as "END"
  // does. Without a pair nothing is selected.
  for (const Case& c : cases) {
    Handle record = PutText(box, c.text);
    SetTextSelection(c.at, c.at, record);
    SelectToMatchingBracket();
    EXPECT_EQ(Selected(box), c.selected) << c.text;
  }
}

}  // namespace
