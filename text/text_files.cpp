// Load Text and Save Text: blocking a plain text file into a tree of text boxes
// joined by references, laying the tree out, and writing a tree back in reading
// order. The file's bytes are outside input: any byte, any length, no terminator.
#include "text/text_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <utility>
#include <vector>

#include "edit/edit.h"
#include "editor/state.h"
#include "editor/status.h"
#include "files/fileio.h"
#include "files/settings_records.h"
#include "objects/nodes.h"
#include "pages/pages.h"
#include "text/text.h"
#include "text/text_links.h"

namespace {

constexpr int16_t kBlockTooLong = 153;
constexpr int16_t kTooManyBlocks = 54;
constexpr int16_t kUnmatchedOpen = 204;
constexpr int32_t kMinBoxSide = 20;  // points
constexpr int32_t kSpacing = 22;     // points between boxes and between rows
constexpr int32_t kDepths = 100;     // depths with a row of their own
// Boxes stay this far inside the coordinate range (points either side of 0).
constexpr int32_t kLayoutLimit = 30000;

uint8_t Folded(uint8_t c) {
  return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c - 'A' + 'a') : c;
}

bool MatchesAt(const uint8_t* text, int32_t at, int32_t limit, const char* s, int32_t n) {
  if (at + n > limit) return false;
  for (int32_t i = 0; i < n; ++i)
    if (Folded(text[at + i]) != Folded(static_cast<uint8_t>(s[i]))) return false;
  return true;
}

// The last exact occurrence of `s` starting at or before `from`, or -1.
int32_t FindBackwards(const std::vector<uint8_t>& text, int32_t from, const char* s, int32_t n) {
  const auto size = static_cast<int32_t>(text.size());
  for (int32_t i = std::min(from, size - n); i >= 0; --i)
    if (std::memcmp(text.data() + i, s, static_cast<size_t>(n)) == 0) return i;
  return -1;
}

// A delimiter of the page defaults: at most 11 bytes, whether or not a zero ends it.
int32_t DelimiterLength(const char* field) {
  return static_cast<int32_t>(strnlen(field, 11));
}

// In the order made: the boxes lie at the end of the page's list in that order, and
// unlinking one walks the list from its start, so that each is found just after the
// page's other objects instead of after every box made before it.
void DeleteBoxes(const std::vector<BlockNum>& boxes) {
  for (BlockNum box : boxes)
    if (IsTextObject(box)) DeleteNode(box, DELETE_NO_ASK);
}

// The referenced objects of the object's text that are its text children, in text
// order: only those are part of its tree. The references are read before any other
// block is: reading one may take the object's text out of the paged store's cache.
std::vector<BlockNum> TreeChildren(BlockNum object) {
  std::vector<BlockNum> children;
  Handle record = TextRecordOf(object);
  if (!record) return children;
  const int16_t length = TextLength(record);
  int16_t from = 0, start = 0, end = 0;
  int32_t number = 0;
  while (FindReference(TextBytes(record), from, length, &number, &start, &end)) {
    children.push_back(number);
    from = end;
  }
  std::erase_if(children, [object](BlockNum child) {
    return !IsTextObject(child) || GetBlockField(child, SEL_TEXT_PARENT) != object;
  });
  return children;
}

