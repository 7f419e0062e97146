// Reading diagrams and page files: both byte orders, old versions, the values a
// file cannot be trusted with, and page files loaded into a diagram.
#include <cstring>

#include "objects/objects.h"
#include "render/picture_io.h"
#include "tests/files/format_fixture.h"

namespace {

namespace fb = format_builder;

class FormatReadTest : public FormatTest {
 protected:
  // Everything but the memory objects' handles, for comparing two readings.
  static std::vector<uint32_t> Slots(BlockNum b) {
    StructureBlock r;
    ReadBlockSlots(b, SLOTS_ALL, &r);
    std::vector<uint32_t> out(r.slots, r.slots + BLOCK_SLOTS);
    out[SEL_TEXT] = r.slots[SEL_TEXT] != 0;
    out[SEL_GEOMETRY] = r.slots[SEL_GEOMETRY] != 0;
    out[SEL_GEOMETRY2] = r.slots[SEL_GEOMETRY2] != 0;
    out[SEL_DATA] = r.slots[SEL_DATA] != 0;
    if (GetBlockField(b, SEL_KIND) == KIND_PAGE) out[SEL_PAGE_NAME] = r.slots[SEL_PAGE_NAME] != 0;
    return out;
  }
  static std::string Data(BlockNum b) {
    const uint8_t* p = LockBlockData(b);
    std::string s = p ? std::string(reinterpret_cast<const char*>(p), BlockDataSize(b)) : "";
    UnlockBlockData(b);
    return s;
  }
  static std::vector<int32_t> Polygon(BlockNum b) {
    auto h = static_cast<Handle>(GetBlockField(b, SEL_GEOMETRY2));
    if (!IsLiveHandle(h)) return {};
    const auto* p = static_cast<const int32_t*>(HandleAddress(h));
    return std::vector<int32_t>(p, p + HandleSize(h) / 4);
  }
};

TEST_F(FormatReadTest, ForeignOrderFileOpensWithTheSameTreeAsANativeOne) {
  std::vector<fb::Block> native = fb::SampleDiagram(fb::NoPicture(false));
  Put("NATIVE.DSD", fb::DiagramFile(native, false));
  std::vector<fb::Block> foreign = fb::SampleDiagram(fb::ByteCodedPicture());
  std::vector<uint8_t> bytes = fb::DiagramFile(foreign, true);
  EXPECT_EQ(bytes[0], 0);  // the version word reads 0x1300 in this order
  EXPECT_EQ(bytes[1], 19);
  Put("FOREIGN.DSD", bytes);

  EXPECT_EQ(Open("NATIVE.DSD"), 0);
  ASSERT_EQ(Alerts(), "");
  std::vector<std::vector<uint32_t>> slots;
  std::vector<std::string> texts, data;
  std::vector<std::vector<int32_t>> polygons;
  for (BlockNum b = 1; b <= 16; ++b) {
    slots.push_back(Slots(b));
    texts.push_back(TextOf(b));
    data.push_back(Data(b));
    polygons.push_back(Polygon(b));
  }
  EXPECT_EQ(PageNameOf(6), "Main \xAB\xAB");
  EXPECT_EQ(TextOf(11),
            "one \xAB\xAB"
            "12\xBB\xBB two");
  EXPECT_EQ(Data(14), "DATA\xC8");
  // No picture in the file: the picture node is an empty box.
  EXPECT_EQ(GetBlockField(15, SEL_SHAPE), SHAPE_BOX);
  EXPECT_EQ(GetBlockField(15, 7), 7);

  EXPECT_EQ(Open("FOREIGN.DSD"), 0);
  ASSERT_EQ(Alerts(), "");
  for (BlockNum b = 1; b <= 16; ++b) {
    SCOPED_TRACE(b);
    std::vector<uint32_t> s = Slots(b);
    if (b == 15) {
      // The byte-coded picture became a metafile picture.
      EXPECT_EQ(GetBlockField(15, SEL_SHAPE), SHAPE_PICTURE);
      EXPECT_NE(GetBlockField(15, SEL_GEOMETRY), 0);
      continue;
    }
    EXPECT_EQ(s, slots[b - 1]);
    EXPECT_EQ(TextOf(b), texts[b - 1]);
    EXPECT_EQ(Polygon(b), polygons[b - 1]);
  }
  // Raw runs: 199 and 200 of the other order are the link brackets; the data buffer
  // is a raw run too.
  EXPECT_EQ(PageNameOf(6), "Main \xAB\xAB");
  EXPECT_EQ(Data(14), "DATA\xBB");
  // The text header came through the pad byte.
  TextRecord t = *TextRecordOf(11);  // a packed record: read by copy
  EXPECT_EQ(int{t.size}, 12);
  EXPECT_EQ(int{t.selStart}, 2);
  EXPECT_EQ(int{t.selEnd}, 5);
  EXPECT_EQ(currentPage, 0);  // no window was open when it was written
}

TEST_F(FormatReadTest, UntrustedValuesAreMadeSafe) {
  std::vector<fb::Block> d = fb::SampleDiagram(fb::NoPicture(false));
  for (fb::Block& k : d) {
    if (k.number == 11) {
      k.header[0] = 0;   // line height
      k.header[2] = 5;   // justification
      k.header[4] = -3;  // font
      k.header[7] = -1;  // size
      k.header[8] = 40;  // selection start beyond the text
      k.header[3] = 1;   // and the end before it
    }
    if (k.number == 6) {
      k.slots[22] = fb::Words(1, 300);  // a window slot nobody has
    }
    if (k.number == 7) {
      k.slots[3] = 0x12345678;  // a stub with a stale handle value
      k.slots[26] = 77;
    }
    if (k.number == 16) {
      k.slots[22] = 8;    // an owner that is a stub
      k.slots[25] = 999;  // an end the file does not hold
    }
    if (k.number == 12) k.slots[27] = 7;  // a text parent that is a stub
  }
  fb::Settings settings;
  settings.scrollRate = 0;
  settings.sides = 61;
  fb::PageDefaultValues defaults;
  defaults.boxWidth = 0;
  defaults.blockSize = 40000;
  defaults.terminated = false;
  Put("ODD.DSD", fb::DiagramFile(d, false, settings, 19, defaults));
  ASSERT_EQ(Open("ODD.DSD"), 0);
  EXPECT_EQ(Alerts(), "");

  TextRecord t = *TextRecordOf(11);
  EXPECT_EQ(int{t.lineHeight}, 1);
  EXPECT_EQ(int{t.justification}, 0);
  EXPECT_GE(int{t.font}, 0);
  EXPECT_EQ(int{t.size}, 1);
  EXPECT_EQ(int{t.selStart}, int{t.length});
  EXPECT_EQ(int{t.selEnd}, int{t.length});
  EXPECT_EQ(currentPage, 0);
  EXPECT_EQ(GetBlockField(6, SEL_PAGE_WINDOW), 0);
  EXPECT_EQ(GetBlockField(7, SEL_TEXT), 0);
  EXPECT_EQ(GetBlockField(7, SEL_DATA), 0);
  EXPECT_EQ(GetBlockField(16, 22), 0);
  EXPECT_EQ(GetBlockField(16, 25), 0);
  EXPECT_EQ(GetBlockField(16, 23), 11);
  EXPECT_FALSE(TestBlockFlag(12, FLAG_TEXT_CHILD));
  EXPECT_EQ(scrollRate, 24);
  EXPECT_EQ(regularPolygonSides, 3);
  PageDefaults start;
  ResetPageDefaults(&start);
  EXPECT_EQ(pageDefaults.boxWidth, start.boxWidth);
  EXPECT_EQ(pageDefaults.blockSize, start.blockSize);
  EXPECT_EQ(pageDefaults.openDelimiter[11], 0);
  EXPECT_EQ(std::string(pageDefaults.openDelimiter), "{xxxxxxxxxx");
}

TEST_F(FormatReadTest, OldVersionsAreConverted) {
  std::vector<fb::Block> d = fb::SampleDiagram(fb::NoPicture(false));
  for (fb::Block& k : d) {
    if (k.number == 13) k.slots[7] = k.slots[10] = 0;  // no line, no fill
    if (k.number == 12) {
      k.slots[11] |= 0x8;  // the old label mark on a node that is no label
      k.slots[10] = 3;
    }
    if (k.number == 11) k.slots[11] |= 0x80 | 0x8;  // a label with the old mark
    if (k.number == 3) k.Link(6, 0, 1);             // the root had two stubs
  }
  d.resize(d.size() - 2);  // stubs 4 and 5
  Put("V12.DSD", fb::DiagramFile(d, false, {}, 12));
  ASSERT_EQ(Open("V12.DSD"), 0);
  EXPECT_EQ(Alerts(), "");
  EXPECT_EQ(GetBlockField(13, 7), 1);
  EXPECT_EQ(GetBlockField(12, 7), 0);
  EXPECT_EQ(GetBlockField(12, 10), 0);
  EXPECT_FALSE(TestBlockFlag(12, 0x8));
  EXPECT_TRUE(TestBlockFlag(11, 0x400));  // the label's text runs without wrapping
  EXPECT_EQ(pageDefaults.minCharsPerBlock, 30);
  EXPECT_EQ(Children(BLOCK_ROOT).size(), 4u);
  EXPECT_EQ(GetBlockField(Children(BLOCK_ROOT)[3], SEL_KIND), KIND_NONE);
}

TEST_F(FormatReadTest, PageFileLoadedTwiceGivesTwoCopiesWithNewNumbers) {
  BlockNum page = NewPage(1);
  SetPageNameAndNumber(page, "first", 1);
  BlockNum a = NewBlock(PageStub(page, NODE_STUB), POS_LAST);
  BlockNum b = NewBlock(PageStub(page, NODE_STUB), POS_LAST);
  SetBlockField(a, SEL_KIND, KIND_NODE);
  SetBlockField(b, SEL_KIND, KIND_NODE);
  char link[32];
  snprintf(link, sizeof link, "see \xAB\xAB%d\xBB\xBB", b);
  GiveText(a, link);
  SetBlockFlag(a, FLAG_TEXT_PARENT, 1);
  GiveText(b, "child");
  SetBlockFlag(b, FLAG_TEXT_CHILD, 1);
  SetBlockField(b, SEL_TEXT_PARENT, a);
  for (int i = 0; i < 4; ++i)
    SetBlockField(PageStub(page, NODE_STUB), SEL_HISTORY + i, 1);
  SetBlockField(PageStub(page, NODE_STUB), SEL_HISTORY, b);
  OpenPageWindow(0, page, "first  P. 1");
  Run();
  ASSERT_EQ(Save("ONE.DSP", true), 1);

  std::vector<BlockNum> copies;
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(Open("ONE.DSP", true), 0);
    EXPECT_EQ(Alerts(), "");
    copies.push_back(Children(RootStub(PAGE_LIST)).back());
  }
  ASSERT_EQ(PageCount(), 3);
  std::vector<int32_t> numbers;
  for (BlockNum p : Children(RootStub(PAGE_LIST)))
    numbers.push_back(GetBlockField(p, SEL_PAGE_NUMBER));
  EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_NE(copies[0], copies[1]);
  for (BlockNum copy : copies) {
    SCOPED_TRACE(copy);
    EXPECT_EQ(PageNameOf(copy), "unnamed");  // its number was taken
    std::vector<BlockNum> nodes = Children(PageStub(copy, NODE_STUB));
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_NE(nodes[0], a);
    snprintf(link, sizeof link, "see \xAB\xAB%d\xBB\xBB", nodes[1]);
    EXPECT_EQ(TextOf(nodes[0]), link);
    EXPECT_EQ(GetBlockField(nodes[1], SEL_TEXT_PARENT), nodes[0]);
    EXPECT_TRUE(TestBlockFlag(nodes[1], FLAG_TEXT_CHILD));
    // The history names the copy's node; the empty marks stay empty.
    EXPECT_EQ(GetBlockField(PageStub(copy, NODE_STUB), SEL_HISTORY), nodes[1]);
    EXPECT_EQ(GetBlockField(PageStub(copy, NODE_STUB), SEL_HISTORY + 1), 1);
    EXPECT_EQ(GetBlockField(PageStub(copy, CONNECTOR_STUB), SEL_HISTORY), 0);
  }
  EXPECT_EQ(currentPage, copies[1]);
}

}  // namespace
