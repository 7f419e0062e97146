// The editor, running offscreen, saving a diagram of 5,000 blocks through File >
// Save again and again, for scripts/save_kill, which kills it at a random moment and
// then checks what the file holds. Two versions of the diagram alternate; they have
// the same blocks and differ in every node's size.
//
//   save_kill_driver reference DIR   saves version A to DIR/A.DSD and B to DIR/B.DSD,
//                                    and both as saved with Remove File Before Save
//                                    (which the file records) to RA.DSD and RB.DSD
//   save_kill_driver loop [remove]   opens C:\DIAG.DSD (which must exist), prints
//                                    "leftovers N" for the save's temporary files
//                                    still beside it, then "saving", then saves B, A,
//                                    B, ... over it until killed; "remove" turns on
//                                    Remove File Before Save
//
// The drive map, TMP and QT_QPA_PLATFORM come from the environment.
#include <dirent.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/kill_diagram.h"
#include "editor/state.h"
#include "files/file_internal.h"
#include "files/files.h"
#include "platform/dosnames.h"
#include "resources/commands.h"
#include "shell/dispatch.h"
#include "shell/shell.h"
#include "shell/startup.h"

namespace {

using kill_diagram::BuildDiagram;
using kill_diagram::Run;
using kill_diagram::SetVersion;

const char kDiagram[] = "C:\\DIAG.DSD";

// File > Save of the named diagram; false when it failed (its dialog, coming back,
// is cancelled offscreen).
bool Save(const std::string& name, int version) {
  SetVersion(version);
  SetSpecName(&DiagramFile, name);
  DoCommand(CMD_SAVE, 2);
  Run();
  return !DiagramChanged;
}

bool IsLeftover(const std::string& name) {
  return name.size() == 12 && name.starts_with("~DES") &&
         (name.ends_with(".NEW") || name.ends_with(".OLD"));
}

int Leftovers() {
  std::string host;
  if (!DosNameToHost(kDiagram, &host)) return -1;
  int n = 0;
  for (const auto& e :
       std::filesystem::directory_iterator(std::filesystem::path(host).parent_path()))
    n += IsLeftover(e.path().filename().string());
  return n;
}

int Fail(const char* what) {
  std::fprintf(stderr, "save_kill_driver: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Fail("usage: save_kill_driver reference DIR | loop [remove]");
  const std::string mode = argv[1];
  bool second = false;
  if (!StartEditor("", &second, true, 800, 600) || !Run()) return Fail("the editor did not start");

  if (mode == "reference" && argc == 3) {
    if (!BuildDiagram()) return Fail("no diagram");
    for (const char* name : {"A", "B", "RA", "RB"}) {
      removeFileBeforeSave = name[0] == 'R';
      int version = name[std::strlen(name) - 1] == 'B';
      if (!Save(std::string(argv[2]) + "/" + name + ".DSD", version)) {
        return Fail("a reference save failed");
      }
    }
    return 0;
  }
  if (mode != "loop") return Fail("unknown mode");

  // Opening from the folder removes what a killed save left there.
  if (LoadFromFile(kDiagram, LOAD_OPEN_DIAGRAM) != 0) return Fail("the diagram did not open");
  std::printf("leftovers %d\n", Leftovers());
  removeFileBeforeSave = argc > 2 && std::strcmp(argv[2], "remove") == 0;
  if (!BuildDiagram()) return Fail("no diagram");
  std::printf("saving\n");
  std::fflush(stdout);
  for (int version = 1;; version ^= 1)
    if (!Save(kDiagram, version)) return Fail("a save failed");
}
