/*
 * Checks the numbered message table from three sides: its order and text lengths, the lookup by
 * number through ResourceString, and the wording of chosen entries. The lookup has to agree with
 * the table for every entry and give null for numbers that have no text. The about box lines are
 * then followed through the same lookup, since they refer to their formats by message number.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "resources/resources.h"

namespace {

TEST(StringTable, AscendingUniqueAndFitsTheBuffer) {
  auto table = StringTable();
  ASSERT_FALSE(table.empty());
  for (size_t i = 0; i < table.size(); i++) {
    SCOPED_TRACE(table[i].number);
    ASSERT_NE(table[i].text, nullptr);
    EXPECT_GT(std::strlen(table[i].text), 0u);
    // strlen leaves out the terminating zero, so the limit is in characters: a text of exactly
    // MESSAGE_TEXT_MAX passes.
    EXPECT_LE(std::strlen(table[i].text), MESSAGE_TEXT_MAX);
    if (i > 0) {
      // Strictly less, so a repeated number fails as well as one out of order.
      EXPECT_LT(table[i - 1].number, table[i].number);
    }
    // Compares two pointers, not two texts: the lookup must return the table's own string, not a
    // copy.
    EXPECT_EQ(ResourceString(table[i].number), table[i].text);
  }
}

TEST(StringTable, NumbersWithoutTextGiveNull) {
  // Takes numbers below the first entry, in gaps, and right beside existing ones, such as 249
  // before 250 and 2016 after 2015, up to the largest int16_t.
  for (int16_t n : {-1, 0, 1, 2, 25, 72, 85, 249, 255, 1999, 2016, 4352, 4364, 32767})
    EXPECT_EQ(ResourceString(n), nullptr) << n;
}

TEST(StringTable, ExactTexts) {
  struct Case {
    int16_t number;
    const char* text;
  };
  // These numbers are separate from menu commands: 221 is "Nodes" here but the about item in the
  // menu. Blanks count too, as at the end of "&Close ".
  const Case cases[] = {
      {3, "&Turn On\tF2"},
      {7, "Your diagram has changed, save before exiting Windows?"},
      {9, "&Ungroup\tF4"},
      {18, "Page"},
      {19, "None"},
      {20, "Type: "},
      {21, "Group"},
      {22, "Text: On"},
      {23, "Text: Off"},
      {24, "of"},
      {26, "Page Scale: "},
      {27, "Coarse Node"},
      {28, "Attached Node"},
      {29, "Port Node"},
      {30, "Show Page"},
      {31, "Print Preview"},
      {46, "There is a data structure error in the input file."},
      {73, "An unknown system error has occurred (%d)"},
      {98, "Morphism failed to make cross-connectors visible."},
      {149, "There is insufficient memory to run Zozadi!"},
      {186, "There are %ld characters in text file."},
      {204, "Unmatched open bracket. Try running 'Load Text' by block count."},
      {207, "&Undo\tAlt+Bksp"},
      {213, "&Undo Spread\tAlt+Bksp"},
      {219, "&Redo Spread\tAlt+Bksp"},
      {220, "&Close "},
      {221, "Nodes"},
      {228, "Page has children.  Still want to delete it?"},
      {246, "Remaining free memory is dangerously low!"},
      {247, "Ouch! No more handles left!"},
      {250, "Available Memory   : %dK"},
      {254, "Objects in Diagram : %d"},
      {1807, "No connector between port nodes."},
      {2000, "Page Number"},
      {2015, "t"},
      {4363, "#"},
      {4400, "Not available yet."},
  };
  for (const Case& c : cases) {
    const char* text = ResourceString(c.number);
    ASSERT_NE(text, nullptr) << c.number;
    EXPECT_STREQ(text, c.text) << c.number;
  }
}

TEST(AboutBox, EachLineIsAFormatInTheTable) {
  std::set<uint16_t> controls;
  for (const AboutLine& line : AboutLines()) {
    controls.insert(line.control);
    const char* text = ResourceString(line.message);
    ASSERT_NE(text, nullptr) << line.message;
    // The line is a format for a number, so a text without %d would have no place to show it.
    EXPECT_NE(std::strstr(text, "%d"), nullptr) << text;
  }
  EXPECT_EQ(controls, (std::set<uint16_t>{10, 11, 12, 13}));
}

}  // namespace
