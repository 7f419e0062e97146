// Damaged and hostile files: each gives its message; opening leaves an empty
// diagram in which New works, loading leaves the diagram as it was.
#include <functional>

#include "resources/commands.h"
#include "tests/files/format_fixture.h"

namespace {

namespace fb = format_builder;

struct Damage {
  const char* what;
  int16_t message;  // the alert shown
  std::function<void(std::vector<fb::Block>*, fb::Settings*)> blocks;
  std::function<void(std::vector<uint8_t>*)> bytes;
};

fb::Block* Find(std::vector<fb::Block>* d, int32_t n) {
  for (fb::Block& k : *d)
    if (k.number == n) return &k;
  return nullptr;
}

// Damage that both a diagram and a page file can carry (blocks 6 to 16).
std::vector<Damage> CommonDamage() {
  using V = std::vector<fb::Block>*;
  using S = fb::Settings*;
  return {
      {"block number 0", 47, [](V d, S) { Find(d, 16)->number = 0; }, nullptr},
      {"block number seen twice", 47, [](V d, S) { Find(d, 16)->number = 14; }, nullptr},
      {"a sibling chain that loops", 46, [](V d, S) { Find(d, 10)->Link(0, 7, 6); }, nullptr},
      {"a child under two parents", 46, [](V d, S) { Find(d, 12)->Link(0, 13, 9); }, nullptr},
      {"a block its own child", 46, [](V d, S) { Find(d, 13)->Link(13, 14, 8); }, nullptr},
      {"a data buffer longer than the file", 46,
       [](V d, S) { Find(d, 14)->slots[26] = 0xFFFFFFF0u; }, nullptr},
      {"polygon data of half points", 46, [](V d, S) { Find(d, 13)->polygon.resize(7); }, nullptr},
      {"a polygon of two points", 46, [](V d, S) { Find(d, 13)->polygon.resize(4); }, nullptr},
      {"a negative text length", 46, [](V d, S) { Find(d, 12)->lengthField = -5; }, nullptr},
      {"a text longer than the file", 46, [](V d, S) { Find(d, 12)->lengthField = 30000; },
       nullptr},
      {"a page at scale 0", 46, [](V d, S) { Find(d, 6)->slots[1] &= 0xFFFF; }, nullptr},
      {"a picture of 5 bytes", 46,
       [](V d, S) {
         std::vector<uint8_t>& p = Find(d, 15)->picture;
         p[0] = 5;
       },
       nullptr},
      {"a record cut short", 65, nullptr,
       [](std::vector<uint8_t>* b) { b->resize(b->size() - 150); }},
  };
}

class FormatDamageTest : public FormatTest {};

TEST_F(FormatDamageTest, DamagedDiagramLeavesAnEmptyDiagram) {
  using V = std::vector<fb::Block>*;
  using S = fb::Settings*;
  std::vector<Damage> cases = CommonDamage();
  cases.push_back({"version 7", 67, nullptr, [](std::vector<uint8_t>* b) { (*b)[0] = 7; }});
  cases.push_back({"version 20", 67, nullptr, [](std::vector<uint8_t>* b) { (*b)[0] = 20; }});
  cases.push_back(
      {"more numbers than links can hold", 68, [](V, S s) { s->highest = 40000; }, nullptr});
  cases.push_back({"a negative highest number", 68, [](V, S s) { s->highest = -2; }, nullptr});
  cases.push_back(
      {"a number at the highest plus one", 47, [](V, S s) { s->highest = 15; }, nullptr});
  cases.push_back({"no root", 46, [](V d, S) { d->erase(d->begin()); }, nullptr});
  cases.push_back(
      {"a stub that is never reached", 46, [](V d, S) { Find(d, 4)->Link(0, 0, 1); }, nullptr});
  cases.push_back({"a root with one stub", 46,
                   [](V d, S) {
                     Find(d, 1)->Link(3, 0, 0);
                     d->erase(d->begin() + 1);  // stub 2
                     Find(d, 3)->Link(6, 0, 1);
                     d->resize(d->size() - 2);  // stubs 4 and 5
                   },
                   nullptr});

  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<fb::Block> d = fb::SampleDiagram(fb::NoPicture(false));
    fb::Settings settings;
    if (c.blocks) c.blocks(&d, &settings);
    std::vector<uint8_t> bytes = fb::DiagramFile(d, false, settings);
    if (c.bytes) c.bytes(&bytes);
    Put("BAD.DSD", bytes);
    EXPECT_NE(Open("BAD.DSD"), 0);
    EXPECT_EQ(Alerts(), Alert(c.message));
    EXPECT_TRUE(IsEmptyDiagram());
    EXPECT_EQ(currentPage, 0);
    FileCommand(CMD_NEW);  // New
    Run();
    EXPECT_EQ(PageCount(), 1);
    EXPECT_EQ(Alerts(), "");
  }
}

TEST_F(FormatDamageTest, DamagedPageFileLeavesTheDiagramAsItWas) {
  using V = std::vector<fb::Block>*;
  using S = fb::Settings*;
  BlockNum page = NewPage(1);
  SetPageNameAndNumber(page, "kept", 1);
  GiveText(NewBlock(PageStub(page, NODE_STUB), POS_LAST), "node");
  OpenPageWindow(0, page, "kept  P. 1");
  Run();
  ASSERT_EQ(Save("BEFORE.DSD"), 1);
  std::vector<uint8_t> before = FileBytes("BEFORE.DSD");
  int16_t freeBefore = CountFreeBlocks();

  std::vector<Damage> cases = CommonDamage();
  cases.push_back(
      {"more numbers than links can hold", 68, [](V, S s) { s->highest = 40000; }, nullptr});
  cases.push_back(
      {"a number at the highest plus one", 47, [](V, S s) { s->highest = 15; }, nullptr});
  cases.push_back({"a top-level entry that is no page", 46,
                   [](V d, S) { Find(d, 11)->Link(0, 12, 99); }, nullptr});
  cases.push_back({"a text link that outgrows its text", 46,
                   [](V d, S) {
                     fb::Block* node = Find(d, 11);
                     node->text = std::string(32762, 'a') +
                                  "\xAB\xAB"
                                  "7\xBB\xBB";
                   },
                   nullptr});

  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<fb::Block> all = fb::SampleDiagram(fb::NoPicture(false));
    std::vector<fb::Block> d;
    for (const fb::Block& k : all)
      if (k.number >= 6) d.push_back(k);  // the page and everything below it
    fb::Settings settings;
    if (c.blocks) c.blocks(&d, &settings);
    std::vector<uint8_t> bytes = fb::PageFile(d, false, settings.highest);
    if (c.bytes) c.bytes(&bytes);
    Put("BAD.DSP", bytes);
    EXPECT_NE(Open("BAD.DSP", true), 0);
    EXPECT_EQ(Alerts(), Alert(c.message));
    EXPECT_EQ(PageCount(), 1);
    EXPECT_EQ(CountFreeBlocks(), freeBefore);
    ASSERT_EQ(Save("AFTER.DSD"), 1);
    EXPECT_EQ(FileBytes("AFTER.DSD"), before);
  }

  // The undamaged file loads.
  std::vector<fb::Block> all = fb::SampleDiagram(fb::NoPicture(false));
  std::vector<fb::Block> d;
  for (const fb::Block& k : all)
    if (k.number >= 6) d.push_back(k);
  Put("GOOD.DSP", fb::PageFile(d, false));
  EXPECT_EQ(Open("GOOD.DSP", true), 0);
  EXPECT_EQ(Alerts(), "");
  EXPECT_EQ(PageCount(), 2);
}

}  // namespace
