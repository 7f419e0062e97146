// The editor starting and ending: the frame with its menu bar and status bar, the
// hidden auxiliary windows, the About box, Exit and the frame's close box.
#include "tests/shell/shell_fixture.h"

#include "platform/menu.h"

namespace {

using StartupTest = ShellTest;

TEST_F(StartupTest, FrameHasTitleMenuAndHiddenAuxiliaryWindows) {
  EXPECT_EQ(Title(frameWindow), "Trelliform");
  EXPECT_EQ(MenuItemCount(MENU_BAR), 8);
  EXPECT_NE(spareRecord.window, 0);
  EXPECT_NE(structureRecord.window, 0);
  EXPECT_NE(pageViewRecord.window, 0);
  EXPECT_FALSE(IsWindowVisible(spareRecord.window));
  EXPECT_FALSE(IsWindowVisible(structureRecord.window));
  EXPECT_FALSE(IsWindowVisible(pageViewRecord.window));
  EXPECT_EQ(Title(spareRecord.window), "PM");
  EXPECT_EQ(Title(pageViewRecord.window), "Page");
}

}  // namespace
