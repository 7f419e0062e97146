// DOS names over the host file system, by the rules the editor uses too.
//
// Drive letters map to host directories: by default C: is
// $XDG_DATA_HOME/zozadi/drive_c, made on first use with WINDOWS\WIN.INI, WIN.COM and
// PROGMAN.EXE, and Z: is /. ZOZADI_DRIVES ("A=/srv/dist;C=/srv/dosc") adds drives
// to that map and overrides its letters; an empty directory ("Z=") removes a drive.
// Existing components are found case-insensitively; new ones keep the case given.
// A host path (beginning with /) is accepted wherever a name is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// DOS path buffers hold 80 bytes with the terminating zero; a longer DOS name
// names nothing.
constexpr size_t kDosPathLimit = 79;

// The host directory of a drive ('A' to 'Z', either case); empty when unmapped.
std::string DriveHostRoot(char drive);
// The host path of a DOS name ("C:\WINDOWS\WIN.INI"; without a drive, drive C:).
// False for an unmapped drive, an empty name or a DOS name over the limit.
bool DosToHost(std::string_view name, std::string* host);
// The DOS name of an absolute host path: the drive of the longest mapped directory
// holding it, then the rest upper-cased with backslashes ("A:\" for a drive's
// root). Empty when no drive holds it.
std::string HostToDos(const std::string& host);
