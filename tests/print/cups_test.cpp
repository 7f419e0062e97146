// Printing through a real CUPS queue: a private scheduler of the test's own with a
// CUPS-PDF printer, whose PDF output is read back. Skipped, with the reason, where
// the scheduler or the driver cannot run.
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "objects/nodes.h"
#include "tests/shell/shell_fixture.h"

namespace {

namespace fs = std::filesystem;

// Runs a print scheduler as a child process, listening on a socket in a temporary folder, adds one
// queue to it, and prints a page from the editor through that queue. StartScheduler has to succeed
// first, since it sets CUPS_SERVER, which leads CUPS clients to the socket. The PDF lands outside
// the temporary folder, in the user's home, so the test finds it by name and time and removes it
// itself. TearDown ends the child.
constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kLpadmin = "/usr/sbin/lpadmin";
constexpr const char* kCupsPdf = "/usr/lib/cups/backend/cups-pdf";
constexpr const char* kPpd = "lsb/usr/cups-pdf/CUPS-PDF_noopt.ppd";

// Where CUPS-PDF puts the files of jobs by this user.
fs::path CupsPdfOutput() {
  // getpwuid can return null; the fallback fits because StartScheduler lets only uid 0 through.
  const passwd* user = getpwuid(getuid());
  return fs::path(user && user->pw_dir ? user->pw_dir : "/root") / "PDF";
}

class CupsTest : public ShellTest {
 protected:
  void TearDown() override {
    // The pid is 0 if no fork was reached and -1 if it failed; passed to kill, these would signal
    // the test's own process group or nearly every process.
    if (cupsd_ > 0) {
      kill(cupsd_, SIGTERM);
      waitpid(cupsd_, nullptr, 0);
    }
    ShellTest::TearDown();
  }

  // Starts the scheduler on a socket in the test's folder; false with the reason.
  bool StartScheduler(std::string* why) {
    // The comma stores the reason, then makes false the returned value.
    if (getuid() != 0) return *why = "the scheduler runs its PDF backend as root only", false;
    for (const char* program : {kCupsd, kLpadmin, kCupsPdf})
      if (access(program, X_OK) != 0)
        return *why = std::string(program) +
                      " is not installed (cups-daemon, "
                      "printer-driver-cups-pdf)",
               false;
    const fs::path d = dir_.path();
    for (const char* sub : {"spool", "cache", "state", "log", "tmp"})
      fs::create_directories(d / sub);
    socket_ = (d / "cups.sock").string();
    std::ofstream(d / "cupsd.conf") << "Listen " << socket_
                                    << "\nLogLevel warn\n<Location />\nOrder allow,deny\n"
                                       "Allow all\n</Location>\n<Location /admin>\nOrder "
                                       "allow,deny\nAllow all\n</Location>\n";
    std::ofstream(d / "cups-files.conf")
        << "ServerRoot " << d.string() << "\nRequestRoot " << (d / "spool").string()
        << "\nCacheDir " << (d / "cache").string() << "\nStateDir " << (d / "state").string()
        << "\nTempDir " << (d / "tmp").string() << "\nErrorLog " << (d / "log/error_log").string()
        << "\nAccessLog " << (d / "log/access_log").string() << "\nPageLog "
        << (d / "log/page_log").string()
        << "\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\nSystemGroup root\nUser lp\n"
           "Group lp\n";
    // The configuration names lp as user and group, so processes running as lp must be able to
    // enter and write these folders. An explicit change of mode is not cut down by the umask.
    fs::permissions(d, fs::perms::all, fs::perm_options::add);
    for (const char* sub : {"spool", "cache", "state", "log", "tmp"})
      fs::permissions(d / sub, fs::perms::all, fs::perm_options::add);
    cupsd_ = fork();
    if (cupsd_ == 0) {
      const std::string conf = (d / "cupsd.conf").string(),
                        files = (d / "cups-files.conf").string();
      // With -f the scheduler stays in the foreground, so the forked pid remains the one TearDown
      // signals and waits for.
      execl(kCupsd, kCupsd, "-f", "-c", conf.c_str(), "-s", files.c_str(),
            static_cast<char*>(nullptr));
      // Reached only if execl fails; _exit keeps the child from running the test program's exit
      // handlers.
      _exit(127);
    }
    setenv("CUPS_SERVER", socket_.c_str(), 1);
    const std::string add =
        std::string(kLpadmin) + " -p VezezeTest -E -v cups-pdf:/ -m " + kPpd + " >/dev/null 2>&1";
    // Adding the queue doubles as the readiness check: lpadmin fails until the scheduler answers.
    // The 50 pauses of 100 ms allow about five seconds.
    for (int i = 0; i < 50; ++i) {
      if (std::system(add.c_str()) == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return *why = "the private scheduler did not start", false;
  }

  TempDir dir_;
  ScopedEnv server_{"CUPS_SERVER", nullptr};
  pid_t cupsd_ = 0;
  std::string socket_;
};

TEST_F(CupsTest, APagePrintedToACupsQueueComesOutAsItsPdf) {
  std::string why;
  // TearDown still runs after a skip, so a scheduler that started but never answered is stopped
  // too.
  if (!StartScheduler(&why)) GTEST_SKIP() << "no CUPS test: " << why;
  // The device name must equal the queue name given to lpadmin.
  WriteFile(drive_ / "WINDOWS/WIN.INI",
            "[windows]\r\ndevice=VezezeTest,CUPS,CUPS:\r\n[Zozadi]\r\nCacheSize=0\r\n");
  ClearHostMessageBoxes();
  ReadPrinterDefaults();
  ASSERT_FALSE(noPrinter);
  ASSERT_GT(PrintSettingsWord(PRINT_DPI_X), 0);

  BlockNum page = NewPage(1);
  NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_BOX, 0, nullptr);
  t->width = CoordFromInt(200);
  t->height = CoordFromInt(100);
  t->attributes.fillPattern = FILL_BLACK;
  ASSERT_NE(CreateNode(&pageDefaults, page, t, 0, 0, nullptr, 0), 0);
  OpenPageWindow(0, page, "One");
  ASSERT_TRUE(Run());

  // Taken from the file clock so it compares directly with write times; the search below allows
  // two seconds of slack and passes over older PDFs.
  const auto started = fs::file_time_type::clock::now();
  PrintDiagram(PRINT_CURRENT_PAGE);
  ASSERT_TRUE(Run());
  EXPECT_TRUE(HostMessageBoxes().empty());

  // The job's PDF appears in CUPS-PDF's folder, named after the document (DES).
  fs::path found;
  // Waits up to about 20 seconds. With the error code, a folder not yet made gives an empty
  // listing rather than an exception.
  for (int i = 0; i < 200 && found.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::error_code error;
    for (const auto& e : fs::directory_iterator(CupsPdfOutput(), error))
      if (e.path().filename().string().find("DES") != std::string::npos &&
          e.last_write_time() >= started - std::chrono::seconds(2) && e.file_size() > 0)
        found = e.path();
  }
  ASSERT_FALSE(found.empty()) << "no PDF in " << CupsPdfOutput();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // written to its end
  // The pipeline's status is grep's, so 0 means pdfinfo reported exactly one page.
  EXPECT_EQ(std::system(("pdfinfo '" + found.string() + "' | grep -q '^Pages: *1$'").c_str()), 0);
  fs::remove(found);
}

}  // namespace
