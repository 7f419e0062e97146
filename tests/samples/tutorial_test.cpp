// The tutorial diagrams as the build wrote them: each opens, every page draws
// something, a save of what was opened gives the same bytes, the command-line check
// passes, and on a lesson's first page every text line lies inside its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/fileio.h"
#include "files/format.h"
#include "platform/testing.h"
#include "tests/shell/shell_fixture.h"
#include "text/text_internal.h"

namespace {

const char* const kFiles[] = {"LESSON1.DSD",  "LESSON2.DSD", "LESSON3.DSD",
                              "HIERARCH.DSD", "ROMEPAL.DSP", "FLOW.DSP"};

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool IsPageFile(const std::string& name) {
  return name.find(".DSP") != std::string::npos;
}

class TutorialTest : public ShellTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // The editor as installed: the store's default cache (the fixture's CacheSize=0
  // holds fewer blocks than the hierarchy's file numbers).
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartEditorWith("")); }
  std::string Name() const { return GetParam(); }
  std::string Original() const { return std::string(TUTORIAL_DIR) + "/" + Name(); }

  // Opens the file from C:\ as File > Open does, or a page file as Load Page does
  // into a new diagram's page.
  void Open() { ASSERT_NO_FATAL_FAILURE(OpenBytes(Bytes(Original()))); }
  void OpenBytes(const std::string& bytes) {
    WriteFile(drive_ / Name(), bytes);
    if (IsPageFile(Name())) {
      ASSERT_NE(NewPageCommand(), 0);
      ASSERT_TRUE(Run());
    }
    const std::string dos = "C:\\" + Name();
    ASSERT_EQ(LoadFromFile(dos.c_str(), IsPageFile(Name()) ? LOAD_PAGE_FILE : LOAD_OPEN_DIAGRAM),
              FILE_OK)
        << (HostMessageBoxes().empty() ? "" : HostMessageBoxes().back().text);
    ASSERT_TRUE(Run());
  }
  std::string Save(const char* name) {
    const std::string dos = std::string("C:\\") + name;
    FileCreate(dos.c_str());
    int16_t file = 0;
    EXPECT_EQ(FileOpen(dos.c_str(), &file), FILE_OK);
    EXPECT_NE(IsPageFile(Name()) ? WritePageFile(file) : WriteDiagram(file), 0);
    FileClose(file);
    return Bytes(drive_ / name);
  }
  static std::vector<BlockNum> Pages() {
    std::vector<BlockNum> pages;
    for (BlockNum p = FirstChild(RootStub(PAGE_LIST)); p; p = NextSibling(p))
      pages.push_back(p);
    return pages;
  }
  // The page shown in its window, as the user sees it.
  PixelBuffer Shown(BlockNum page) {
    WindowRecord* record = ShowPage(page);
    EXPECT_NE(record, nullptr);
    if (!record) return {};
    EXPECT_TRUE(Run());
    return GrabWindowClient(record->window);
  }
};

int DarkPixels(const PixelBuffer& image) {
  int dark = 0;
  for (uint32_t p : image.pixels)
    if ((p & 0xff) < 0x80 && ((p >> 8) & 0xff) < 0x80) ++dark;
  return dark;
}

TEST_P(TutorialTest, OpensDrawsSavesTheSameBytesAndPassesTheCheck) {
  ASSERT_NO_FATAL_FAILURE(Open());
  const std::vector<BlockNum> pages = Pages();
  ASSERT_FALSE(pages.empty());
  for (BlockNum page : pages)
    EXPECT_GT(DarkPixels(Shown(page)), 500) << "page " << GetBlockField(page, SEL_PAGE_NUMBER);
  // What was saved opens again and saves the same bytes once more.
  const std::string first = Save("COPY1");
  CloseDiagram();
  ASSERT_TRUE(Run());
  ASSERT_NO_FATAL_FAILURE(OpenBytes(first));
  const std::string second = Save("COPY2");
  // A page file goes below the open diagram's pages, so its block numbers follow
  // the diagram's; its size stays.
  EXPECT_EQ(second.size(), first.size());
  if (!IsPageFile(Name())) {
    EXPECT_TRUE(second == first)
        << "first difference at byte "
        << std::mismatch(first.begin(), first.end(), second.begin()).first - first.begin();
  }

  const std::string check = std::string("QT_QPA_PLATFORM=offscreen ") + VEZEZE_BINARY +
                            " --check '" + Original() + "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(check.c_str()), 0) << check;
}

