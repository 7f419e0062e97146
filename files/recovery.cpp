// Recovery copies as the editor runs them: when one is due, writing it with the
// diagram writer without touching the diagram's state, removing it once the
// changes are saved or given up, and the start-up question about the copies of
// editors that stopped.
#include "files/recovery.h"

#include <time.h>
#include <unistd.h>

#include <dirent.h>
#include <cstdio>

#include "editor/state.h"
#include "editor/status.h"
#include "files/file_internal.h"
#include "files/format_services.h"
#include "files/recovery_copies.h"
#include "platform/msgbox.h"
#include "platform/profile.h"
#include "platform/tempfile.h"

namespace {

constexpr int32_t kDefaultMinutes = 3;

struct RecoveryState {
  HeldCopy held;
  uint32_t id = 0;           // names this editor's copies; 0 until the first
  bool attempted = false;    // a copy was written (or tried) since the last discard
  uint32_t lastAttempt = 0;  // CurrentTime() of it
  std::string name;          // the name without a file of its own, when there is one
};

RecoveryState g_recovery;

// An id that no file in the folder starts with.
uint32_t ChooseId(const std::string& folder) {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  uint32_t id = static_cast<uint32_t>(getpid()) * 2654435761u ^ static_cast<uint32_t>(now.tv_nsec) ^
                static_cast<uint32_t>(now.tv_sec);
  for (;; id = id * 1664525u + 1013904223u) {
    if (id == 0) continue;
    char prefix[16];
    snprintf(prefix, sizeof prefix, "%08X", id);
    bool taken = false;
    if (DIR* listing = opendir(folder.c_str())) {
      while (dirent* entry = readdir(listing))
        taken = taken || std::string(entry->d_name).starts_with(prefix);
      closedir(listing);
    }
    if (!taken) return id;
  }
}

void Quiet(int16_t) {}
void QuietText(const char*) {}

std::string DiagramName() {
  return DiagramHasFileName() ? SpecName(DiagramFile) : g_recovery.name;
}

}  // namespace

bool WriteRecoveryCopy() {
  std::string folder = RecoveryFolder();
  if (folder.empty() || !MakeRecoveryFolder(folder)) return false;
  if (g_recovery.id == 0) g_recovery.id = ChooseId(folder);
  CopyWriter writer;
  if (!writer.Begin(folder, g_recovery.id, DiagramName())) return false;
  int16_t file = 0;
  if (FileOpenDescriptor(writer.fd(), &file) != FILE_OK) return false;
  // A copy that cannot be written is tried again later; the user, who asked for
  // nothing, sees no alert about it.
  FormatServices services = formatServices;
  FormatServices quiet = services;
  quiet.alert = Quiet;
  quiet.alertText = QuietText;
  SetFormatServices(&quiet);
  bool written = WriteDiagram(file) != 0;
  SetFormatServices(&services);
  if (FileClose(file) != FILE_OK) written = false;
  return written && writer.Finish(&g_recovery.held);
}

void RecoveryIdle(uint32_t now) {
  if (!DiagramChanged || !DiagramHasPages()) return;
  int32_t minutes = ReadProfileInt("Zozadi", "AutoSaveMinutes", kDefaultMinutes);
  if (minutes <= 0) return;
  if (g_recovery.attempted &&
      now - g_recovery.lastAttempt < static_cast<uint32_t>(minutes) * 60000u) {
    return;
  }
  g_recovery.attempted = true;
  g_recovery.lastAttempt = now;
  WriteRecoveryCopy();
}

void DiscardRecoveryCopy() {
  RemoveHeldCopy(&g_recovery.held);
  g_recovery.attempted = false;
  g_recovery.name.clear();
}

void SetRecoveryName(const std::string& name) {
  g_recovery.name = name;
}

std::string RecoveryCopyPath() {
  return g_recovery.held.path;
}

void ResetRecoveryState() {
  ReleaseHeldCopy(&g_recovery.held);
  g_recovery = {};
}

bool OfferRecoveredCopies() {
  std::string folder = RecoveryFolder();
  if (folder.empty()) return false;
  bool opened = false;
  for (FoundCopy& found : FindStoppedCopies(folder)) {
    if (opened) {
      ReleaseHeldCopy(&found.copy);  // asked about at the next start
      continue;
    }
    char date[32] = "";
    tm local;
    if (localtime_r(&found.changed, &local)) strftime(date, sizeof date, "%Y-%m-%d %H:%M", &local);
    std::string name = found.name.empty() ? MessageText(281) : found.name;
    std::string question = MessageText(280);  // "... %s, changed %s. ..."
    std::string text;
    size_t at = question.find("%s");
    size_t second = at == std::string::npos ? at : question.find("%s", at + 2);
    if (second == std::string::npos) {
      text = question;
    } else {
      text = question.substr(0, at) + name + question.substr(at + 2, second - at - 2) + date +
             question.substr(second + 2);
    }
    std::string caption = MessageText(6);
    switch (ShowMessageBox(text.c_str(), caption.c_str(), BOX_YESNOCANCEL | BOX_ICONQUESTION)) {
      case ANSWER_YES:
        // An unnamed, changed diagram: its first Save asks for a name. The copy
        // stays this editor's until a copy of its own replaces it.
        if (LoadFromFile(found.copy.path.c_str(), LOAD_OPEN_DIAGRAM) == FILE_OK) {
          SetSpecName(&DiagramFile, "");
          SetCloseItemName("");
          DiagramChanged = true;
          ReleaseHeldCopy(&g_recovery.held);
          g_recovery.held = found.copy;
          g_recovery.name = found.name;
          opened = true;
        } else {
          ReleaseHeldCopy(&found.copy);
        }
        break;
      case ANSWER_NO:
        RemoveHeldCopy(&found.copy);
        break;
      default:
        ReleaseHeldCopy(&found.copy);
        break;
    }
  }
  return opened;
}

void RemoveLeftoverTempFiles() {
  // The object store's three paging files, and the files TempFileName makes.
  RemoveTempLeftovers({"SEB", "HAN", "TAB", "DES"});
}
