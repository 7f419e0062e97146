// Damaged and hostile files: each gives its message; opening leaves an empty
// diagram in which New works, loading leaves the diagram as it was.
#include <functional>

#include "resources/commands.h"
#include "tests/files/damage_cases.h"
#include "tests/files/format_fixture.h"

namespace {

namespace fb = format_builder;
using namespace damage_cases;

class FormatDamageTest : public FormatTest {};

// Each case runs in the diagram the previous one left, so from the second case on the page made by
// New must also be gone after the failed open.
TEST_F(FormatDamageTest, DamagedDiagramLeavesAnEmptyDiagram) {
  for (const Damage& c : DiagramDamage()) {
    SCOPED_TRACE(c.what);
    Put("BAD.DSD", DamagedDiagram(c));
    EXPECT_NE(Open("BAD.DSD"), 0);
    EXPECT_EQ(Alerts(), Alert(c.message));
    // Counts blocks as well as pages, so a block left allocated by the failed read fails here too.
    EXPECT_TRUE(IsEmptyDiagram());
    EXPECT_EQ(currentPage, 0);
    FileCommand(CMD_NEW);  // New
    Run();
    EXPECT_EQ(PageCount(), 1);
    // Alerts() cleared the list when the reader's message was checked, so this covers New alone.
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
  // Counted after saving, because the writer first drops what the scratch holder kept, which would
  // change the count.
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
                     // 32762 + 5 = 32767 bytes, the most an int16_t length can express, so the
                     // link has no room for another digit. The literal is split because "\xAB7"
                     // would be read as one hex escape.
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
    // Damage to blocks goes in before encoding, damage to bytes after it; a case may leave either
    // null.
    if (c.blocks) c.blocks(&d, &settings);
    std::vector<uint8_t> bytes = fb::PageFile(d, false, settings.highest);
    if (c.bytes) c.bytes(&bytes);
    Put("BAD.DSP", bytes);
    EXPECT_NE(Open("BAD.DSP", true), 0);
    EXPECT_EQ(Alerts(), Alert(c.message));
    EXPECT_EQ(PageCount(), 1);
    EXPECT_EQ(CountFreeBlocks(), freeBefore);
    ASSERT_EQ(Save("AFTER.DSD"), 1);
    // One baseline serves all cases, since no refused load may change the diagram.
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
  // The page "kept" and the loaded one: loading adds to the diagram, and the refusals above came
  // from the damage.
  EXPECT_EQ(PageCount(), 2);
}

}  // namespace
