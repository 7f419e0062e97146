// The file format on its own: this program links only files_format (the object
// store and the host services without a display, no Qt), and reads a diagram,
// writes it and reads what it wrote, with the quiet stand-ins for the editor's
// services.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/fileio.h"
#include "files/format.h"
#include "tests/files/format_builder.h"
#include "tests/store/store_fixture.h"

namespace {

namespace fb = format_builder;

// The sample diagram without its picture node: pictures are the editor's to read.
std::vector<fb::Block> DiagramWithoutPicture() {
  std::vector<fb::Block> d = fb::SampleDiagram(fb::NoPicture(false));
  std::erase_if(d, [](const fb::Block& k) { return k.number == 15; });
  for (fb::Block& k : d)
    if (k.number == 14) k.Link(0, 0, 8);
  return d;
}

class FormatAloneTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    Open("");
  }

  std::string Host(const char* name) { return drive_.path() + "/" + name; }
  std::string Bytes(const char* name) {
    std::ifstream in(Host(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static int16_t Read(const char* dos) {
    int16_t file = 0;
    if (FileOpenRead(dos, &file) != FILE_OK) return -1;
    int16_t version = 0;
    int16_t result = ReadDiagramContents(file, &version);
    FileClose(file);
    return result;
  }
  static int16_t Write(const char* dos) {
    int16_t file = 0;
    if (FileCreate(dos) != FILE_OK || FileOpen(dos, &file) != FILE_OK) return -1;
    int16_t ok = WriteDiagramContents(file, {});
    FileClose(file);
    return ok;
  }
};

TEST_F(FormatAloneTest, ReadsWritesAndReadsBackADiagram) {
  std::vector<uint8_t> file = fb::DiagramFile(DiagramWithoutPicture(), false);
  WriteFile(Host("ALONE.DSD"), std::string(file.begin(), file.end()));
  ASSERT_EQ(Read("C:\\ALONE.DSD"), 0);
  BlockNum page = FirstChild(RootStub(PAGE_LIST));
  ASSERT_EQ(page, 6);
  std::vector<BlockNum> nodes;
  for (BlockNum n = FirstChild(PageStub(page, NODE_STUB)); n; n = NextSibling(n))
    nodes.push_back(n);
  EXPECT_EQ(nodes, (std::vector<BlockNum>{11, 12, 13, 14}));
  EXPECT_EQ(BlockDataSize(14), 5u);

  ASSERT_EQ(Write("C:\\BACK.DSD"), 1);
  ASSERT_EQ(Read("C:\\BACK.DSD"), 0);
  ASSERT_EQ(Write("C:\\AGAIN.DSD"), 1);
  EXPECT_EQ(Bytes("AGAIN.DSD"), Bytes("BACK.DSD"));
  EXPECT_EQ(Shown(), "");
}

TEST_F(FormatAloneTest, RefusesADamagedDiagramWithoutShowingAnything) {
  std::vector<uint8_t> file = fb::DiagramFile(DiagramWithoutPicture(), false);
  file.resize(file.size() - 40);  // the last entries are cut off
  WriteFile(Host("CUT.DSD"), std::string(file.begin(), file.end()));
  EXPECT_NE(Read("C:\\CUT.DSD"), 0);
  // An empty diagram is left: the root's page list has no page.
  EXPECT_EQ(FirstChild(RootStub(PAGE_LIST)), 0);
  EXPECT_EQ(Shown(), "");
}

}  // namespace