INSTANTIATE_TEST_SUITE_P(Files, TutorialTest, ::testing::ValuesIn(kFiles), [](const auto& info) {
  std::string n = info.param;
  return n.substr(0, n.find('.'));
});

// Every text on the page: no line wider than its box, no more lines than it holds.
class LessonTest : public TutorialTest {};

TEST_P(LessonTest, FirstPageExplainsItselfInsideItsBoxes) {
  using namespace text_internal;
  ASSERT_NO_FATAL_FAILURE(Open());
  const BlockNum page = Pages().front();
  const PixelBuffer image = Shown(page);
  if (const char* dir = std::getenv("VEZEZE_SCREENSHOTS")) {
    std::string lower = Name().substr(0, Name().find('.'));
    for (char& c : lower)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    SavePng(image, (std::string(dir) + "/" + lower + ".png").c_str());
  }
  int texts = 0;
  for (int16_t stub : {NODE_STUB, CONNECTOR_STUB}) {
    for (BlockNum o = FirstChild(PageStub(page, stub)); o; o = NextSibling(o)) {
      const Handle record = static_cast<Handle>(GetBlockField(o, SEL_TEXT));
      if (!IsTextRecord(record) || TextLength(record) == 0) continue;
      ++texts;
      const TextRecord* r = Record(record);
      const Rect box = r->destination;
      EXPECT_LE(LineCount(record) * r->lineHeight, box.bottom - box.top + 1)
          << "object " << o << " has more lines than its box holds";
      for (int32_t line = 0; line < LineCount(record); ++line) {
        const std::vector<int16_t>& x = LineXs(record, line);
        const uint8_t* bytes = text_internal::Bytes(Record(record)) + Starts(record)[line];
        int32_t count = static_cast<int32_t>(x.size()) - 1;
        while (count > 0 && (bytes[count - 1] == 13 || bytes[count - 1] == ' '))
          --count;
        const int left = LineLeft(record, line);
        EXPECT_GE(left, box.left) << "object " << o << " line " << line;
        EXPECT_LE(left + (count > 0 ? x[count] : 0), box.right)
            << "object " << o << " line " << line << " is wider than its box";
      }
    }
  }
  EXPECT_GE(texts, 5);
}

INSTANTIATE_TEST_SUITE_P(Lessons, LessonTest,
                         ::testing::Values("LESSON1.DSD", "LESSON2.DSD", "LESSON3.DSD"),
                         [](const auto& info) {
                           std::string n = info.param;
                           return n.substr(0, n.find('.'));
                         });

// The help file: Windows-1252 text (no byte that code page leaves undefined) whose
// every line ends with CR LF.
TEST(HelpFile, IsWindows1252WithCrLfLineEnds) {
  const std::string help = Bytes(HELP_FILE);
  ASSERT_GT(help.size(), 2000u);
  for (size_t i = 0; i < help.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(help[i]);
    EXPECT_TRUE(c != 0x81 && c != 0x8d && c != 0x8f && c != 0x90 && c != 0x9d) << i;
    if (c == '\n') {
      ASSERT_TRUE(i > 0 && help[i - 1] == '\r') << "bare LF at " << i;
    }
    if (c == '\r') {
      ASSERT_TRUE(i + 1 < help.size() && help[i + 1] == '\n') << "bare CR at " << i;
    }
  }
  EXPECT_NE(help.find("THE HIERARCHY\r\n"), std::string::npos);
}

}  // namespace
