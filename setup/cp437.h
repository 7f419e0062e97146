// The code page 437 character set of the text screen, as Unicode.
#pragma once

#include <cstdint>
#include <string>

// The Unicode character shown for a code page 437 byte (0 and 0x20 are blanks).
char32_t Cp437ToUnicode(uint8_t ch);
// Appends the UTF-8 form of a Unicode character.
void AppendUtf8(std::string* out, char32_t c);
