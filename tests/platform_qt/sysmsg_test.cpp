// The frame's system messages from their host sources: the session manager's
// request to save (sent, answered before it returns), WIN.INI changing on disk, the
// font set changing, the memory budget running low and the printer's settings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/frame.h"
#include "platform/memory.h"
#include "platform/queue.h"
#include "platform/sysmsg.h"
#include "platform/testing.h"
#include "platform/window.h"

namespace {

struct Shutdown {
  uint16_t wParam;
  int queuedWhenAsked;  // posted messages waiting while the procedure ran
};
std::vector<Shutdown> gShutdowns;
int32_t gShutdownAnswer = 1;

int32_t FrameProc(WindowHandle window, uint16_t message, uint16_t wParam, int32_t lParam) {
  if (message == MSG_SHUTDOWN) {
    gShutdowns.push_back({wParam, QueuedMessageCount()});
    return gShutdownAnswer;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

class SysMsgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char base[] = "/tmp/sysmsg_test_XXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    dir_ = base;
    std::filesystem::create_directories(dir_ + "/WINDOWS");
    std::ofstream(dir_ + "/WINDOWS/WIN.INI") << "[windows]\r\n";
    const char* old = getenv("ZOZADI_DRIVES");
    hadDrives_ = old != nullptr;
    if (old) savedDrives_ = old;
    setenv("ZOZADI_DRIVES", ("C=" + dir_).c_str(), 1);
    gShutdowns.clear();
    gShutdownAnswer = 1;
    frame_ = StartTestFrame(FrameProc, 200, 100);
    ASSERT_NE(frame_, 0);
    RunUntilIdle();
  }
  void TearDown() override {
    StopTestFrame();
    if (hadDrives_) {
      setenv("ZOZADI_DRIVES", savedDrives_.c_str(), 1);
    } else {
      unsetenv("ZOZADI_DRIVES");
    }
    std::filesystem::remove_all(dir_);
  }
  // Takes the frame's waiting messages of this number out and counts them.
  int TakeWaiting(uint16_t message) {
    int n = 0;
    QueuedMessage m;
    while (PeekMessage(&m, frame_, message, message, PEEK_REMOVE | PEEK_NO_PUMP))
      ++n;
    return n;
  }

  std::string dir_, savedDrives_;
  bool hadDrives_ = false;
  WindowHandle frame_ = 0;
};

TEST_F(SysMsgTest, WinIniChangesPostOneProfileChange) {
  ASSERT_TRUE(TestTouchWinIni("[windows]\r\ndevice=A,B,C\r\n"));
  EXPECT_EQ(TakeWaiting(MSG_PROFILE_CHANGE), 1);

  // A second write while the first message still waits adds none.
  ASSERT_TRUE(TestTouchWinIni("[windows]\r\ndevice=D,E,F\r\n"));
  ASSERT_TRUE(TestTouchWinIni("[windows]\r\ndevice=G,H,I\r\n"));
  EXPECT_EQ(TakeWaiting(MSG_PROFILE_CHANGE), 1);

  // Replaced by rename, and the new file is watched in turn.
  ASSERT_TRUE(TestTouchWinIni("[windows]\r\n", true));
  EXPECT_EQ(TakeWaiting(MSG_PROFILE_CHANGE), 1);
  ASSERT_TRUE(TestTouchWinIni("[windows]\r\ndevice=J,K,L\r\n"));
  EXPECT_EQ(TakeWaiting(MSG_PROFILE_CHANGE), 1);
}

TEST_F(SysMsgTest, ShutdownIsSentBeforeTheRequestReturns) {
  struct Case {
    int32_t answer;
    bool allowsInteraction;
    bool cancelled;
  };
  const Case cases[] = {{1, true, false}, {0, true, true}, {0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "answer " << c.answer << " interaction " << c.allowsInteraction);
    gShutdowns.clear();
    gShutdownAnswer = c.answer;
    PostMessage(frame_, MSG_USER, 0, 0);  // waiting input stays behind the question
    TestSessionAnswer got = TestSessionRequest(c.allowsInteraction);
    EXPECT_TRUE(got.delivered);
    EXPECT_EQ(got.cancelled, c.cancelled);
    ASSERT_EQ(gShutdowns.size(), 1u);
    EXPECT_NE(gShutdowns[0].wParam, 0);
    EXPECT_EQ(gShutdowns[0].queuedWhenAsked, 1);
    EXPECT_EQ(TakeWaiting(MSG_USER), 1);
    EXPECT_EQ(TakeWaiting(MSG_SHUTDOWN), 0);
  }
}

TEST_F(SysMsgTest, FontAndDeviceModeChangesPostTheirMessage) {
  TestFontDatabaseChange();
  TestFontDatabaseChange();
  NotifyDeviceModeChange();
  NotifyDeviceModeChange();
  EXPECT_EQ(TakeWaiting(MSG_FONT_CHANGE), 1);
  EXPECT_EQ(TakeWaiting(MSG_DEVICE_MODE_CHANGE), 1);
  EXPECT_EQ(TakeWaiting(MSG_PROFILE_CHANGE), 0);
}

TEST_F(SysMsgTest, LowMemoryReportsOnceUntilRecovered) {
  uint32_t oldBudget = MemBudget();
  MemSetLowWaterMark(0);
  EXPECT_EQ(MemLowWaterMark(), oldBudget / 16);

  constexpr uint32_t kMark = 64 * 1024;
  MemSetBudget(MemBytesInUse() + 16 * kMark);
  MemSetLowWaterMark(kMark);
  uint32_t room = MemLargestFree();

  MemBlock big = MemAlloc(room - kMark - 1024, 0);  // above the mark still
  ASSERT_NE(big, 0);
  EXPECT_EQ(TakeWaiting(MSG_SYSTEM_ERROR), 0);
  MemBlock small = MemAlloc(2048, 0);  // crosses it
  ASSERT_NE(small, 0);
  EXPECT_EQ(TakeWaiting(MSG_SYSTEM_ERROR), 1);

  // Recovering to between the mark and twice the mark does not re-arm.
  MemFree(small);
  ASSERT_TRUE(MemReAlloc(big, room - kMark * 3 / 2));
  small = MemAlloc(kMark, 0);
  ASSERT_NE(small, 0);
  EXPECT_EQ(TakeWaiting(MSG_SYSTEM_ERROR), 0);

  // Above twice the mark it does: the next crossing reports again.
  MemFree(small);
  ASSERT_TRUE(MemReAlloc(big, room - kMark * 2 - 1024));
  small = MemAlloc(kMark * 3 / 2, 0);
  ASSERT_NE(small, 0);
  EXPECT_EQ(TakeWaiting(MSG_SYSTEM_ERROR), 1);

  MemFree(small);
  MemFree(big);
  MemSetLowWaterMark(0);
  MemSetBudget(oldBudget);
}

}  // namespace
