// The WIN.INI parser on a file's bytes, apart from reading the file, so that tests
// and the fuzz target can call it directly.
#pragma once

#include <cstdint>
#include <string_view>

// Looks up `key` in the sections named `section` of the INI text `text` (CR LF or
// LF line ends; names compared without regard to case; lines whose first non-blank
// character is ';' are comments; the first occurrence wins). On success `value` is
// the value with the blanks around it removed, a view into `text`.
bool FindProfileValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view* value);
// A value as an integer: leading blanks skipped, an optional sign, decimal digits up
// to the first non-digit (no digit gives 0), saturated at the 32-bit range.
int32_t ParseProfileInt(std::string_view value);
