// Lines of AUTOEXEC.BAT and WIN.INI. Files may end their lines with CR LF or LF;
// lines are matched without their line end, and every line written back keeps its
// own end, while added lines take the file's style.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A DOS program reads these files 127 characters at a time; only the first such
// piece of a physical line is ever matched, the rest is copied as it stands.
constexpr size_t kLinePiece = 127;

struct TextLine {
  std::string_view text;  // without its line end
  std::string_view end;   // "\r\n", "\n", or "" for a last line without one
};

std::vector<TextLine> SplitLines(std::string_view bytes);
// The file's line end: that of its first line; CR LF when it has none.
std::string_view LineEndStyle(std::string_view bytes);
// The part of a line that is matched.
inline std::string_view FirstPiece(const TextLine& line) {
  return line.text.substr(0, kLinePiece);
}
// Nothing but blanks and tabs.
bool IsBlankLine(std::string_view text);
std::string Lowered(std::string_view text);
std::string Uppered(std::string_view text);
bool EqualNoCase(std::string_view a, std::string_view b);
