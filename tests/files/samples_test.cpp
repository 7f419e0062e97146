// The sample diagrams shipped in samples/ open without a message and hold what they
// show.
#include <filesystem>

#include "objects/nodes.h"
#include "render/render.h"
#include "tests/files/format_fixture.h"

namespace {

using SamplesTest = FormatTest;

TEST_F(SamplesTest, EverySampleOpensWithItsNodes) {
  int samples = 0;
  for (const auto& entry : std::filesystem::directory_iterator(VEZEZE_SAMPLES_DIR)) {
    // The comparison is case-sensitive, so a file ending in ".DSD" would be passed over.
    if (entry.path().extension() != ".dsd") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++samples;
    // Each sample is copied over the same short name on the test drive, so Open works on a copy
    // and the shipped file stays untouched.
    std::filesystem::copy_file(entry.path(), drive_ / "SAMPLE.DSD",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(Open("SAMPLE.DSD"), 0);
    EXPECT_EQ(Alerts(), "");
    ASSERT_GE(PageCount(), 1);
    for (BlockNum page = FirstChild(RootStub(PAGE_LIST)); page; page = NextSibling(page)) {
      int nodes = 0;
      // The count goes up in the loop's step, so it equals the nodes visited, and a page without
      // any fails below.
      for (BlockNum n = FirstChild(PageStub(page, NODE_STUB)); n; n = NextSibling(n), ++nodes) {
        Rect bounds;
        EXPECT_TRUE(ObjectBounds(n, &bounds));
        EXPECT_FALSE(RectIsEmpty(bounds)) << "node " << n;
      }
      EXPECT_GT(nodes, 0);
    }
  }
  // Guards against a wrong or empty directory, where the loop would check nothing and the test
  // would pass.
  EXPECT_GT(samples, 0);
}

}  // namespace
