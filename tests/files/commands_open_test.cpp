// Reading diagrams: Open (also of a read-only file), a file that cannot be opened,
// Revert with its question, and the diagram named on the command line.
#include <sys/fsuid.h>
#include <unistd.h>

#include "tests/files/commands_fixture.h"

namespace {

using OpenTest = CommandsTest;

// Answers the open dialog by typing a name and confirming it.
void AnswerOpenDialog(const std::string& name) {
  AnswerNextDialog({[name](DialogHandle) {
    TestTypeDialogText(15, name.c_str());
    TestClickDialogItem(1);
  }});
}

TEST_F(OpenTest, OpenReadsTheSavedDiagramBack) {
  MakeChangedDiagram();
  NewPage(2);
  SaveAs("TWO");
  ASSERT_TRUE(Choose("New"));
  ASSERT_EQ(PageCount(), 1);
  ASSERT_EQ(CloseItem(), "Close ");

  AnswerOpenDialog("two");  // upper-cased, with the default extension
  ASSERT_TRUE(Choose("Open..."));
  EXPECT_TRUE(Alerts().empty());
  EXPECT_EQ(PageCount(), 2);
  EXPECT_FALSE(DiagramChanged);
  EXPECT_EQ(CloseItem(), "Close C:\\TWO.DSD");
  EXPECT_EQ(OpenFileCount(), 0);
}

// Opening needs no write access (tests run as root here: the check of write
// access is then made with another user's file-system identity).
TEST_F(OpenTest, AReadOnlyFileOpens) {
  MakeChangedDiagram();
  SaveAs("RO");
  ASSERT_TRUE(ChooseClose());
  ASSERT_EQ(chmod(Host("RO.DSD").c_str(), 0444), 0);
  ASSERT_EQ(chmod(drive_.path().c_str(), 0755), 0);
  bool asOther = geteuid() == 0;
  if (asOther) setfsuid(65534);
  AnswerOpenDialog("RO.DSD");
  bool chosen = Choose("Open...");
  if (asOther) setfsuid(0);
  ASSERT_TRUE(chosen);
  EXPECT_TRUE(Alerts().empty());
  EXPECT_EQ(PageCount(), 1);
  EXPECT_EQ(CloseItem(), "Close C:\\RO.DSD");
}

TEST_F(OpenTest, AFileThatCannotBeOpenedLeavesTheDiagramAlone) {
  MakeChangedDiagram();
  SaveAs("MINE");
  SetDiagramChanged(true);
  AnswerButton(3);  // do not save the changes
  AnswerOpenDialog("MISSING");
  ASSERT_TRUE(Choose("Open..."));
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"Open failure"}));
  EXPECT_EQ(PageCount(), 1);
  // The diagram keeps its own file: a Save cannot go to the name that failed.
  EXPECT_EQ(CloseItem(), "Close C:\\MINE.DSD");
  EXPECT_EQ(SpecName(DiagramFile), "C:\\MINE.DSD");
  EXPECT_EQ(OpenFileCount(), 0);
}

TEST_F(OpenTest, RevertAsksFirstAndReloadsTheSavedVersion) {
  MakeChangedDiagram();
  SaveAs("REV");
  NewPage(2);
  SetDiagramChanged(true);
  UpdateMenus();

  std::vector<std::string> captions;
  AnswerButton(2, &captions);
  ASSERT_TRUE(Choose("Revert"));
  EXPECT_EQ(captions, (std::vector<std::string>{"Warning! - File Has Changed"}));
  EXPECT_EQ(PageCount(), 2);
  EXPECT_TRUE(DiagramChanged);

  AnswerButton(1);
  ASSERT_TRUE(Choose("Revert"));
  EXPECT_EQ(PageCount(), 1);
  EXPECT_FALSE(DiagramChanged);
  EXPECT_EQ(CloseItem(), "Close C:\\REV.DSD");
}

// The editor started with a file name: the diagram is read, the Close item names
// it, and the first Save asks for a name.
TEST_F(OpenTest, TheCommandLineNamesTheDiagramToOpen) {
  MakeChangedDiagram();
  SaveAs("CMD");
  StopEditorForTests();
  ClearHostMessageBoxes();

  bool second = false;
  ASSERT_TRUE(StartEditor("C:\\CMD.DSD", &second, true, 1024, 768));
  ASSERT_TRUE(Run());
  ASSERT_TRUE(startDone);
  EXPECT_TRUE(Alerts().empty());
  EXPECT_EQ(PageCount(), 1);
  EXPECT_EQ(CloseItem(), "Close C:\\CMD.DSD");
  EXPECT_FALSE(DiagramHasFileName());

  SetDiagramChanged(true);
  UpdateMenus();
  std::vector<std::string> captions;
  AnswerButton(2, &captions);
  ASSERT_TRUE(Choose("Save"));
  EXPECT_EQ(captions, (std::vector<std::string>{"Save File"}));
}

TEST_F(OpenTest, AMissingCommandLineFileLeavesAnEmptyDiagram) {
  StopEditorForTests();
  ClearHostMessageBoxes();
  bool second = false;
  ASSERT_TRUE(StartEditor("NOWHERE.DSD", &second, true, 1024, 768));
  ASSERT_TRUE(Run());
  ASSERT_TRUE(startDone);
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"Open failure"}));
  EXPECT_EQ(PageCount(), 0);
  EXPECT_EQ(CloseItem(), "Close ");
}

}  // namespace
