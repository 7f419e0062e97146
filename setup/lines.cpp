/*
 * Splits text into views of the caller's bytes, which must outlive them, and folds case for ASCII
 * letters only.
 */
#include "setup/lines.h"

std::vector<TextLine> SplitLines(std::string_view bytes) {
  std::vector<TextLine> lines;
  while (!bytes.empty()) {
    size_t lf = bytes.find('\n');
    if (lf == std::string_view::npos) {
      lines.push_back({bytes, {}});
      break;
    }
    // For "A\r\nB", lf is 2 and textEnd is 1: the first line is "A" with end "\r\n", the second
    // "B" with an empty end.
    size_t textEnd = lf > 0 && bytes[lf - 1] == '\r' ? lf - 1 : lf;
    lines.push_back({bytes.substr(0, textEnd), bytes.substr(textEnd, lf + 1 - textEnd)});
    bytes.remove_prefix(lf + 1);
  }
  return lines;
}

std::string_view LineEndStyle(std::string_view bytes) {
  size_t lf = bytes.find('\n');
  // lf == 0 is tested first, so bytes[lf - 1] is never read before the start.
  if (lf != std::string_view::npos && (lf == 0 || bytes[lf - 1] != '\r')) return "\n";
  return "\r\n";
}

bool IsBlankLine(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
}

std::string Lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string Uppered(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && Lowered(a) == Lowered(b);
}
