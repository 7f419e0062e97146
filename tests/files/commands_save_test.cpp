// Saving: the unsaved-changes question in front of New, Open, Close and Exit, Save
// and Save As with the Close item, replacing a file, and a save that fails
// part-way (the old file survives under its name, one error, the dialog again).
#include <algorithm>
#include <cctype>

#include "resources/commands.h"
#include "tests/files/commands_fixture.h"

namespace {

using SaveTest = CommandsTest;

// Dialog 271's three answers in front of each command that closes the diagram.
struct QuestionCase {
  const char* item;
  uint16_t button;  // 1 Yes, 3 No, 2 Cancel
};

void PrintTo(const QuestionCase& c, std::ostream* os) {
  *os << c.item << " / button " << c.button;
}

class SaveQuestionTest : public CommandsTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(SaveQuestionTest, AnswerDecidesWhetherToSaveAndWhetherToGoOn) {
  const QuestionCase c = GetParam();
  const std::string item = c.item;
  MakeChangedDiagram();
  std::vector<std::string> captions;
  AnswerButton(c.button, &captions);
  // Yes saves the unnamed diagram: the save dialog comes first.
  if (c.button == 1) AnswerSaveDialog("ASKED", &captions);
  // Open goes on to its dialog, which is cancelled here.
  if (c.button != 2 && item == "Open...") AnswerButton(2, &captions);

  ASSERT_TRUE(ChooseMenuItem(0, c.item));
  bool running = Run();

