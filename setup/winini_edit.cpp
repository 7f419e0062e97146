/*
 * Rebuilds the text of WIN.INI in one pass over its lines, copying unrelated lines as they are.
 * The program's section headers and the blank line that ends a section switch the pass between its
 * three modes. The edited text is returned as a new string, and added lines take the line end that
 * LineEndStyle gives for the file.
 */
#include "setup/winini_edit.h"

#include "setup/lines.h"

namespace {

constexpr std::string_view kAssociation = "dsd=vezeze.exe ^.dsd";

enum Mode { MODE_OUTSIDE, MODE_IN_SECTION, MODE_DROPPING };

bool IsSectionHeader(std::string_view text) {
  return EqualNoCase(text, "[design]") || EqualNoCase(text, "[Trelliform]");
}

}  // namespace

std::string EditWinIniText(std::string_view file, bool isWindows3) {
  std::string_view style = LineEndStyle(file);
  std::string header = std::string(isWindows3 ? "[Trelliform]" : "[design]").append(style);
  std::string cache = std::string(isWindows3 ? "CacheSize=0" : "CacheSize=100").append(style);
  std::string out;
  Mode mode = MODE_OUTSIDE;
  bool completed = false;
  for (const TextLine& line : SplitLines(file)) {
    std::string_view piece = FirstPiece(line);
    if (mode == MODE_DROPPING) {
      if (IsBlankLine(line.text)) mode = MODE_OUTSIDE;
      continue;
    }
    if (mode == MODE_IN_SECTION) {
      std::string lower = Lowered(piece);
      if (lower.find("expmem") != std::string::npos || lower.find("strmax") != std::string::npos) {
        continue;
      }
      if (lower.find("cachesize") != std::string::npos) {
        out += cache;
        continue;
      }
      out.append(line.text).append(line.end);
      if (IsBlankLine(line.text)) {
        mode = MODE_OUTSIDE;
        completed = true;
      }
      continue;
    }
    if (IsSectionHeader(line.text)) {
      if (completed) {
        mode = MODE_DROPPING;
      } else {
        // The old header may carry either name and is replaced by the one for this Windows: with
        // isWindows3 true, "[design]" becomes "[Trelliform]".
        out += header;
        mode = MODE_IN_SECTION;
      }
      continue;
    }
    if (EqualNoCase(piece.substr(0, 12), "[extensions]")) {
      out.append(line.text).append(line.end.empty() ? style : line.end);
      out.append(kAssociation).append(style);
      continue;
    }
    // An old copy is left out because the line is written afresh below "[extensions]"; a second
    // run would otherwise double it.
    if (EqualNoCase(line.text, kAssociation)) continue;
    out.append(line.text).append(line.end);
  }
  // A section that runs to the end of the file is not completed: another follows.
  if (!completed) out.append(style).append(header).append(cache).append(style);
  return out;
}
