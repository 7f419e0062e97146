// The open dialog: its list of files, directories and drives, moving through them
// by double clicks, "..", typed patterns and drive names, and picking a file.
#include <algorithm>

#include "tests/files/commands_fixture.h"

namespace {

constexpr int kQtKeyBackspace = 0x01000003;

class OpenDialogTest : public CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    WriteFile(Host("A.DSD"), "not a diagram");
    WriteFile(Host("B.DSP"), "");
    WriteFile(Host("SUB/C.DSD"), "");
    WriteFile(other_ / "D1.DSD", "");
  }

  // What the dialog shows: the list, the directory (18) and the name field (15).
  struct Shown {
    std::vector<std::string> list;
    std::string directory;
    std::string name;
  };
  static Shown Read() {
    Shown s;
    TestDialogItem item;
    ReadTestDialogItem(16, &item);
    s.list = item.entries;
    ReadTestDialogItem(18, &item);
    s.directory = item.text;
    ReadTestDialogItem(15, &item);
    s.name = item.text;
    return s;
  }
  static int IndexOf(const std::string& entry) {
    TestDialogItem item;
    ReadTestDialogItem(16, &item);
    auto it = std::find(item.entries.begin(), item.entries.end(), entry);
    return it == item.entries.end() ? -1 : static_cast<int>(it - item.entries.begin());
  }
  static void Type(const char* text) {
    TestTypeDialogText(15, text);
    TestClickDialogItem(1);
  }

  TempDir other_;
  ScopedEnv moreDrives_{"ZOZADI_DRIVES", "C=" + drive_.path() + ";D=" + other_.path() + ";Z="};
};

using List = std::vector<std::string>;

TEST_F(OpenDialogTest, ListsAndMovesThroughDirectoriesPatternsAndDrives) {
  std::vector<Shown> shown;
  bool enabledWhenEmpty = true;
  AnswerNextDialog({
      [&](DialogHandle) {
        shown.push_back(Read());
        TestChooseDialogListEntry(16, IndexOf("[SUB]"), true);
      },
      [&](DialogHandle) {
        shown.push_back(Read());
        Type("..");
      },
      [&](DialogHandle) {
        shown.push_back(Read());
        Type("*.dsp");
      },
      [&](DialogHandle) {
        shown.push_back(Read());
        TestChooseDialogListEntry(16, IndexOf("[SUB]"), false);
      },
      [&](DialogHandle) {
        shown.push_back(Read());
        Type("D:");
      },
      [&](DialogHandle) {
        shown.push_back(Read());
        TestTypeDialogText(15, "");
        TestDialogKey(kQtKeyBackspace);
      },
      [&](DialogHandle) {
        TestDialogItem open;
        ReadTestDialogItem(1, &open);
        enabledWhenEmpty = open.enabled;
        TestClickDialogItem(2);
      },
  });
  ASSERT_TRUE(Choose("Open..."));

  ASSERT_EQ(shown.size(), 6u);
  const List drives = {"[-C-]", "[-D-]"};
  auto with = [&](List entries) {
    entries.insert(entries.end(), drives.begin(), drives.end());
    return entries;
  };
  EXPECT_EQ(shown[0].list, with({"A.DSD", "[SUB]", "[WINDOWS]"}));
  EXPECT_EQ(shown[0].directory, "C:\\");
  EXPECT_EQ(shown[0].name, "*.DSD");
  // A double click on a directory goes into it.
  EXPECT_EQ(shown[1].list, with({"C.DSD", "[..]"}));
  EXPECT_EQ(shown[1].directory, "C:\\SUB");
  EXPECT_EQ(shown[1].name, "*.DSD");
  // ".." goes back up.
  EXPECT_EQ(shown[2].list, with({"A.DSD", "[SUB]", "[WINDOWS]"}));
  EXPECT_EQ(shown[2].directory, "C:\\");
  // A typed pattern lists what it matches ...
  EXPECT_EQ(shown[3].list, with({"B.DSP", "[SUB]", "[WINDOWS]"}));
  EXPECT_EQ(shown[3].name, "*.dsp");
  // ... and a directory picked after it carries it along.
  EXPECT_EQ(shown[4].name, "SUB\\*.dsp");
  // A drive name lists that drive with the dialog's pattern.
  EXPECT_EQ(shown[5].list, with({"D1.DSD"}));
  EXPECT_EQ(shown[5].directory, "D:\\");
  EXPECT_EQ(shown[5].name, "*.DSD");
  EXPECT_FALSE(enabledWhenEmpty);
  // Cancelled: the diagram's name is as it was.
  EXPECT_FALSE(DiagramHasFileName());
}

TEST_F(OpenDialogTest, ADoubleClickOnAFileOpensIt) {
  AnswerNextDialog({[&](DialogHandle) { TestChooseDialogListEntry(16, IndexOf("A.DSD"), true); }});
  ASSERT_TRUE(Choose("Open..."));
  EXPECT_EQ(SpecName(DiagramFile), "C:\\A.DSD");
  // Its contents are no diagram: the reader said so, and the diagram is empty.
  EXPECT_FALSE(Alerts().empty());
  EXPECT_EQ(PageCount(), 0);
  EXPECT_EQ(CloseItem(), "Close ");
  EXPECT_EQ(OpenFileCount(), 0);
}

}  // namespace
