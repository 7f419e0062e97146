// Metafile records as short lines of text, coordinates x first, so that tests can
// say which records they expect.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/metafile.h"

namespace dump {

// Most drawing records store their parameters last first, so the high indexes print first: {2, 1}
// for META_MOVETO gives "moveto 1 2". A parameter the record lacks prints as 0.
inline std::string Line(uint16_t function, const std::vector<int16_t>& p) {
  auto at = [&](size_t i) { return i < p.size() ? static_cast<int>(p[i]) : 0; };
  // Joins two words, low half first: 0x1234, 0x0056 prints as 561234. The casts to uint16_t keep a
  // negative low word from sign-extending over the high half.
  auto color = [&](size_t i) {
    return static_cast<unsigned>(static_cast<uint16_t>(at(i))) |
           (static_cast<unsigned>(static_cast<uint16_t>(at(i + 1))) << 16);
  };
  // snprintf cuts a longer line at 159 characters; the polygon and default cases build their own
  // strings and have no such limit.
  char s[160];
  switch (function) {
    case META_MOVETO:
      snprintf(s, sizeof s, "moveto %d %d", at(1), at(0));
      break;
    case META_LINETO:
      snprintf(s, sizeof s, "lineto %d %d", at(1), at(0));
      break;
    case META_RECTANGLE:
      snprintf(s, sizeof s, "rect %d %d %d %d", at(3), at(2), at(1), at(0));
      break;
    case META_ELLIPSE:
      snprintf(s, sizeof s, "ellipse %d %d %d %d", at(3), at(2), at(1), at(0));
      break;
    case META_ROUNDRECT:
      snprintf(s, sizeof s, "roundrect %d %d %d %d %d %d", at(5), at(4), at(3), at(2), at(1),
               at(0));
      break;
    case META_ARC:
      snprintf(s, sizeof s, "arc %d %d %d %d %d %d %d %d", at(7), at(6), at(5), at(4), at(3), at(2),
               at(1), at(0));
      break;
    // The exception to the reversed order: a count, then x and y pairs as given, so {2, 0, 0, 5,
    // 5} becomes "polygon 0,0 5,5".
    case META_POLYGON: {
      std::string out = "polygon";
      for (int i = 0; i < at(0); ++i)
        out += " " + std::to_string(at(1 + 2 * i)) + "," + std::to_string(at(2 + 2 * i));
      return out;
    }
    case META_TEXTOUT: {
      int n = at(0);
      std::string text;
      for (int i = 0; i < n; ++i)
        text += static_cast<char>((static_cast<uint16_t>(at(1 + i / 2)) >> (8 * (i % 2))) & 0xFF);
      // The text takes n / 2 words rounded up, so 3 characters fill words 1 and 2 and put y at 3
      // and x at 4.
      size_t y = 1 + (n + 1) / 2;
      snprintf(s, sizeof s, "text %d %d %s", at(y + 1), at(y), text.c_str());
      break;
    }
    case META_SETTEXTALIGN:
      snprintf(s, sizeof s, "align %d", at(0));
      break;
    case META_SETBKCOLOR:
      snprintf(s, sizeof s, "bkcolor %06x", color(0));
      break;
    // The width is a point of two words; word 2, its second half, is skipped, which puts the
    // colour at 3.
    case META_CREATEPENINDIRECT:
      snprintf(s, sizeof s, "pen style %d width %d color %06x", at(0), at(1), color(3));
      break;
    case META_CREATEBRUSHINDIRECT:
      snprintf(s, sizeof s, "brush style %d color %06x", at(0), color(1));
      break;
    case META_CREATEFONTINDIRECT:
      // height, width, weight, italic and underline (bytes of word 5)
      snprintf(s, sizeof s, "font height %d width %d weight %d italic %d underline %d", at(0),
               at(1), at(4), at(5) & 0xFF, (at(5) >> 8) & 0xFF);
      break;
    case META_SELECTOBJECT:
      snprintf(s, sizeof s, "select %d", at(0));
      break;
    case META_DELETEOBJECT:
      snprintf(s, sizeof s, "delete %d", at(0));
      break;
    // Other records, META_EXTTEXTOUT among them, show their decimal function number and raw
    // parameters in stored order.
    default: {
      std::string out = "record " + std::to_string(function);
      for (int16_t v : p)
        out += " " + std::to_string(v);
      return out;
    }
  }
  return s;
}

// Every record of the bits but the end record.
inline std::vector<std::string> Records(const uint8_t* bits, uint32_t size) {
  std::vector<std::string> out;
  auto word = [&](uint32_t at) { return static_cast<uint16_t>(bits[at] | (bits[at + 1] << 8)); };
  // The header gives its total in words at bytes 6 to 9, so `bits` must reach at least that far;
  // doubling turns it into bytes.
  uint32_t total = (word(6) | (static_cast<uint32_t>(word(8)) << 16)) * 2;
  if (total > size) total = size;
  uint32_t at = 18;
  while (at + 6 <= total) {
    uint32_t words = word(at) | (static_cast<uint32_t>(word(at + 2)) << 16);
    uint16_t function = word(at + 4);
    // A size under 3 cannot cover the record's own head, and 0 would keep the loop in place. Bad
    // bits give a shorter list, not an error.
    if (function == META_EOF || words < 3 || at + 2 * words > total) break;
    std::vector<int16_t> params;
    for (uint32_t i = 3; i < words; ++i)
      params.push_back(static_cast<int16_t>(word(at + 2 * i)));
    out.push_back(Line(function, params));
    at += 2 * words;
  }
  return out;
}

// The memory block may be larger than the metafile; the header's total ends the walk. A failed
// lock gives an empty list.
inline std::vector<std::string> Records(Metafile metafile) {
  auto* bits = static_cast<const uint8_t*>(MemLock(metafile));
  if (bits == nullptr) return {};
  std::vector<std::string> out = Records(bits, MemSize(metafile));
  MemUnlock(metafile);
  return out;
}

// Only what draws: object and state records left out.
inline std::vector<std::string> Drawn(Metafile metafile) {
  // Filters by the start of the line, so "align", "bkcolor" and "record" lines stay in the result.
  std::vector<std::string> out;
  for (const std::string& line : Records(metafile)) {
    if (line.rfind("pen", 0) == 0 || line.rfind("brush", 0) == 0 || line.rfind("font", 0) == 0 ||
        line.rfind("select", 0) == 0 || line.rfind("delete", 0) == 0) {
      continue;
    }
    out.push_back(line);
  }
  return out;
}

}  // namespace dump
