// The editor writing recovery copies of a changed diagram of 5,000 blocks again and
// again, for scripts/recovery_kill, which kills it at a random moment and then
// checks the recovery folder and the diagram's own file. Two versions of the changes
// alternate; they have the same blocks and differ in every node's size.
//
//   recovery_kill_driver reference DIR   saves the diagram as C:\DIAG.DSD, opens it,
//                                        and writes the copies of version A and B
//                                        to DIR/A.DSD and DIR/B.DSD
//   recovery_kill_driver loop            starts as the editor does (the question
//                                        about a killed run's copy is answered No),
//                                        prints "leftovers N" for the files left in
//                                        the recovery folder and "paging N" for the
//                                        paging files in TMP (its own three
//                                        included), opens C:\DIAG.DSD, prints
//                                        "writing", then writes copies of B, A, B,
//                                        ... until killed
//
// The drive map, TMP, XDG_STATE_HOME and QT_QPA_PLATFORM come from the environment.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/kill_diagram.h"
#include "editor/state.h"
#include "files/file_internal.h"
#include "files/files.h"
#include "files/recovery_copies.h"
#include "platform/dosnames.h"
#include "platform/msgbox.h"
#include "platform/tempfile.h"
#include "resources/commands.h"
#include "shell/dispatch.h"
#include "shell/shell.h"
#include "shell/startup.h"

namespace {

using kill_diagram::BuildDiagram;
using kill_diagram::Run;
using kill_diagram::SetVersion;

const char kDiagram[] = "C:\\DIAG.DSD";

int16_t AnswerNo(const char*, const char*, uint16_t) {
  return ANSWER_NO;
}

// Opens the saved diagram as File > Open does.
bool OpenDiagram() {
  if (LoadFromFile(kDiagram, LOAD_OPEN_DIAGRAM) != 0) return false;
  SetSpecName(&DiagramFile, kDiagram);
  return currentPage != 0 || (Run() && currentPage != 0);
}

int Count(const std::string& folder, bool paging) {
  int n = 0;
  std::error_code error;
  for (const auto& e : std::filesystem::directory_iterator(folder, error)) {
    std::string name = e.path().filename().string();
    n +=
        !paging || name.starts_with("~SEB") || name.starts_with("~HAN") || name.starts_with("~TAB");
  }
  return n;
}

int Fail(const char* what) {
  std::fprintf(stderr, "recovery_kill_driver: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Fail("usage: recovery_kill_driver reference DIR | loop");
  const std::string mode = argv[1];
  bool second = false;
  if (!StartEditor("", &second, true, 800, 600)) return Fail("the editor did not start");
  SetMessageBoxBackend(AnswerNo);  // the question about the killed run's copy
  if (!Run()) return Fail("the editor did not start");

  if (mode == "reference" && argc == 3) {
    if (!BuildDiagram()) return Fail("no diagram");
    SetSpecName(&DiagramFile, kDiagram);
    DiagramChanged = true;
    DoCommand(CMD_SAVE, 2);
    Run();
    if (DiagramChanged || !OpenDiagram()) return Fail("the diagram was not saved");
    for (int version = 0; version < 2; ++version) {
      SetVersion(version);
      if (!WriteRecoveryCopy()) return Fail("no recovery copy");
      std::filesystem::copy_file(RecoveryCopyPath(),
                                 std::string(argv[2]) + (version ? "/B.DSD" : "/A.DSD"),
                                 std::filesystem::copy_options::overwrite_existing);
    }
    DiscardRecoveryCopy();
    return 0;
  }
  if (mode != "loop") return Fail("unknown mode");

  std::printf("leftovers %d\n", Count(RecoveryFolder(), false));
  std::printf("paging %d\n", Count(TempDirectory(), true));
  if (!OpenDiagram()) return Fail("the diagram did not open");
  std::printf("writing\n");
  std::fflush(stdout);
  for (int version = 1;; version ^= 1) {
    SetVersion(version);
    if (!WriteRecoveryCopy()) return Fail("a recovery copy failed");
  }
}
