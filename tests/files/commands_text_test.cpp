// Load Text and Save Text from the File menu: the open dialog, the "Block Text by:"
// choice answered through its controls, and Save Text's file on the disk.
#include <gtest/gtest.h>

#include <fstream>

#include "files/settings_records.h"
#include "pages/pages.h"
#include "platform/testing.h"
#include "tests/files/commands_fixture.h"
#include "text/text.h"
#include "text/text_links.h"

namespace {

class TextCommandsTest : public CommandsTest {
 protected:
  void WriteHost(const std::string& name, const std::string& bytes) {
    std::ofstream out(Host(name), std::ios::binary);
    out << bytes;
  }
  // Answers the open dialog with the name, then the blocking dialog with a radio
  // button (0: Cancel) after noting what it shows.
  static void AnswerLoad(const std::string& name, uint16_t radio, TestDialogItem* count) {
    AnswerNextDialog({[name](DialogHandle) {
      TestTypeDialogText(15, name.c_str());
      TestClickDialogItem(1);
    }});
    AnswerNextDialog({[count](DialogHandle) {
                        EXPECT_EQ(TestDialogCaption(), "Block Text by:");
                        ReadTestDialogItem(5, count);
                      },
                      [radio](DialogHandle) {
                        if (radio) TestClickDialogItem(radio);
                        TestClickDialogItem(radio ? 1 : 2);
                      }});
  }
  static int Boxes(BlockNum page) {
    int n = 0;
    for (BlockNum b = FirstChild(PageStub(page, NODE_STUB)); b; b = NextSibling(b))
      ++n;
    return n;
  }
};

TEST_F(TextCommandsTest, LoadTextByDelimitersAndSaveTextWriteTheSameBytes) {
  const BlockNum page = MakeChangedDiagram();
  SetMinCharsPerBlock(0);
  WriteHost("IN.TXT", "a{b{c}d}e");
  TestDialogItem count;
  AnswerLoad("in.txt", 4, &count);
  ASSERT_TRUE(Choose("Load Text..."));
  EXPECT_EQ(count.text, "Blocking Count (10000)");
  EXPECT_EQ(count.check, 1);
  EXPECT_TRUE(Alerts().empty());
  EXPECT_EQ(Boxes(page), 3);
  ASSERT_NE(currentObject, 0);
  EXPECT_EQ(OpenFileCount(), 0);

  AnswerSaveDialog("OUT.TXT");
  ASSERT_TRUE(Choose("Save Text..."));
  EXPECT_TRUE(Alerts().empty());
  EXPECT_EQ(ReadHostFile(Host("OUT.TXT")), "a{b{c}d}e");
}

TEST_F(TextCommandsTest, LoadTextByCountAndCancel) {
  const BlockNum page = MakeChangedDiagram();
  SetTextBlockSize(4);
  WriteHost("IN.TXT", "abcdefgh");
  TestDialogItem count;
  AnswerLoad("in.txt", 0, &count);
  ASSERT_TRUE(Choose("Load Text..."));
  EXPECT_EQ(count.text, "Blocking Count (4)");
  EXPECT_EQ(Boxes(page), 0);

  AnswerLoad("in.txt", 5, &count);
  ASSERT_TRUE(Choose("Load Text..."));
  EXPECT_EQ(Boxes(page), 4);  // three pieces, the last one empty, and the index
  EXPECT_EQ(OpenFileCount(), 0);
  AnswerSaveDialog("OUT.TXT");
  ASSERT_TRUE(Choose("Save Text..."));
  EXPECT_EQ(ReadHostFile(Host("OUT.TXT")), "abcdefgh");
}

}  // namespace
