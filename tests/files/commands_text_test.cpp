// Load Text and Save Text from the File menu: the open dialog, the "Block Text by:"
// choice answered through its controls, and Save Text's file on the disk.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "files/fileio.h"
#include "platform/memory.h"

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
  // The editor started again over the paged store of the default settings, which
  // holds thousands of boxes (the fixture's memory mode holds a hundred blocks).
  void RestartWithPagedStore() {
    StopEditorForTests();
    ASSERT_NO_FATAL_FAILURE(StartEditorWith(""));
    SetDialogCurrentDirectory("C:\\");
  }
  static int Boxes(BlockNum page) {
    int n = 0;
    for (BlockNum b = FirstChild(PageStub(page, NODE_STUB)); b; b = NextSibling(b))
      ++n;
    return n;
  }
  // The bytes of the page's texts outside their references, all boxes together.
  static int64_t PlainBytes(BlockNum page) {
    int64_t n = 0;
    for (BlockNum b = FirstChild(PageStub(page, NODE_STUB)); b; b = NextSibling(b)) {
      Handle record = TextRecordOf(b);
      if (!record) continue;
      const int16_t length = TextLength(record);
      n += length;
      int16_t from = 0, start = 0, end = 0;
      int32_t number = 0;
      while (FindReference(TextBytes(record), from, length, &number, &start, &end)) {
        n -= end - start;
        from = end;
      }
    }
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

// A file larger than the free memory is refused before the blocking dialog; with the
// memory back, the same file loads.
TEST_F(TextCommandsTest, LoadTextRefusesAFileLargerThanTheFreeMemory) {
  const BlockNum page = MakeChangedDiagram();
  const std::string bytes(256 * 1024, 'x');
  WriteHost("IN.TXT", bytes);
  const uint32_t budget = MemBudget();
  MemSetLowWaterMark(4096);  // no low-memory warning on the way
  MemSetBudget(MemBytesInUse() + 128 * 1024);
  TestDialogItem count;
  AnswerLoad("in.txt", 5, &count);
  ASSERT_TRUE(Choose("Load Text..."));
  MemSetBudget(budget);
  MemSetLowWaterMark(0);
  ClearDialogScripts();
  EXPECT_EQ(count.text, "") << "the blocking dialog was shown";
  EXPECT_EQ(Alerts(), std::vector<std::string>{
                          "There is not enough available memory to load this text file."});
  EXPECT_EQ(Boxes(page), 0);
  EXPECT_EQ(OpenFileCount(), 0);

  ClearHostMessageBoxes();
  AnswerLoad("in.txt", 5, &count);
  ASSERT_TRUE(Choose("Load Text..."));
  EXPECT_TRUE(Alerts().empty());
  EXPECT_EQ(PlainBytes(page), static_cast<int64_t>(bytes.size()));
}

// A file of 1 MB, by count and by delimiters: every byte lands in exactly one box, and
// Save Text of the top box writes the file again.
TEST_F(TextCommandsTest, AMegabyteFileLoadsWholeAndSavesBack) {
  // Sections of about 1 KB, each a block holding two inner blocks, one of them too
  // short to be a box of its own.
  constexpr size_t kSize = 1024 * 1024;
  std::string bytes;
  for (int i = 0;; ++i) {
    const std::string n = std::to_string(i);
    const std::string section = "{section " + n + "\r\n" +
                                std::string(400, static_cast<char>('a' + i % 26)) +
                                "{inner block " + n + ": " + std::string(300, 'y') + "}\r\n" +
                                "{tiny}" + std::string(250, 'z') + "}\r\n";
    if (bytes.size() + section.size() > kSize) break;
    bytes += section;
  }
  bytes.resize(kSize, '.');  // the rest stays in the top box
  WriteHost("BIG.TXT", bytes);
  RestartWithPagedStore();
  for (uint16_t radio : {uint16_t{5}, uint16_t{4}}) {
    SCOPED_TRACE(radio == 5 ? "by count" : "by delimiters");
    const BlockNum page = MakeChangedDiagram();
    SetTextBlockSize(30000);
    SetMinCharsPerBlock(30);
    TestDialogItem count;
    AnswerLoad("big.txt", radio, &count);
    ASSERT_TRUE(Choose("Load Text..."));
    EXPECT_EQ(Alerts(), std::vector<std::string>{});
    EXPECT_GT(Boxes(page), radio == 5 ? 35 : 2000);
    EXPECT_EQ(PlainBytes(page), static_cast<int64_t>(bytes.size()));
    ASSERT_NE(currentObject, 0);
    int orphans = 0;  // boxes outside the top box's tree
    for (BlockNum b = FirstChild(PageStub(page, NODE_STUB)); b; b = NextSibling(b))
      orphans += b != currentObject && GetBlockField(b, SEL_TEXT_PARENT) == 0;
    EXPECT_EQ(orphans, 0);
    const std::string out = radio == 5 ? "COUNT.TXT" : "DELIM.TXT";
    AnswerSaveDialog(out);
    ASSERT_TRUE(Choose("Save Text..."));
    EXPECT_TRUE(Alerts().empty());
    EXPECT_TRUE(ReadHostFile(Host(out)) == bytes);
    EXPECT_EQ(OpenFileCount(), 0);
  }
}

}  // namespace
