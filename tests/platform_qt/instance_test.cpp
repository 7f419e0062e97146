// The single-instance lock: one per user and drive map, kept where no other user
// can put a file, and never stopping an editor that is not a second one.
#include "platform/instance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "tests/platform/test_env.h"

namespace {

namespace fs = std::filesystem;

// Runs `body` in a child process; gives its exit code.
int InChild(int (*body)()) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A temporary home with its own runtime directory, data and state homes.
class InstanceTest : public ::testing::Test {
 protected:
  TempDir tmp;
  ScopedEnv home{"HOME", tmp / "home"};
  ScopedEnv runtime{"XDG_RUNTIME_DIR", tmp.path()};
  ScopedEnv data{"XDG_DATA_HOME", tmp / "data"};
  ScopedEnv state{"XDG_STATE_HOME", tmp / "state"};
  ScopedEnv drives{"ZOZADI_DRIVES", "C=" + tmp / "a"};
};

std::string gMapA, gMapB;

TEST_F(InstanceTest, SecondProcessWithTheSameDriveMapFails) {
  gMapA = "C=" + tmp / "a";
  gMapB = "C=" + tmp / "b";
  std::string pathA = SingleInstanceLockPath();
  ASSERT_TRUE(TakeSingleInstanceLock());
  EXPECT_TRUE(TakeSingleInstanceLock());  // held already by this process
  struct stat st;
  ASSERT_EQ(stat(pathA.c_str(), &st), 0);
  EXPECT_EQ(pathA.rfind(tmp.path() + "/", 0), 0u);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // 0: the same map failed and another map succeeded.
  EXPECT_EQ(InChild([] {
              setenv("ZOZADI_DRIVES", gMapA.c_str(), 1);
              if (TakeSingleInstanceLock()) return 1;
              setenv("ZOZADI_DRIVES", gMapB.c_str(), 1);
              return TakeSingleInstanceLock() ? 0 : 2;
            }),
            0);
  // The child's lock ended with it.
  drives.Set(gMapB);
  EXPECT_NE(SingleInstanceLockPath(), pathA);
  EXPECT_TRUE(TakeSingleInstanceLock());
}

TEST_F(InstanceTest, TheKeyIsTheDriveMapInEffect) {
  drives.Set("A=/x");
  std::string withDefaults = SingleInstanceLockPath();
  drives.Set("A=/x/;C=" + tmp / "data/zozadi/drive_c" + ";Z=/");  // the same map, spelt out
  EXPECT_EQ(SingleInstanceLockPath(), withDefaults);
  drives.Set("A=/x;Z=");
  EXPECT_NE(SingleInstanceLockPath(), withDefaults);
}

// The name the lock had when it was kept in /tmp: an FNV-1a hash of the user id
// and the map in effect.
std::string SharedTmpLockName(const std::string& map) {
  std::string key = std::to_string(getuid()) + '\n' + map;
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : key) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  char name[96];
  snprintf(name, sizeof name, "/tmp/zozadi-%u-%016llx.lock", static_cast<unsigned>(getuid()),
           static_cast<unsigned long long>(h));
  return name;
}

TEST_F(InstanceTest, WithoutARuntimeDirectoryTheLockIsInThePrivateStateDirectory) {
  runtime.Set(nullptr);
  std::string c = tmp / "a";
  drives.Set("C=" + c + ";Z=");
  // Another user's file under the name once used in /tmp stops nothing.
  std::string planted = SharedTmpLockName("C=" + c + ";");
  ASSERT_TRUE(fs::create_directory(planted));
  EXPECT_EQ(InChild([] { return TakeSingleInstanceLock() ? 0 : 1; }), 0);
  fs::remove(planted);

  std::string path = SingleInstanceLockPath();
  EXPECT_EQ(fs::path(path).parent_path(), tmp / "state/zozadi");
  struct stat st;
  ASSERT_EQ(stat((tmp / "state/zozadi").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(fs::is_regular_file(path));

  // Without XDG_STATE_HOME: ~/.local/state.
  state.Set(nullptr);
  EXPECT_EQ(fs::path(SingleInstanceLockPath()).parent_path(), tmp / "home/.local/state/zozadi");
}

TEST_F(InstanceTest, ALockThatCannotBeUsedLetsTheEditorRunAndSaysSo) {
  // A runtime directory others can write to is passed over for the state directory.
  fs::create_directories(tmp / "shared");
  chmod((tmp / "shared").c_str(), 0777);
  runtime.Set(tmp / "shared");
  EXPECT_EQ(fs::path(SingleInstanceLockPath()).parent_path(), tmp / "state/zozadi");

  struct Case {
    const char* what;
    void (*spoil)(const std::string& lockPath);
  } cases[] = {
      {"something else at the lock's name",
       [](const std::string& lockPath) { fs::create_directories(lockPath); }},
      {"a state directory others can write to",
       [](const std::string& lockPath) {
         fs::create_directories(fs::path(lockPath).parent_path());
         chmod(fs::path(lockPath).parent_path().c_str(), 0777);
       }},
      {"no place for the state directory",
       [](const std::string& lockPath) {
         WriteFile(fs::path(lockPath).parent_path().parent_path().string(), "a file");
       }},
  };
  runtime.Set(nullptr);
  for (const Case& t : cases) {
    fs::remove_all(tmp / "state");
    t.spoil(SingleInstanceLockPath());
    testing::internal::CaptureStderr();
    EXPECT_EQ(InChild([] { return TakeSingleInstanceLock() ? 0 : 1; }), 0) << t.what;
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("vezeze: running without the single-instance lock"), std::string::npos)
        << t.what << ": " << said;
  }
}

}  // namespace
