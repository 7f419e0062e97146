// Byte meanings of the two character sets: Windows-1252 for ANSI fonts and code
// page 437 for OEM fonts. Own tables; Qt has no code-page codecs.
#pragma once

#include <cstdint>

// The Unicode character a byte stands for in the character set (CHARSET_ANSI or
// CHARSET_OEM; any other set reads as ANSI).
char16_t ByteToUnicode(uint8_t charSet, uint8_t byte);
// The Windows-1252 byte for a Unicode character, or -1 when there is none.
int UnicodeToAnsiByte(char16_t c);
