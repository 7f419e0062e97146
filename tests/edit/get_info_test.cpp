// Get Info from the File menu: the group's dialog and the object's, every field as
// shown, and the dialogs closing by OK alone.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "edit/edit.h"
#include "editor/windows.h"
#include "objects/objects.h"
#include "platform/testing.h"
#include "resources/commands.h"
#include "tests/shell/shell_fixture.h"

namespace {

// Opens Get Info through the File menu and compares the text the dialog shows. Info() makes an
// object current, queues two dialog steps, chooses the menu item and returns fields 2 to 7, field
// n at index n - 2. The parameterized test runs once for each row of kInfoCases: the row's
// function builds an object on the fixture's page, and its strings are what the fields must show.
// The group's dialog has a test of its own, which also checks the caption and Escape.
constexpr int16_t kFileMenu = 0;
constexpr int kQtEscape = 0x01000000;

using Fields = std::array<std::string, 6>;  // fields 2 to 7

class GetInfoTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SetPrinterPageSize(CoordFromInt(576), CoordFromInt(756));
    page_ = ShowNewPage(&record_);
    ASSERT_NE(page_, 0);
  }

 public:
  // Public, like Subpage, because the functions in the case table are not members and call it
  // through a GetInfoTest pointer.
  BlockNum AddBox(int x, int y, int w = 40, int h = 30) {
    NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_BOX);
    t->centerX = CoordFromInt(x);
    t->centerY = CoordFromInt(y);
    t->width = CoordFromInt(w);
    t->height = CoordFromInt(h);
    t->attributes.linePattern = LINE_SOLID;
    return CreateNode(&pageDefaults, page_, t, 0, 0, nullptr, 2);
  }
  BlockNum Subpage(const char* name, int16_t number) {
    const BlockNum page = NewPage(number);
    SetPageNameAndNumber(page, name, number);
    return page;
  }

 protected:
  // Chooses Get Info with `object` current; the dialog's caption and fields as
  // shown, the OK button's focus, and whether Escape left it open before OK.
  Fields Info(BlockNum object, std::string* caption = nullptr, bool* escapeKeptIt = nullptr) {
    // With 0 the current object and the group stay as the caller left them, which the group's test
    // relies on.
    if (object) SetCurrentObject(object, 0);
    EXPECT_TRUE(Run());
    Fields fields;
    bool okFocused = false;
    // Queued before the menu item is chosen, as the dialog takes its answers while it is open. The
    // second step is reached only if the dialog outlived Escape; escapeKeptIt is set there and
    // nowhere else, so a caller starts it at false.
    AnswerNextDialog({[&](DialogHandle) {
                        if (caption) *caption = TestDialogCaption();
                        for (uint16_t f = 2; f <= 7; ++f) {
                          TestDialogItem item;
                          // A field that cannot be read stays an empty string, the same as a field
                          // shown without text.
                          if (ReadTestDialogItem(f, &item)) fields[f - 2] = item.text;
                        }
                        TestDialogItem ok;
                        okFocused = ReadTestDialogItem(1, &ok) && ok.focused;
                        TestDialogKey(kQtEscape);
                      },
                      [&](DialogHandle) {
                        if (escapeKeptIt) *escapeKeptIt = true;
                        TestClickDialogItem(1);
                      }});
    EXPECT_TRUE(ChooseMenuItem(kFileMenu, "Get Info"));
    EXPECT_TRUE(Run());
    EXPECT_TRUE(okFocused);
    return fields;
  }

  BlockNum page_ = 0;
  WindowRecord* record_ = nullptr;
};

TEST_F(GetInfoTest, AGroupOfOneShowsItsCountWithoutASingularAndEscapeKeepsItOpen) {
  const BlockNum node = AddBox(50, 50);
  SetCurrentObject(node, 0);
  SetGroup(&node, 1);
  ASSERT_TRUE(groupMode);
  std::string caption;
  bool kept = false;
  const Fields f = Info(0, &caption, &kept);
  EXPECT_EQ(caption, "Get Info");
  EXPECT_EQ(f[0], "Group with 1 items");
  EXPECT_TRUE(kept);
}

struct InfoCase {
  const char* name;
  // Called inside the test, once SetUp has made the page. The table is built before the tests
  // start, so it can hold no block numbers, only the means to make them.
  std::function<BlockNum(GetInfoTest*)> make;
  Fields expected;
};

class GetInfoCaseTest : public GetInfoTest, public ::testing::WithParamInterface<InfoCase> {};