// The block numbers a reference could name while a load by delimiters runs: those
// named in the diagram's texts now, and every run of digits in the file's bytes that
// follows a blank or a marker byte (a reference's number is the run that starts its
// last word); the loader's own references name only boxes made before the one
// adopting them. A box whose number is none of these lies in no text tree, so its
// adopting needs no walk for a cycle: without this, a file of thousands of nested
// blocks walks each block's whole subtree again for every block above it.
std::vector<bool> NamedBlocks(const std::vector<uint8_t>& bytes) {
  std::vector<bool> named(static_cast<size_t>(BLOCK_LIMIT) + 1, false);
  for (size_t i = 0; i < bytes.size();) {
    const bool starts = bytes[i] >= '0' && bytes[i] <= '9' && i > 0 &&
                        (bytes[i - 1] == ' ' || bytes[i - 1] == MARK_OPEN_BYTE);
    if (!starts) {
      ++i;
      continue;
    }
    int32_t value = 0;
    for (; i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9'; ++i)
      value = std::min(value * 10 + (bytes[i] - '0'), BLOCK_LIMIT);
    named[static_cast<size_t>(value)] = true;
  }
  for (BlockNum b = 1; b < BLOCK_LIMIT; ++b) {
    const Handle record = IsTextObject(b) ? TextRecordOf(b) : 0;
    int32_t number = 0;
    int16_t from = 0, start = 0, end = 0;
    while (record &&
           FindReference(TextBytes(record), from, TextLength(record), &number, &start, &end)) {
      if (number >= 0 && number <= BLOCK_LIMIT) named[static_cast<size_t>(number)] = true;
      from = end;
    }
  }
  return named;
}

// MakeBlockBox; with `named` (see NamedBlocks) a box no text names adopts without
// looking for a cycle.
BlockNum MakeBox(const uint8_t* text, int32_t from, int32_t to, const std::vector<bool>* named) {
  if (to - from > MAX_BLOCK_TEXT) {
    ShowAlert(kBlockTooLong);
    return 0;
  }
  if (!currentPage || from < 0 || to < from) return 0;
  NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_BOX);
  if (t->width < CoordFromInt(kMinBoxSide)) {
    t->width = CoordFromInt(kMinBoxSide);
    t->height = CoordFromInt(kMinBoxSide);
  }
  const BlockNum box = CreateNode(&pageDefaults, currentPage, t, 0, 0, nullptr, 0);
  if (!box) return 0;
  Handle record = TextForObject(box);
  if (!record) return box;
  const auto count = static_cast<int16_t>(to - from);
  if (count > 0) {
    SetTextSelection(0, 0, record);
    TextInsert(text + from, count, record);
    SetTextSelection(0, TextLength(record), record);
    const bool unnamed = named && !(*named)[static_cast<size_t>(box)];
    if (unnamed ? AdoptReferencesForUnnamed(record, box) : AdoptReferences(record, box))
      SetBlockFlag(box, FLAG_TEXT_PARENT, 1);
  }
  SetTextSelection(0, 0, record);
  return box;
}

}  // namespace

int32_t FindMatchingClose(const uint8_t* text, int32_t from, int32_t limit, const char* open,
                          const char* close) {
  const auto openLength = static_cast<int32_t>(std::strlen(open));
  const auto closeLength = static_cast<int32_t>(std::strlen(close));
  if (!text || openLength == 0 || closeLength == 0) return -1;
  int32_t depth = 0;
  for (int32_t i = std::max(from, 0); i < limit;) {
    if (MatchesAt(text, i, limit, close, closeLength)) {
      if (depth == 0) return i;
      --depth;
      i += closeLength;
    } else if (MatchesAt(text, i, limit, open, openLength)) {
      ++depth;
      i += openLength;
    } else {
      ++i;
    }
  }
  return -1;
}

BlockNum MakeBlockBox(const uint8_t* text, int32_t from, int32_t to) {
  return MakeBox(text, from, to, nullptr);
}

void LayoutBlockTree(BlockNum top) {
  if (!IsTextObject(top)) return;
  // The tree in text order, depth first, each object once (a reference back to an
  // ancestor or to an object already placed is not followed).
  std::vector<std::pair<BlockNum, int32_t>> order;
  std::unordered_set<BlockNum> seen;
  std::vector<std::pair<BlockNum, int32_t>> stack = {{top, 0}};
  while (!stack.empty()) {
    auto [object, depth] = stack.back();
    stack.pop_back();
    if (!seen.insert(object).second) continue;
    order.emplace_back(object, depth);
    std::vector<BlockNum> children = TreeChildren(object);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (!seen.count(*it)) stack.emplace_back(*it, depth + 1);
  }

  Coord pageWidth = 0, pageHeight = 0;
  PrinterPageExtent(&pageWidth, &pageHeight);
  const int32_t boxWidth = std::max(CoordToInt(pageDefaults.boxWidth), kMinBoxSide);
  const int32_t startX = (boxWidth - CoordToInt(pageWidth)) / 2;
  const int32_t startY = -CoordToInt(pageHeight) / 4;
  int32_t rows = 1;
  for (const auto& entry : order)
    rows = std::max(rows, std::min(entry.second, kDepths - 1) + 1);

  std::vector<int32_t> placed(kDepths, 0);
  for (const auto& [object, depth] : order) {
    const int32_t d = std::min(depth, kDepths - 1);
    const Point slot = BlockTreeSlot(d, placed[d]++, rows, startX, startY);
    MoveObjectTo(object, CoordFromInt(slot.h), CoordFromInt(slot.v));
  }
}

