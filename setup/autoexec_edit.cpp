/*
 * Rewrites the text of an AUTOEXEC.BAT in one pass, in memory. PathWordAt tells PATH lines from
 * the rest, and a line it rejects is copied with its own line end. A PATH line is either kept as
 * it is or gets the new directory spliced in before its value; a file without one gets a line at
 * the end.
 */
#include "setup/autoexec_edit.h"

#include "setup/lines.h"

namespace {

constexpr size_t kCommandLineLimit = 127;

size_t SkipBlanks(std::string_view s, size_t i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
    ++i;
  return i;
}

// Where the word "path" of a PATH line stands ("path ...", "set path=..."), or npos
// when the line is something else.
size_t PathWordAt(const TextLine& line) {
  std::string_view piece = FirstPiece(line);
  size_t found = Lowered(piece).find("path");
  if (found == std::string::npos) return found;
  size_t i = SkipBlanks(piece, 0);
  if (EqualNoCase(piece.substr(i, 3), "set")) i = SkipBlanks(piece, i + 3);
  // In "echo path" the word stands at 5 but the line starts at 0, so it is no PATH line.
  if (i != found) return std::string::npos;
  // "set paths=..." and "set path_old=..." name other variables.
  size_t after = found + 4;
  if (after < line.text.size()) {
    char c = line.text[after];
    if (c != ' ' && c != '\t' && c != '=') return std::string::npos;
  }
  return found;
}

}  // namespace

std::string EditAutoexecText(std::string_view file, const std::string& targetDir,
                             bool* pathTooLong) {
  std::string_view style = LineEndStyle(file);
  std::string out;
  bool sawPath = false;
  for (const TextLine& line : SplitLines(file)) {
    size_t word = PathWordAt(line);
    if (word == std::string::npos) {
      out.append(line.text).append(line.end);
      continue;
    }
    sawPath = true;
    if (Uppered(line.text).find(targetDir) != std::string::npos ||
        Lowered(line.text).find("%path%") != std::string::npos) {
      out.append(line.text).append(line.end);
      continue;
    }
    // For "set path = C:\DOS" word is 4, so at moves from 8 over the blanks and the "=" to 11,
    // where the directory goes in.
    size_t at = SkipBlanks(line.text, word + 4);
    if (at < line.text.size() && line.text[at] == '=') ++at;
    at = SkipBlanks(line.text, at);
    out.append(line.text.substr(0, at)).append(targetDir).append(";");
    out.append(line.text.substr(at)).append(line.end);
    // A line end counts as one character, CR LF too. A 100-character line with an end and a
    // 25-character directory give 127 and pass; 26 sets the flag.
    size_t asRead = line.text.size() + (line.end.empty() ? 0 : 1);
    if (targetDir.size() + asRead + 1 > kCommandLineLimit) *pathTooLong = true;
  }
  if (!sawPath) {
    out.append(style).append("path ").append(targetDir).append(style).append(style);
  }
  return out;
}
