// The edit of WIN.INI: the association line after "[extensions]" and the
// program's own section.
#pragma once

#include <string>
#include <string_view>

// The section is "[Trelliform]" with "CacheSize=0" on Windows 3, else "[design]"
// with "CacheSize=100". An existing section is rewritten in place (its "expmem"
// and "strmax" lines dropped, its CacheSize line replaced), later copies of it are
// removed, and a file without a completed section gets one at its end.
std::string EditWinIniText(std::string_view file, bool isWindows3);
