// DOS-style names over the host file system.
//
// Drive letters map to host directories: by default C: is
// $XDG_DATA_HOME/zozadi/drive_c (made on first use with WINDOWS\WIN.INI and the two
// marker files of a Windows directory) and Z: is /. ZOZADI_DRIVES (for example
// "A=/srv/dist;C=/srv/dosc") adds drives to that map and overrides its letters; an
// empty directory ("Z=") removes a drive. Each component of a name is matched
// case-insensitively against what exists; what does not exist keeps the case given.
// A host path (beginning with /) is accepted wherever a name is.
#pragma once

#include <string>

// The host directory of a drive letter ('A' to 'Z', either case); empty when the
// drive is not mapped.
std::string DriveRoot(char drive);
// Turns a DOS name ("C:\\WINDOWS\\WIN.INI", "c:/windows/win.ini", or a host path)
// into a host path. Relative names and names without a drive are taken relative to
// drive C:'s root. Returns false for an unmapped drive or an empty name.
bool DosNameToHost(const std::string& name, std::string* host);
// The DOS name of a host path: the drive of the longest mapped directory holding it,
// then the rest upper-cased with backslashes. Empty when no drive holds it.
std::string HostToDosName(const std::string& host);
// The Windows directory as a DOS name (ZOZADI_WINDIR, default C:\WINDOWS).
std::string WindowsDirectory();
// The host path of WIN.INI in the Windows directory.
std::string WinIniHostPath();
// The host directory for temporary files: TMP (a DOS name or a host path) when it
// is set, else the root of drive C:.
std::string TempDirectory();
