// Reading WIN.INI: sections and keys are matched without regard to case; CR LF and
// LF line ends are both accepted; lines starting with ';' are comments.
#pragma once

#include <cstdint>
#include <string>

// The integer value of a key: leading blanks skipped, an optional sign, decimal
// digits up to the first non-digit (no digit gives 0). The default when the section
// or key is missing or WIN.INI cannot be read. Values saturate at the 32-bit range.
int32_t ReadProfileInt(const char* section, const char* key, int32_t def);
// The string value of a key (blanks around it removed), cut to `size - 1` bytes;
// the default when the key is missing. Gives the number of bytes stored.
int ReadProfileString(const char* section, const char* key, const char* def, char* out, int size);
