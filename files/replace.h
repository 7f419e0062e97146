// The host side of a save: the file a name stands for, the new contents written
// under a temporary name beside it and renamed over it in one step, the backup as a
// second name of the old file, and the removal of what a killed save left behind.
//
// The temporary files are ~DESxxxx.NEW (new contents) and ~DESxxxx.OLD (backup),
// four upper-case hex digits, in the directory of the file saved. Each is locked
// (flock) for as long as its save uses it, so one that can be locked is nobody's.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

// What the name of a save stands for on the host.
struct SaveTarget {
  std::string path;       // the file written: the existing file the name matches
                          // without regard to case, or a link's final target
  std::string directory;  // the directory holding it
  bool exists = false;
  struct stat old = {};  // the existing file, when there is one
};

enum : int16_t {
  // The name cannot become a regular file: an unmapped drive, a dangling link, or a
  // directory or other special file under that name.
  SAVE_CANNOT_CREATE = 1,
};

// Resolves a full DOS name (or host path) once, for every step of one save. 0, or
// SAVE_CANNOT_CREATE, or ERR_NO_WRITE_PERM for an existing file the user may not
// write (also one without any write permission bit, which counts as read-only).
[[nodiscard]] int16_t FindSaveTarget(const std::string& name, SaveTarget* target);

// The host directory that holds the file a name stands for (a link's target's);
// empty when the name cannot be resolved.
std::string SaveDirectoryOf(const std::string& name);

// Removes the new files and backups that no running save holds in `directory`:
// only regular files of this process's user whose names follow the pattern above.
void RemoveSaveLeftovers(const std::string& directory);

// The new contents, under a temporary name beside the target until they are put in
// place. Destroying it before removes the temporary file.
class NewFile {
 public:
  NewFile() = default;
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile() { Discard(); }

  // Creates the file exclusively, owner only, then gives it the old file's mode and
  // group (a new file: 0666 less the umask). False when it cannot be made.
  [[nodiscard]] bool Create(const SaveTarget& target);
  int fd() const { return fd_; }
  // Renames the file (written and flushed) over the target and makes the rename
  // durable. False when the rename fails; the target is then untouched.
  [[nodiscard]] bool PutInPlace(const SaveTarget& target);
  void Discard();

 private:
  int fd_ = -1;
  std::string path_;
};

// The old file kept under a second name (a hard link; a copy where the file system
// has no links) until the new file is in place.
class Backup {
 public:
  Backup() = default;
  Backup(const Backup&) = delete;
  Backup& operator=(const Backup&) = delete;
  ~Backup();

  // 0, or ERR_IO when no backup could be made.
  [[nodiscard]] int16_t Make(const SaveTarget& target);
  // After a successful save: the backup goes.
  void Drop();
  // After a failed one: the old file is under its name again.
  void Restore(const SaveTarget& target);

 private:
  bool Copy(const SaveTarget& target, int from);

  int fd_ = -1;  // holds the lock
  std::string path_;
};
