// The entry points that are not built yet: each says so when the user invokes it,
// and the list of them is the list of what is still missing.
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

// Every command still missing, run as the menu runs it (its hundreds digit is its
// menu); this table shrinks as the work is done.
TEST_F(NotBuiltTest, EveryMissingCommandSaysSo) {
  const struct {
    int16_t command;
    const char* name;
  } missing[] = {
      {CMD_SELECT_TO, "Select To"},
  };
  for (const auto& m : missing) {
    ResetNotBuiltNames();
    DoCommand(m.command, static_cast<int16_t>(m.command / 100));
    EXPECT_EQ(NotBuiltNames(), Names{m.name}) << m.command;
  }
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
