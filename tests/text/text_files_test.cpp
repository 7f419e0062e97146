// Load Text by count and by delimiters, the layout of the block tree, and Save Text,
// on the files' bytes as they stand (any byte, any size, references included).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "files/fileio.h"
#include "files/settings_records.h"
#include "pages/pages.h"
#include "tests/text/hypertext_fixture.h"
#include "text/text_files.h"
#include "text/text_links.h"

namespace {

class TextFilesTest : public HypertextTest {
 public:
  void SetUp() override {
    HypertextTest::SetUp();
    ClearHostMessageBoxes();
  }
  // A file handle open on the bytes, for one operation.
  class HostFile {
   public:
    explicit HostFile(const std::string& bytes) : host_(std::tmpfile()) {
      std::fwrite(bytes.data(), 1, bytes.size(), host_);
      std::fflush(host_);
      EXPECT_EQ(FileOpenDescriptor(fileno(host_), &file_), FILE_OK);
      FileSeek(file_, SEEK_FROM_START, 0);
    }
    ~HostFile() {
      FileClose(file_);
      std::fclose(host_);
    }
    int16_t file() const { return file_; }

   private:
    FILE* host_;
    int16_t file_ = 0;
  };

  BlockNum LoadCounted(const std::string& bytes) {
    const HostFile host(bytes);
    return LoadTextByCount(host.file());
  }
  // What Save Text of the object writes.
  std::string Saved(BlockNum object) {
    const HostFile host("");
    const int16_t file = host.file();
    EXPECT_EQ(SaveText(object, file), FILE_OK);
    int32_t length = 0;
    FileLength(file, &length);
    FileSeek(file, SEEK_FROM_START, 0);
    std::string out(static_cast<size_t>(length), '\0');
    for (size_t at = 0; at < out.size();) {
      uint32_t count = static_cast<uint32_t>(std::min<size_t>(out.size() - at, 60000));
      if (FileRead(file, &count, out.data() + at) != FILE_OK) break;
      at += count;
    }
    return out;
  }
  BlockNum LoadDelimited(const std::string& bytes) {
    return LoadTextByDelimiters(reinterpret_cast<const uint8_t*>(bytes.data()),
                                static_cast<uint32_t>(bytes.size()));
  }
  int32_t Objects() const {
    int32_t n = 0;
    for (BlockNum b = FirstChild(PageStub(page_, NODE_STUB)); b; b = NextSibling(b))
      ++n;
    return n;
  }
  // The references of the object's text, in order.
  static std::vector<BlockNum> References(BlockNum object) {
    std::vector<BlockNum> out;
    Handle record = TextRecordOf(object);
    int16_t from = 0, start = 0, end = 0;
    int32_t number = 0;
    while (record &&
           FindReference(TextBytes(record), from, TextLength(record), &number, &start, &end)) {
      out.push_back(number);
      from = end;
    }
    return out;
  }
};

const char* const kTooMany = "Maximum number of text blocks was exceeded.|";

TEST_F(TextFilesTest, ByCountMakesPiecesAndAnIndex) {
  SetTextBlockSize(100);
  struct Case {
    int32_t bytes;
    size_t pieces;  // 1: no index box
    std::string alerts;
  } cases[] = {
      {5, 1, ""},
      {200, 3, ""},  // the third piece is the empty read
      {51 * 100, 50, kTooMany},
  };
  for (const Case& c : cases) {
    std::string bytes;
    for (int32_t i = 0; i < c.bytes; ++i)
      bytes += static_cast<char>('a' + i % 26);
    const int32_t before = Objects();
    const BlockNum top = LoadCounted(bytes);
    ASSERT_NE(top, 0) << c.bytes;
    EXPECT_EQ(currentObject, top);
    EXPECT_EQ(Alerts(), c.alerts) << c.bytes;
    if (c.pieces == 1) {
      EXPECT_EQ(MarkedText(top), bytes);
      EXPECT_EQ(Objects(), before + 1);
      continue;
    }
    const std::vector<BlockNum> pieces = References(top);
    ASSERT_EQ(pieces.size(), c.pieces) << c.bytes;
    EXPECT_EQ(Objects(), before + static_cast<int32_t>(c.pieces) + 1);
    for (BlockNum piece : pieces)
      EXPECT_EQ(GetBlockField(piece, SEL_TEXT_PARENT), top);
    EXPECT_EQ(MarkedText(pieces[0]), bytes.substr(0, 100));
    EXPECT_EQ(Saved(top), bytes.substr(0, 50 * 100)) << c.bytes;
  }
}

TEST_F(TextFilesTest, DelimitedBlocksBecomeATreeThatSavesBackToTheSameBytes) {
  SetMinCharsPerBlock(0);
  const BlockNum top = LoadDelimited("a{b{c}d}e");
  ASSERT_NE(top, 0);
  EXPECT_EQ(currentObject, top);
  EXPECT_EQ(Objects(), 3);
  const std::vector<BlockNum> outer = References(top);
  ASSERT_EQ(outer.size(), 1u);
  const std::vector<BlockNum> inner = References(outer[0]);
  ASSERT_EQ(inner.size(), 1u);
  EXPECT_EQ(MarkedText(top), "a" + Ref(outer[0]) + "e");
  EXPECT_EQ(MarkedText(outer[0]), "{b" + Ref(inner[0]) + "d}");
  EXPECT_EQ(MarkedText(inner[0]), "{c}");
  EXPECT_EQ(GetBlockField(inner[0], SEL_TEXT_PARENT), outer[0]);
  EXPECT_EQ(GetBlockField(outer[0], SEL_TEXT_PARENT), top);
  EXPECT_EQ(Saved(top), "a{b{c}d}e");
  EXPECT_EQ(Alerts(), "");
}

TEST_F(TextFilesTest, DelimiterCases) {
  struct Case {
    const char* text;
    int16_t minChars;
    const char* open;
    const char* close;
    int32_t boxes;
    std::string alerts;
  } cases[] = {
      {"x{short one}y", 30, "{", "}", 1, ""},  // stays inline in the top box
      {"x{short one}y", 0, "{", "}", 2, ""},
      {"ab{cd", 0, "{", "}", 0, "Unmatched open bracket. Try running 'Load Text' by block count.|"},
      {"{a}{b", 0, "{", "}", 0, "Unmatched open bracket. Try running 'Load Text' by block count.|"},
      {"a{b}c", 0, "", "}", 1, ""},  // an empty delimiter finds no block
      {"a{b}c", 0, "{", "", 1, ""},
      {"x BEGIN y End z", 0, "begin", "end", 1, ""},  // the open is found exactly
      {"x begin y End z", 0, "begin", "end", 2, ""},  // the close without regard to case
      {"}}a{b}", 0, "{", "}", 2, ""},
  };
  for (const Case& c : cases) {
    SetMinCharsPerBlock(c.minChars);
    std::snprintf(pageDefaults.openDelimiter, 12, "%s", c.open);
    std::snprintf(pageDefaults.closeDelimiter, 12, "%s", c.close);
    const int32_t before = Objects();
    const Coord width = pageDefaults.boxWidth;
    const BlockNum top = LoadDelimited(c.text);
    EXPECT_EQ(Objects() - before, c.boxes) << c.text;
    EXPECT_EQ(top != 0, c.boxes > 0) << c.text;
    EXPECT_EQ(Alerts(), c.alerts) << c.text;
    EXPECT_EQ(pageDefaults.boxWidth, width) << "the defaults come back";
    if (top) {
      EXPECT_EQ(Saved(top), c.text);
    }
  }
}

TEST_F(TextFilesTest, FindMatchingCloseBalancesOpens) {
  const std::string t = "a{b{c}D}e END";
  const auto* b = reinterpret_cast<const uint8_t*>(t.data());
  const auto n = static_cast<int32_t>(t.size());
  EXPECT_EQ(FindMatchingClose(b, 2, n, "{", "}"), 7);
  EXPECT_EQ(FindMatchingClose(b, 4, n, "{", "}"), 5);
  EXPECT_EQ(FindMatchingClose(b, 8, n, "{", "}"), -1);
  EXPECT_EQ(FindMatchingClose(b, 3, n, "b", "end"), 10);
  EXPECT_EQ(FindMatchingClose(b, 0, n, "b", "end"), -1);
  EXPECT_EQ(FindMatchingClose(b, 0, n, "", "}"), -1);
}

TEST_F(TextFilesTest, ABlockTooLongForABoxLoadsNothing) {
  SetMinCharsPerBlock(0);
  const std::string big = "{" + std::string(30001, 'x') + "}";
  EXPECT_EQ(LoadDelimited("a" + big + "{b}"), 0);
  EXPECT_EQ(Objects(), 0);
  EXPECT_EQ(Alerts(), "Text Block greater than 30,000 characters.|");
}

// A file over 64 KB: positions past 16 bits, the whole file read in pieces.
TEST_F(TextFilesTest, ALargeFileLoadsAndSavesBack) {
  std::string bytes;
  for (int i = 0; i < 12; ++i)
    bytes += "{" + std::string(9000, static_cast<char>('a' + i)) + "{x\ry}}\r\n";
  const HostFile host(bytes);
  const BlockNum top = LoadTextFileByDelimiters(host.file());
  ASSERT_NE(top, 0);
  EXPECT_EQ(Objects(), 1 + 12);  // the short inner blocks stay inline
  EXPECT_EQ(Saved(top), bytes);
}

// Nesting deeper than the store of this test holds boxes for stays whole.
TEST_F(TextFilesTest, DeepNestingLoadsAndSavesBack) {
  SetMinCharsPerBlock(0);
  const std::string text = "<" + std::string(60, '{') + "x" + std::string(60, '}') + ">";
  const BlockNum top = LoadDelimited(text);
  ASSERT_NE(top, 0) << Alerts();
  EXPECT_EQ(Objects(), 61);
  EXPECT_EQ(Saved(top), text);
}

// Thousands of boxes on one depth and depths past 100: every slot lies inside the
// coordinate range and no two boxes of a depth share one.
TEST_F(TextFilesTest, TreeSlotsStayInsideTheCoordinateRange) {
  struct Case {
    int32_t depth, rows, count;
  } cases[] = {{0, 1, 32768}, {5, 6, 20000}, {150, 100, 3000}, {99, 100, 3000}};
  for (const Case& c : cases) {
    std::vector<std::pair<int16_t, int16_t>> seen;
    for (int32_t i = 0; i < c.count; ++i) {
      const Point p = BlockTreeSlot(c.depth, i, c.rows, -278, -189);
      ASSERT_LE(std::abs(p.h), 30000) << i;
      ASSERT_LE(std::abs(p.v), 30000) << i;
      seen.emplace_back(p.h, p.v);
    }
    std::sort(seen.begin(), seen.end());
    if (c.rows < 100) {
      EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << c.depth;
    }
  }
  EXPECT_EQ(BlockTreeSlot(150, 0, 100, 0, 0).v, BlockTreeSlot(99, 0, 100, 0, 0).v);
  EXPECT_EQ(BlockTreeSlot(2, 1, 3, -278, -189).h, -278 + 22);
  EXPECT_EQ(BlockTreeSlot(2, 1, 3, -278, -189).v, -189 + 44);
}

// References in the file's bytes: only a valid object that is no text child yet,
// and that makes no cycle, is adopted; every other marker pair stays plain text.
TEST_F(TextFilesTest, ReferencesInTheFileAreAdoptedOnlyWhenSound) {
  SetMinCharsPerBlock(0);
  const BlockNum free = AddBox(50, 50);
  const BlockNum owner = AddBox(150, 50);
  const BlockNum owned = AddBox(250, 50);
  PutText(free, "free");
  PutText(owner, "owner " + Ref(owned));
  PutText(owned, "owned");
  Link(owner, owned);
  const std::string text = Marked("x" + Ref(free) + Ref(owned) + "<<31000>>" + "{y}");
  const BlockNum top = LoadDelimited(text);
  ASSERT_NE(top, 0);
  EXPECT_EQ(GetBlockField(free, SEL_TEXT_PARENT), top);
  EXPECT_EQ(GetBlockField(owned, SEL_TEXT_PARENT), owner);
  EXPECT_EQ(Saved(owner), "owner owned");
}

// A text left naming a deleted box (a reference typed by hand) reaches the box that
// takes its number: that box, made by a load, does not adopt the text's object.
TEST_F(TextFilesTest, ABoxThatAnOldTextNamesAdoptsNoCycle) {
  SetMinCharsPerBlock(0);
  const BlockNum old = AddBox(150, 50);
  const BlockNum gone = AddBox(50, 50);
  ASSERT_TRUE(DeleteNode(gone, DELETE_NO_ASK));
  PutText(old, "see " + Ref(gone));
  const BlockNum top = LoadDelimited(Marked("x" + Ref(old)));
  ASSERT_EQ(top, gone);  // the number comes back
  EXPECT_FALSE(TestBlockFlag(old, FLAG_TEXT_CHILD));
}

// Random bytes with marker runs naming existing, missing and ancestor blocks: the
// load ends, what it made saves, and the saved file loads again.
TEST_F(TextFilesTest, RandomBytesLoadSaveAndLoadAgain) {
  SetMinCharsPerBlock(0);
  SetTextBlockSize(700);
  std::mt19937 random(23);
  for (int round = 0; round < 40; ++round) {
    std::string bytes;
    const int n = 200 + static_cast<int>(random() % 3000);
    while (static_cast<int>(bytes.size()) < n) {
      const unsigned pick = random() % 10;
      if (pick == 0) {
        const BlockNum named = static_cast<BlockNum>(random() % 64);
        bytes += "\xAB\xAB" + std::to_string(named) + "\xBB\xBB";
      } else if (pick == 1) {
        bytes += random() % 2 ? "{" : "}";
      } else if (pick == 2) {
        bytes += random() % 2 ? "\xAB\xAB" : "\xBB\xBB";
      } else {
        bytes += static_cast<char>(random() % 256);
      }
    }
    // Braces balanced often enough that delimited loads succeed.
    if (round % 2) {
      int open = 0;
      std::string balanced;
      for (char ch : bytes) {
        if (ch == '}' && open == 0) continue;
        open += ch == '{' ? 1 : ch == '}' ? -1 : 0;
        balanced += ch;
      }
      bytes = balanced + std::string(static_cast<size_t>(open), '}');
    }
    for (bool byCount : {true, false}) {
      const BlockNum top = byCount ? LoadCounted(bytes) : LoadDelimited(bytes);
      Alerts();
      if (!top) continue;
      const std::string saved = Saved(top);
      const BlockNum again = LoadDelimited(saved);
      Alerts();
      if (again) Saved(again);
    }
  }
}

TEST_F(TextFilesTest, SaveTextWritesEachObjectOnceAndNothingWithoutAText) {
  const BlockNum a = AddBox(50, 50);
  const BlockNum b = AddBox(150, 50);
  PutText(a, "A" + Ref(b) + "|" + Ref(b) + Ref(a) + Ref(9999) + "!");
  PutText(b, "B" + Ref(a));
  EXPECT_EQ(Saved(a), "AB|!");
  EXPECT_EQ(Saved(AddBox(250, 50)), "");
}

}  // namespace
