// The PATH edit of AUTOEXEC.BAT.
#pragma once

#include <string>
#include <string_view>

// Puts `targetDir` and ";" at the front of the value of every PATH line that does
// not hold it already (nor "%path%"); appends a PATH line when there is none.
// Sets *pathTooLong when an edited line reaches the 127-character limit of a DOS
// command line.
std::string EditAutoexecText(std::string_view file, const std::string& targetDir,
                             bool* pathTooLong);