Point BlockTreeSlot(int32_t depth, int32_t index, int32_t rows, int32_t startX, int32_t startY) {
  // A depth's row that would leave the range goes on in a further band of rows below
  // the others; past the last band, boxes stay on the range's last row.
  const int32_t d = std::clamp(depth, int32_t{0}, kDepths - 1);
  rows = std::clamp(rows, d + 1, kDepths);
  startX = std::clamp(startX, -kLayoutLimit, kLayoutLimit);
  startY = std::clamp(startY, -kLayoutLimit, kLayoutLimit);
  const int32_t perRow = (kLayoutLimit - startX) / kSpacing + 1;
  const int64_t band = std::max(index, int32_t{0}) / perRow;
  const int32_t x = startX + (std::max(index, int32_t{0}) % perRow) * kSpacing;
  const int64_t y = startY + int64_t{kSpacing} * (band * rows + d);
  Point slot;
  slot.h = static_cast<int16_t>(x);
  slot.v = static_cast<int16_t>(std::min<int64_t>(y, kLayoutLimit));
  return slot;
}

BlockNum LoadTextByCount(int16_t file) {
  const int32_t blockSize = std::clamp(pageDefaults.blockSize, int32_t{1}, int32_t{32512});
  std::vector<uint8_t> piece(static_cast<size_t>(blockSize));
  std::vector<BlockNum> boxes;
  bool full = true;
  int32_t pieces = 0;
  while (full && pieces < MAX_TEXT_BLOCKS) {
    ++pieces;
    uint32_t count = static_cast<uint32_t>(blockSize);
    const int16_t code = FileRead(file, &count, piece.data());
    if (code == ERR_EOF) {
      count = 0;
    } else if (code != FILE_OK) {
      ReportReadError(code);
      DeleteBoxes(boxes);
      return 0;
    }
    full = count == static_cast<uint32_t>(blockSize);
    const BlockNum box = MakeBlockBox(piece.data(), 0, static_cast<int32_t>(count));
    if (box) boxes.push_back(box);
    if (!box && count <= static_cast<uint32_t>(MAX_BLOCK_TEXT)) break;  // no room for a box
  }
  if (full && pieces >= MAX_TEXT_BLOCKS) ShowAlert(kTooManyBlocks);
  if (boxes.empty()) return 0;

  BlockNum top = boxes.front();
  if (boxes.size() > 1) {
    std::vector<uint8_t> index;
    for (BlockNum box : boxes) {
      char reference[16];
      const int16_t n = FormatReference(box, reference, sizeof reference);
      index.insert(index.end(), reference, reference + n);
    }
    top = MakeBlockBox(index.data(), 0, static_cast<int32_t>(index.size()));
    if (!top) {
      DeleteBoxes(boxes);
      return 0;
    }
    LayoutBlockTree(top);
  }
  SetCurrentObject(top, 0);
  return top;
}

BlockNum LoadTextByDelimiters(const uint8_t* bytes, uint32_t length) {
  std::vector<uint8_t> text(bytes, bytes + length);
  char open[12] = {}, close[12] = {};
  const int32_t openLength = DelimiterLength(pageDefaults.openDelimiter);
  const int32_t closeLength = DelimiterLength(pageDefaults.closeDelimiter);
  std::memcpy(open, pageDefaults.openDelimiter, static_cast<size_t>(openLength));
  std::memcpy(close, pageDefaults.closeDelimiter, static_cast<size_t>(closeLength));
  const int32_t minChars = std::max<int32_t>(pageDefaults.minCharsPerBlock, 0);

  // While blocks are made the boxes are small; the defaults come back afterwards.
  const Coord keptWidth = pageDefaults.boxWidth, keptHeight = pageDefaults.boxHeight;
  pageDefaults.boxWidth = pageDefaults.boxHeight = CoordFromInt(kMinBoxSide);
  auto restore = [&] {
    pageDefaults.boxWidth = keptWidth;
    pageDefaults.boxHeight = keptHeight;
  };

  const std::vector<bool> named = NamedBlocks(text);
  std::vector<BlockNum> boxes;
  // An empty delimiter finds no block: the whole text becomes the top box.
  int32_t from = openLength > 0 && closeLength > 0 ? static_cast<int32_t>(text.size()) - 1 : -1;
  while (from >= 0) {
    const int32_t d = FindBackwards(text, from, open, openLength);
    if (d < 0) break;
    const int32_t c = FindMatchingClose(text.data(), d + openLength,
                                        static_cast<int32_t>(text.size()), open, close);
    if (c < 0) {
      ShowAlert(kUnmatchedOpen);
      DeleteBoxes(boxes);
      restore();
      return 0;
    }
    if (c - d > minChars) {
      const int32_t end = c + closeLength;
      const BlockNum box = MakeBox(text.data(), d, end, &named);
      if (!box) {
        DeleteBoxes(boxes);
        restore();
        return 0;
      }
      boxes.push_back(box);
      char reference[16];
      const int16_t n = FormatReference(box, reference, sizeof reference);
      text.erase(text.begin() + d, text.begin() + end);
      text.insert(text.begin() + d, reference, reference + n);
    }
    from = d - 1;
  }
  restore();

  const BlockNum top = MakeBox(text.data(), 0, static_cast<int32_t>(text.size()), &named);
  if (!top) return 0;
  LayoutBlockTree(top);
  SetCurrentObject(top, 0);
  return top;
}

