// Finding references in a text and telling whether a position lies inside one.
#include <gtest/gtest.h>

#include "tests/text/hypertext_fixture.h"

namespace {

using ReferencesTest = HypertextTest;

TEST_F(ReferencesTest, FindReferenceReadsTheLastWordBetweenTheMarkers) {
  struct Case {
    const char* text;
    int16_t from;
    int16_t to;  // -1: the end of the text
    bool found;
    int32_t number;
    int16_t start;
    int16_t end;
  };
  const Case cases[] = {
      {"<<12>>", 0, -1, true, 12, 0, 6},
      {"one <<7>> two", 0, -1, true, 7, 4, 9},
      {"<<see 12>>", 0, -1, true, 12, 0, 10},
      {"<<see chapter 12>> and more", 0, -1, true, 12, 0, 18},
      {"<<12 and 7>>", 0, -1, true, 7, 0, 12},
      {"<<12x>>", 0, -1, true, 12, 0, 7},  // reading stops at a non-digit
      {"<<see >>", 0, -1, true, 0, 0, 8},  // no number after the last blank
      {"<<>>", 0, -1, true, 0, 0, 4},      // nothing between the markers
      {"<<99999999999999999999>>", 0, -1, true, BLOCK_LIMIT, 0, 24},  // saturates
      {"<<<12>>", 0, -1, true, 0, 0, 7},       // the first pair opens it: the word is "<12"
      {"<<3>> <<4>>", 1, -1, true, 4, 6, 11},  // the first one starts before from
      {"<<3>> <<4>>", 0, 5, true, 3, 0, 5},
      {"<<3>>", 0, 4, false, 0, 0, 0},  // the closing pair ends after to
      {"<<3", 0, -1, false, 0, 0, 0},
      {">>3<<", 0, -1, false, 0, 0, 0},
      {"<3>", 0, -1, false, 0, 0, 0},  // single guillemets are text
      {"", 0, -1, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = Marked(c.text);
    const auto to = static_cast<int16_t>(c.to < 0 ? text.size() : c.to);
    int32_t number = -1;
    int16_t start = -1, end = -1;
    const bool found = FindReference(reinterpret_cast<const uint8_t*>(text.data()), c.from, to,
                                     &number, &start, &end);
    EXPECT_EQ(found, c.found);
    if (!found || !c.found) continue;
    EXPECT_EQ(number, c.number);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
  }
}

// Positions strictly between the first and the last byte of a reference lie inside
// it; markers are looked for only 8 bytes either side of the position.
TEST_F(ReferencesTest, ReferenceAtLooksEightBytesEitherSide) {
  const BlockNum box = AddBox(100, 100);
  struct Case {
    const char* text;
    int16_t position;
    int16_t result;
  };
  const Case cases[] = {
      {"ab<<12>>cd", 0, 0},
      {"ab<<12>>cd", 2, 0},
      {"ab<<12>>cd", 3, 3},
      {"ab<<12>>cd", 5, 3},
      {"ab<<12>>cd", 7, 3},
      {"ab<<12>>cd", 8, 0},
      {"ab<<12>>cd", 10, 0},
      {"<<1>><<2>>", 5, 0},
      {"<<1>><<2>>", 6, 6},
      {"ab<<12", 5, 0},
      {"ab>>12<<", 7, 0},
      // 19 bytes: its middle is too far from both markers, its ends are not.
      {"<<chapter twelve 12>>", 10, 0},
      {"<<chapter twelve 12>>", 3, 0},
      {"<<chapter twelve 12>>", 19, 0},
      {"<<see 12>>", 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.position));
    const Handle record = PutText(box, c.text);
    EXPECT_EQ(ReferenceAt(record, c.position), c.result);
  }
}

}  // namespace
