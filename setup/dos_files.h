// The DOS file and directory services the installer uses, over DOS names. No
// command interpreter is involved: each service is one direct file-system call
// (or a few, for a checked copy).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A file or directory of that name exists.
bool DosExists(const std::string& name);
bool DosIsDirectory(const std::string& name);
// Makes one directory (its parent must exist), as DOS MKDIR does.
bool DosMakeDirectory(const std::string& name);
// A directory that exists and can be entered, as DOS CHDIR needs.
bool DosCanEnter(const std::string& name);
// Both names are one and the same existing file.
bool DosSameFile(const std::string& a, const std::string& b);
// Something has that name: a file, a directory, or a link, even one pointing
// nowhere.
bool DosNameTaken(const std::string& name);
// Copies the regular file `from` to `to` and reads the copy back to compare it.
// `to` is made anew with the permissions of `from`: whatever had its name is
// removed first (a link itself, not what it points to), except a directory or a
// read-only file, which make the copy fail. Refuses to copy a file onto itself.
bool DosCopyFile(const std::string& from, const std::string& to);
// Clears the read-only attribute (gives the owner write permission).
bool DosClearReadOnly(const std::string& name);
bool DosDeleteFile(const std::string& name);
// Gives a file a new name, replacing nothing but a file `to` names already.
bool DosRename(const std::string& from, const std::string& to);
// The whole of a regular file of at most kTextFileLimit bytes (the files that are
// edited).
bool DosReadFile(const std::string& name, std::string* bytes);
// Makes a new file (it must not exist) holding `bytes`; every write and the close
// are checked.
bool DosCreateFile(const std::string& name, const std::string& bytes);
// Bytes available to the user on the file system holding a host directory.
std::optional<uint64_t> HostFreeBytes(const std::string& hostDir);
// The last component of a DOS name ("TUTOR23\LESSON1.DSD" gives "LESSON1.DSD").
std::string DosBaseName(const std::string& name);
// A DOS name without its last component ("C:\AUTOEXEC.BAT" gives "C:").
std::string DosDirName(const std::string& name);