BlockNum LoadTextFileByDelimiters(int16_t file) {
  int32_t length = 0;
  int16_t code = FileLength(file, &length);
  if (code == FILE_OK) code = FileSeek(file, SEEK_FROM_START, 0);
  if (code != FILE_OK || length < 0) {
    ReportReadError(code != FILE_OK ? code : int16_t{ERR_IO});
    return 0;
  }
  // FileRead takes fewer than 64 KB a call: the file is read in pieces.
  std::vector<uint8_t> text(static_cast<size_t>(length));
  size_t have = 0;
  while (have < text.size()) {
    uint32_t count = static_cast<uint32_t>(std::min<size_t>(text.size() - have, 32768));
    code = FileRead(file, &count, text.data() + have);
    if (code == ERR_EOF) break;
    if (code != FILE_OK) {
      ReportReadError(code);
      return 0;
    }
    have += count;
  }
  text.resize(have);
  return LoadTextByDelimiters(text.data(), static_cast<uint32_t>(text.size()));
}

int16_t SaveText(BlockNum object, int16_t file) {
  if (!TextRecordOf(object)) return FILE_OK;
  // Each frame: an object and how far its text is written. References are not
  // written; the object one names is written in its place, once: a reference to an
  // object written already or on the path writes nothing.
  struct Frame {
    BlockNum object;
    int16_t at;
  };
  std::vector<Frame> stack = {{object, 0}};
  std::unordered_set<BlockNum> seen = {object};
  auto write = [file](const uint8_t* bytes, int32_t from, int32_t to) -> int16_t {
    if (to <= from) return FILE_OK;
    uint32_t count = static_cast<uint32_t>(to - from);
    return FileWrite(file, &count, bytes + from);
  };
  while (!stack.empty()) {
    Frame& frame = stack.back();
    Handle record = TextRecordOf(frame.object);
    const int16_t length = record ? TextLength(record) : 0;
    const uint8_t* bytes = record ? TextBytes(record) : nullptr;
    int32_t number = 0;
    int16_t start = 0, end = 0;
    const int16_t from = frame.at;
    if (bytes && FindReference(bytes, from, length, &number, &start, &end)) {
      if (const int16_t code = write(bytes, frame.at, start)) return code;
      frame.at = end;
      if (IsTextObject(number) && TextRecordOf(number) && seen.insert(number).second)
        stack.push_back({number, 0});
      continue;
    }
    if (const int16_t code = write(bytes, frame.at, length)) return code;
    stack.pop_back();
  }
  return FILE_OK;
}

void SetDefaultDelimiters() {
  static const char* const kPairs[10] = {"{", "}", "(", ")", "[", "]", "begin", "end", "", ""};
  std::snprintf(pageDefaults.openDelimiter, sizeof pageDefaults.openDelimiter, "{");
  std::snprintf(pageDefaults.closeDelimiter, sizeof pageDefaults.closeDelimiter, "}");
  for (int i = 0; i < 10; ++i)
    std::snprintf(pageDefaults.brackets[i], sizeof pageDefaults.brackets[i], "%s", kPairs[i]);
}
