// The host side of recovery copies: the folder they live in, writing one so that it
// is whole or absent, and finding the copies no running editor owns.
//
// A copy is ID~NAME.DSD: ID eight hex digits of the editor that wrote it, NAME the
// diagram's name with '%', '/' and every byte outside printable ASCII written as
// %XX. The editor keeps its copy open and locked (flock) while it runs, so a copy
// that can be locked belongs to an editor that has stopped. A copy is written into
// an unnamed file (or, where the file system has none, ID.new) and given its name
// only once it is complete and on the disk.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// $XDG_STATE_HOME/zozadi/recovery; empty without a home directory.
std::string RecoveryFolder();
// Makes the folder (owner only, 0700; an existing one of ours is made so); false
// when it cannot be a folder only this user may use.
bool MakeRecoveryFolder(const std::string& folder);

// The copy an editor holds: its path and the descriptor that keeps it locked.
struct HeldCopy {
  int fd = -1;
  std::string path;
};

// A copy being written: the diagram goes to fd(), then Finish() names it.
class CopyWriter {
 public:
  CopyWriter() = default;
  CopyWriter(const CopyWriter&) = delete;
  CopyWriter& operator=(const CopyWriter&) = delete;
  ~CopyWriter();

  // An empty, locked file in `folder` for the copy of the diagram called `name`
  // by the editor `id`.
  [[nodiscard]] bool Begin(const std::string& folder, uint32_t id, const std::string& name);
  int fd() const { return fd_; }
  // Flushes the file, gives it its name (replacing the copy of that name) and makes
  // that durable; it becomes *held, and the copy held before goes (closed, and
  // removed when it had another name). False on any failure: *held is kept.
  [[nodiscard]] bool Finish(HeldCopy* held);

 private:
  int fd_ = -1;
  std::string folder_;
  std::string final_;
  std::string temporary_;  // the named temporary, when there is no unnamed file
};

// Removes the held copy and lets go of it.
void RemoveHeldCopy(HeldCopy* held);
// Lets go of it, leaving the file (tests: as an editor that stopped would).
void ReleaseHeldCopy(HeldCopy* held);

// A copy no running editor owns, found in the folder and locked by this process.
struct FoundCopy {
  HeldCopy copy;
  std::string name;  // the diagram's name, decoded; empty for an unnamed diagram
  time_t changed = 0;
  int64_t changedNanoseconds = 0;  // for the order
};
// The copies of stopped editors, oldest first, each locked for the caller (which
// removes, adopts or releases each). Temporary files of stopped editors are removed
// on the way.
std::vector<FoundCopy> FindStoppedCopies(const std::string& folder);

// The file-name part a diagram's name becomes, and back.
std::string EncodeCopyName(const std::string& name);
std::string DecodeCopyName(const std::string& encoded);