TEST_P(GetInfoCaseTest, TheObjectDialogShowsEachField) {
  const BlockNum object = GetParam().make(this);
  // Info(0) would show whatever was current, so a failed setup has to stop here.
  ASSERT_NE(object, 0);
  const Fields f = Info(object);
  for (size_t i = 0; i < f.size(); ++i)
    EXPECT_EQ(f[i], GetParam().expected[i]) << "field " << i + 2;
}

const char* kNotParent = "Is not a text parent.";
const char* kNotChild = "Is not a text child.";

BlockNum NodeWithRegions(GetInfoTest* t, int count) {
  const BlockNum node = t->AddBox(100, 100, 120, 80);
  for (int i = 0; i < count; ++i)
    MakeRegion(node, t->AddBox(70 + 30 * i, 100, 10, 10));
  return node;
}

const InfoCase kInfoCases[] = {
    {"PlainNode",
     [](GetInfoTest* t) { return t->AddBox(50, 50); },
     {"Object is a Node.", "Has no regions.", kNotParent, kNotChild, "", ""}},
    {"NodeWithTwoRegions",
     [](GetInfoTest* t) { return NodeWithRegions(t, 2); },
     {"Object is a Node.", "Has 2 regions.", kNotParent, kNotChild, "", ""}},
    {"RegionWithItsOwnRegionAndASubpage",
     [](GetInfoTest* t) {
       const BlockNum node = NodeWithRegions(t, 1);
       // A node's first child is the list of its regions, and the first child of that list is the
       // region, hence two steps down.
       const BlockNum region = FirstChild(FirstChild(node));
       MakeRegion(region, t->AddBox(70, 100, 4, 4));
       // The subpage is a real page, yet the last two fields stay empty for a region, unlike for
       // the nodes below.
       SetBlockField(region, SEL_SUBPAGE, t->Subpage("Below", 3));
       return region;
     },
     {"Object is a Region.", "Has one region.", kNotParent, kNotChild, "", ""}},
    {"ConnectorWithOneRegion",
     [](GetInfoTest* t) {
       const BlockNum c =
           CreateConnector(&pageDefaults, currentPage, t->AddBox(50, 200), t->AddBox(250, 200));
       MakeRegion(c, t->AddBox(150, 170, 10, 10));
       return c;
     },
     {"Object is a Connector.", "Has one region.", kNotParent, kNotChild, "", ""}},
    {"AttachedNodeNamesItsPageAndNumber",
     [](GetInfoTest* t) {
       const BlockNum node = t->AddBox(50, 50);
       SetBlockField(node, SEL_SUBPAGE, t->Subpage("Details", 12));
       // The attachment decides the wording: with it field 6 reads "Has an attachment to", while a
       // node with a subpage alone "Is a coarse node for" it.
       SetBlockField(node, SEL_ATTACHMENT, 1);
       return node;
     },
     {"Object is a Node.", "Has no regions.", kNotParent, kNotChild, "Has an attachment to",
      "Details   # 12"}},
    {"CoarseNodeWithALongNameShowsNineteenCharacters",
     [](GetInfoTest* t) {
       const BlockNum node = t->AddBox(50, 50);
       // 25 letters, A to Y, of which the dialog shows the first 19, up to S.
       SetBlockField(node, SEL_SUBPAGE, t->Subpage("ABCDEFGHIJKLMNOPQRSTUVWXY", 7));
       return node;
     },
     {"Object is a Node.", "Has no regions.", kNotParent, kNotChild, "Is a coarse node for",
      "ABCDEFGHIJKLMNOPQRS   # 7"}},
    {"SubpageNamingNoPageShowsNoPage",
     [](GetInfoTest* t) {
       const BlockNum node = t->AddBox(50, 50);
       SetBlockField(node, SEL_SUBPAGE, t->AddBox(200, 50));  // a node, not a page
       return node;
     },
     {"Object is a Node.", "Has no regions.", kNotParent, kNotChild, "", ""}},
    {"TextParentAndChild",
     [](GetInfoTest* t) {
       const BlockNum node = t->AddBox(50, 50);
       SetBlockFlag(node, FLAG_TEXT_PARENT | FLAG_TEXT_CHILD, 1);
       return node;
     },
     {"Object is a Node.", "Has no regions.", "Is a text parent.", "Is a text child.", "", ""}},
};

// The row's name becomes part of the test's name, so it must be unique and made of characters
// gtest accepts there, without spaces.
INSTANTIATE_TEST_SUITE_P(GetInfo, GetInfoCaseTest, ::testing::ValuesIn(kInfoCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