  ASSERT_GE(captions.size(), 1u);
  EXPECT_EQ(captions[0], "Warning! - File Not Saved");
  EXPECT_EQ(Exists(Host("ASKED.DSD")), c.button == 1);
  if (c.button == 1) {
    ASSERT_GE(captions.size(), 2u);
    EXPECT_EQ(captions[1], "Save File");
  }
  if (c.button == 2) {
    // Cancel stops the command: nothing else was asked, the diagram stays.
    EXPECT_TRUE(running);
    EXPECT_EQ(captions.size(), 1u);
    EXPECT_EQ(PageCount(), 1);
    EXPECT_TRUE(DiagramChanged);
    return;
  }
  if (item == "Exit") {
    EXPECT_FALSE(running);
    return;
  }
  ASSERT_TRUE(running);
  if (item == "Open...") {
    EXPECT_EQ(captions.back(), "Open File");
    EXPECT_EQ(PageCount(), 1);  // the open dialog was cancelled: nothing replaced it
  } else if (item == "Close ") {
    EXPECT_EQ(PageCount(), 0);
    EXPECT_FALSE(DiagramChanged);
    EXPECT_EQ(CloseItem(), "Close ");
  } else {  // New: a fresh diagram with its first page
    EXPECT_EQ(PageCount(), 1);
    EXPECT_FALSE(DiagramChanged);
    EXPECT_FALSE(DiagramHasFileName());
    EXPECT_EQ(CloseItem(), "Close ");
  }
}

std::vector<QuestionCase> QuestionCases() {
  std::vector<QuestionCase> cases;
  for (const char* item : {"New", "Open...", "Close ", "Exit"})
    for (uint16_t button : {1, 3, 2})
      cases.push_back({item, button});
  return cases;
}

std::string QuestionCaseName(const ::testing::TestParamInfo<QuestionCase>& info) {
  static const char* const kAnswers[] = {"", "Yes", "Cancel", "No"};
  std::string name;
  for (const char* c = info.param.item; *c; ++c)
    if (isalpha(static_cast<unsigned char>(*c))) name += *c;
  return name + kAnswers[info.param.button];
}

INSTANTIATE_TEST_SUITE_P(Commands, SaveQuestionTest, ::testing::ValuesIn(QuestionCases()),
                         QuestionCaseName);

// Close keeps the page list, not its pages: nothing of them stays in its history.
TEST_F(SaveTest, CloseLeavesNoPageInThePageListHistory) {
  MakeChangedDiagram();
  ASSERT_TRUE(ChooseMenuItem(4, "New Page"));  // recorded in the page list's history
  ASSERT_TRUE(Run());
  ASSERT_EQ(PageCount(), 2);
  AnswerButton(3);  // do not save
  ASSERT_TRUE(ChooseClose());
  ASSERT_EQ(PageCount(), 0);
  for (int16_t slot = SEL_HISTORY; slot < SEL_HISTORY + 4; ++slot)
    EXPECT_EQ(GetBlockField(RootStub(PAGE_LIST), slot), BLOCK_ROOT) << "slot " << slot;
}

TEST_F(SaveTest, SaveAsWritesTheFileAndNamesItInTheCloseItem) {
  MakeChangedDiagram();
  SaveAs("first");  // upper-cased, with the default extension
  EXPECT_TRUE(Exists(Host("FIRST.DSD")));
  EXPECT_GT(ReadHostFile(Host("FIRST.DSD")).size(), 0u);
  EXPECT_EQ(CloseItem(), "Close C:\\FIRST.DSD");
  EXPECT_FALSE(DiagramChanged);
  EXPECT_TRUE(DiagramHasFileName());
  // An extension of its own is kept.
  SetDiagramChanged(true);
  SaveAs("second.xyz");
  EXPECT_TRUE(Exists(Host("SECOND.XYZ")));
  EXPECT_EQ(CloseItem(), "Close C:\\SECOND.XYZ");
  EXPECT_EQ(Names(drive_.path()), (std::vector<std::string>{"FIRST.DSD", "SECOND.XYZ", "WINDOWS"}));
}

TEST_F(SaveTest, SaveOfANamedUnchangedDiagramWritesNothing) {
  MakeChangedDiagram();
  SaveAs("KEPT");
  ASSERT_TRUE(Exists(Host("KEPT.DSD")));
  std::filesystem::remove(Host("KEPT.DSD"));
  // The item is greyed for an unchanged diagram; the command itself (as the frame's
  // shutdown runs it) does not write either.
  EXPECT_FALSE(GetMenuItemState(0, 3).enabled);
  DoCommand(CMD_SAVE, 2);
  Run();
  EXPECT_FALSE(Exists(Host("KEPT.DSD")));
  EXPECT_EQ(CloseItem(), "Close C:\\KEPT.DSD");
  // Changed, it is written under its name without a dialog.
  SetDiagramChanged(true);
  UpdateMenus();
  ASSERT_TRUE(Choose("Save"));
  EXPECT_TRUE(Exists(Host("KEPT.DSD")));
  EXPECT_FALSE(DiagramChanged);
}

TEST_F(SaveTest, ReplaceQuestionNoKeepsTheDialogAndTheFile) {
  WriteFile(Host("OLD.DSD"), "old bytes");
  MakeChangedDiagram();
  std::string shownAgain;
  AnswerNextMessageBox("No");
  AnswerNextDialog({[](DialogHandle) { TestTypeDialogText(15, "old"); },
                    [](DialogHandle) { TestClickDialogItem(1); },
                    [&](DialogHandle) {
                      TestDialogItem field;
                      ReadTestDialogItem(15, &field);
                      shownAgain = TestDialogCaption() + "|" + field.text;
                      TestClickDialogItem(2);
                    }});
  ASSERT_TRUE(Choose("Save As..."));
  EXPECT_EQ(shownAgain, "Save File|old");
  ASSERT_EQ(HostMessageBoxes().size(), 1u);
  const HostMessageBox& box = HostMessageBoxes()[0];
  EXPECT_EQ(box.caption, "OLD.DSD");
  EXPECT_EQ(box.text, "Replace existing file ?");
  EXPECT_EQ(box.buttons, (std::vector<std::string>{"Yes", "No"}));
  EXPECT_EQ(box.defaultButton, "No");
  EXPECT_EQ(ReadHostFile(Host("OLD.DSD")), "old bytes");
  EXPECT_TRUE(DiagramChanged);
  EXPECT_FALSE(DiagramHasFileName());
}

TEST_F(SaveTest, BadNameIsRefusedInTheDialog) {
  MakeChangedDiagram();
  std::vector<std::string> seen;
  AnswerNextDialog({[](DialogHandle) {
                      TestDialogItem save;
                      ReadTestDialogItem(1, &save);
                      EXPECT_FALSE(save.enabled);  // nothing typed yet
                      TestTypeDialogText(15, "BAD|NAME");
                    },
                    [](DialogHandle) { TestClickDialogItem(1); },
                    [&](DialogHandle) {
                      seen.push_back(TestDialogCaption());
                      TestClickDialogItem(2);
                    }});
  ASSERT_TRUE(Choose("Save As..."));
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"Bad filename"}));
  EXPECT_EQ(seen, (std::vector<std::string>{"Save File"}));
}

