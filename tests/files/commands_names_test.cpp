// What a name typed into the file dialogs reaches: a host path keeps its case, a
// DOS name finds a file whatever the case of its name on disk, and a name that is
// no regular file (a FIFO) fails to open at once.
#include <sys/stat.h>

#include "tests/files/commands_fixture.h"
#include "tests/platform/fifo_watchdog.h"

namespace {

using NamesTest = CommandsTest;
using List = std::vector<std::string>;

// Answers the open dialog by typing a name and confirming it.
void AnswerOpenDialog(const std::string& name) {
  AnswerNextDialog({[name](DialogHandle) {
    TestTypeDialogText(15, name.c_str());
    TestClickDialogItem(1);
  }});
}

TEST_F(NamesTest, AHostPathKeepsItsCaseInBothDialogs) {
  TempDir host;  // its name has a dot: only a path's last part decides the extension
  std::filesystem::create_directories(host / "x");
  const std::string diagram = host / "x/diag.dsd";
  MakeChangedDiagram();
  SaveAs(diagram);
  EXPECT_TRUE(Alerts().empty());
  EXPECT_EQ(Names(host / "x"), List{"diag.dsd"});
  EXPECT_EQ(SpecName(DiagramFile), diagram);
  EXPECT_EQ(CloseItem(), "Close " + diagram);

  SetDiagramChanged(true);
  SaveAs(host / "x/other");
  EXPECT_EQ(Names(host / "x"), (List{"diag.dsd", "other.DSD"}));
  EXPECT_EQ(CloseItem(), "Close " + host / "x/other.DSD");

  struct Typed {
    std::string name;
    std::string opened;
  } cases[] = {{diagram, diagram}, {host / "x/other", host / "x/other.DSD"}};
  for (const Typed& t : cases) {
    ASSERT_TRUE(Choose("New"));
    AnswerOpenDialog(t.name);
    ASSERT_TRUE(Choose("Open..."));
    EXPECT_TRUE(Alerts().empty()) << t.name;
    EXPECT_EQ(PageCount(), 1) << t.name;
    EXPECT_EQ(CloseItem(), "Close " + t.opened);
  }
}

// The dialogs hand on DOS names upper-cased; the file they name is the one on disk
// whose name differs only in case.
TEST_F(NamesTest, ADosNameOpensTheFileWhateverTheCaseOfItsName) {
  MakeChangedDiagram();
  SaveAs("MIXED");
  std::filesystem::create_directories(Host("Sub"));
  std::filesystem::rename(Host("MIXED.DSD"), Host("Sub/Mixed.dsd"));
  ASSERT_TRUE(Choose("New"));
  AnswerOpenDialog("sub\\mixed");
  ASSERT_TRUE(Choose("Open..."));
  EXPECT_TRUE(Alerts().empty());
  EXPECT_EQ(PageCount(), 1);
  EXPECT_EQ(CloseItem(), "Close C:\\SUB\\MIXED.DSD");
}

TEST_F(NamesTest, AFifoFailsToOpenAtOnce) {
  ASSERT_EQ(mkfifo(Host("PIPE.DSD").c_str(), 0600), 0);
  FifoWatchdog watchdog(Host("PIPE.DSD"));
  AnswerOpenDialog("PIPE.DSD");
  ASSERT_TRUE(Choose("Open..."));
  EXPECT_FALSE(watchdog.Unblocked()) << "the open waited for a writer";
  EXPECT_EQ(Alerts(), List{"Open failure"});
  EXPECT_EQ(PageCount(), 0);
  EXPECT_EQ(OpenFileCount(), 0);
}

}  // namespace
