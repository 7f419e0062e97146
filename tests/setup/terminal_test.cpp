// The real program in a real terminal: tmux runs it, the test types through a
// whole installation and reads the pane.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "tests/setup/setup_fixture.h"

namespace {

// Runs the built Setup program inside a tmux pane and plays the user, so that real key codes and
// real screen output are covered as well as the in-memory screen. Keys go in through Tmux, and
// WaitFor polls the pane until the text of the next screen appears. Each key is sent only after
// its screen has been seen. The socket name holds the process id, which gives the test its own
// tmux server, and the destructor ends that server before the base class's temporary tree is
// destroyed.
class TerminalTest : public SetupRun {
 protected:
  TerminalTest() : socket_("setup_test_" + std::to_string(getpid())) {}
  ~TerminalTest() override { Tmux("kill-server"); }

  std::string Tmux(const std::string& args) {
    std::string command = "tmux -L " + socket_ + " " + args + " 2>/dev/null";
    std::string out;
    // If the command cannot be started the result is an empty string, which WaitFor treats as text
    // not yet shown.
    if (FILE* p = popen(command.c_str(), "r")) {
      char buffer[4096];
      size_t n;
      while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
        out.append(buffer, n);
      pclose(p);
    }
    return out;
  }
  std::string Pane() { return Tmux("capture-pane -p"); }
  bool WaitFor(const std::string& text) {
    // Up to 100 looks with 50 ms between them allow about five seconds, plus the time tmux itself
    // takes.
    for (int i = 0; i < 100; ++i) {
      if (Pane().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // The string is split by the shell, so "n Left Enter" sends three keys.
  void Keys(const std::string& keys) { Tmux("send-keys " + keys); }

  std::string socket_;
};

TEST_F(TerminalTest, TypesThroughAnInstallation) {
  if (system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  // The program stays on the pane after it ends, for the last look.
  std::string run = "env ZOZADI_DRIVES='A=" + dist_ + ";C=" + c_ + "' " + SETUP_BINARY +
                    "; echo exit=$?; sleep 30";
  // The pane has the 80 by 25 size of a DOS text screen, and the program starts in the
  // distribution directory, which is A: in its map.
  Tmux("new-session -d -x 80 -y 25 -c " + dist_ + " \"" + run + "\"");
  ASSERT_TRUE(WaitFor("Setup installs Trelliform on your hard disk.")) << Pane();
  EXPECT_NE(Pane().find("║  Continue                      C    ║"), std::string::npos);

  Keys("c");
  ASSERT_TRUE(WaitFor("[C:\\WINDOWS")) << Pane();
  Keys("C-c");  // stands in for Ctrl+Break
  ASSERT_TRUE(WaitFor("Do you really want to stop Setup? (y/n)")) << Pane();
  // The n returns to the directory question and the final Enter accepts its default, so the next
  // wait looks for the longer target path.
  Keys("n Left F1 Enter");  // keys without a character are ignored
  ASSERT_TRUE(WaitFor("[C:\\WINDOWS\\ZOZADI")) << Pane();
  Keys("Enter");
  ASSERT_TRUE(WaitFor("C:\\WINDOWS\\ZOZADI\\TUTORIAL")) << Pane();
  Keys("c");
  ASSERT_TRUE(WaitFor("Setup needs to edit the PATH")) << Pane();
  Keys("y");
  ASSERT_TRUE(WaitFor("drive letter of your boot drive")) << Pane();
  Keys("Enter");
  ASSERT_TRUE(WaitFor("Setup now needs to edit your WIN.INI file.")) << Pane();
  Keys("y");
  ASSERT_TRUE(WaitFor("exit=0")) << Pane();

  // One capture is used for both the check and the failure message, so they show the same screen.
  std::string pane = Pane();
  // tmux drops blanks at the end of captured lines, so a line end can follow the text directly.
  EXPECT_NE(pane.find(" Trelliform is installed and ready to go!\n\n"
                      " You may wish to create an icon for Zozadi.exe when you run the\n"
                      "   Windows Program Manager.\n"),
            std::string::npos)
      << pane;
  EXPECT_EQ(C("WINDOWS/ZOZADI/vezeze.exe"), "contents of ZUDEDO23.EXE");
  EXPECT_EQ(C("WINDOWS/ZOZADI/TUTORIAL/HIERARCH.DSD"), "contents of TUTOR23/HIERARCH.DSD");
  EXPECT_EQ(C("AUTOEXEC.BAT"), "@echo off\r\nPATH C:\\WINDOWS\\ZOZADI;C:\\DOS\r\n");
  EXPECT_EQ(C("WINDOWS/WIN.INI"),
            "[windows]\r\ndevice=PDF,PDF,FILE:\r\n\r\n[Trelliform]\r\nCacheSize=0\r\n\r\n");
}

}  // namespace