// A save whose disk fills up part-way, with and without the preference that deletes
// the old file first.
class FailingSaveTest : public CommandsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FailingSaveTest, OldFileSurvivesOneErrorAndTheDialogComesBack) {
  const bool removeFirst = GetParam();
  MakeChangedDiagram();
  SaveAs("FULL");
  const std::string before = ReadHostFile(Host("FULL.DSD"));
  ASSERT_GT(before.size(), 100u);
  ClearHostMessageBoxes();

  SetPreference(Preference::RemoveFileBeforeSave, removeFirst);
  SetDiagramChanged(true);
  UpdateMenus();
  // At the moment the disk fills, the name holds the whole old file, or (removed
  // first) nothing: never a part of the new one.
  std::string atFailure = "not reached";
  FailFileWritesAfter(
      100, [&] { atFailure = Exists(Host("FULL.DSD")) ? ReadHostFile(Host("FULL.DSD")) : "none"; });
  std::string again;
  AnswerNextDialog({[&](DialogHandle) {
    TestDialogItem field;
    ReadTestDialogItem(15, &field);
    again = TestDialogCaption() + "|" + field.text;
    FailFileWritesAfter(-1);
    TestClickDialogItem(2);
  }});
  ASSERT_TRUE(Choose("Save"));

  EXPECT_EQ(again, "Save File|C:\\FULL.DSD");  // with the name last used
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"Disk full"}));
  if (removeFirst) {
    EXPECT_EQ(atFailure, "none");
    EXPECT_FALSE(Exists(Host("FULL.DSD")));
  } else {
    EXPECT_EQ(atFailure, before);
    EXPECT_EQ(ReadHostFile(Host("FULL.DSD")), before);
  }
  // No backup or half-written file is left beside it.
  std::vector<std::string> expected = {"WINDOWS"};
  if (!removeFirst) expected.insert(expected.begin(), "FULL.DSD");
  EXPECT_EQ(Names(drive_.path()), expected);
  EXPECT_TRUE(DiagramChanged);
  EXPECT_EQ(OpenFileCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Preference, FailingSaveTest, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "RemoveFileFirst" : "KeepBackup");
});

// The backup lies beside the diagram, so saving works on a drive other than the
// temporary one, and only the old file's own backup is touched.
TEST_F(SaveTest, SavingOverAFileOnAnotherDriveKeepsNoBackup) {
  TempDir other;
  ScopedEnv drives("ZOZADI_DRIVES", "C=" + drive_.path() + ";D=" + other.path());
  WriteFile(other / "~DES0000.TMP", "someone else's");
  MakeChangedDiagram();
  SaveAs("D:\\ELSE");
  ASSERT_TRUE(Exists(other / "ELSE.DSD"));
  SetDiagramChanged(true);
  UpdateMenus();
  ASSERT_TRUE(Choose("Save"));
  EXPECT_TRUE(Alerts().empty());
  EXPECT_FALSE(DiagramChanged);
  EXPECT_EQ(Names(other.path()), (std::vector<std::string>{"ELSE.DSD", "~DES0000.TMP"}));
  EXPECT_EQ(ReadHostFile(other / "~DES0000.TMP"), "someone else's");
}

}  // namespace
