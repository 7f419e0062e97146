// setup: installs the editor from its distribution onto drive C: or another.
#include <unistd.h>

#include <clocale>
#include <ctime>
#include <string>

#include "setup/dos_files.h"
#include "setup/setup.h"
#include "setup/terminal.h"

int main() {
  setlocale(LC_ALL, "");
  std::string startDir;
  char cwd[4096];
  if (getcwd(cwd, sizeof cwd)) startDir = cwd;

  Console console;
  StartTerminal();
  console.readRawKey = [&console] { return ReadTerminalKey(console.screen); };
  SetupHost host;
  host.console = &console;
  host.startDir = startDir;
  host.freeBytes = HostFreeBytes;
  host.clock = [] {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec) +
           (static_cast<uint64_t>(getpid()) << 40);
  };
  try {
    RunSetup(host);
  } catch (...) {
    // Out of memory and the like: the terminal is given back all the same.
  }
  EndTerminal(console.screen);
  return 0;
}
