// The entry points that are not built yet: each says so when the user invokes it,
// and nothing that runs on its own calls one.
#include <string>
#include <vector>

#include "edit/edit.h"
#include "editor/not_built.h"
#include "objects/objects.h"
#include "pages/pages.h"
#include "platform/scoped_change.h"
#include "resources/commands.h"
#include "shell/dispatch.h"
#include "tests/shell/shell_fixture.h"

namespace {

class NotBuiltTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    OpenPageWindow(0, NewPage(), "Page");
    ASSERT_TRUE(Run());
    ResetNotBuiltNames();
  }
};

using Names = std::vector<std::string>;

// Each name is recorded once, in the order of its first call; a handler's table
// answers only for the commands it holds.
TEST_F(NotBuiltTest, NamesAreRecordedOnceAndTablesAnswerForTheirOwn) {
  const NotBuiltCommand table[] = {{CMD_SELECT_TO, "Select To"}};
  EXPECT_FALSE(NotBuiltIn(table, CMD_FIND));
  EXPECT_TRUE(NotBuiltNames().empty());
  EXPECT_TRUE(NotBuiltIn(table, CMD_SELECT_TO));
  NotBuilt("Other");
  NotBuilt("Select To");
  EXPECT_EQ(NotBuiltNames(), (Names{"Select To", "Other"}));
}

// What runs on its own (idle events, redraws, the status) calls none of them.
TEST_F(NotBuiltTest, IdleAndRedrawStaySilent) {
  for (auto [x, y] : {std::pair{300, 300}, {600, 200}, {100, 8}}) {
    TestMouse(MOUSE_MOVE, x, y);
    ASSERT_TRUE(Run());
  }
  InvalidateRect(PageWindowTable[0].window, nullptr, true);
  UpdateStatus(true);
  ASSERT_TRUE(Run());
  EXPECT_TRUE(NotBuiltNames().empty());
}

}  // namespace
