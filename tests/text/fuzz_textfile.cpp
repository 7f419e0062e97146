// Fuzzes Load Text by delimiters: the first byte chooses min chars/block and the
// delimiters, the rest is the file. Whatever loads must save, and a file without
// reference markers must save back to its own bytes; the saved file loads again.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/state.h"
#include "files/settings_records.h"
#include "pages/pages.h"
#include "tests/files/format_fuzz.h"
#include "text/text.h"

namespace {

std::string SaveToFuzzFile(BlockNum top) {
  FileCreate("C:\\FUZZ.TXT");
  int16_t file = 0;
  if (FileOpen("C:\\FUZZ.TXT", &file) != FILE_OK) std::abort();
  if (SaveText(top, file) != FILE_OK) format_fuzz::Finding();
  int32_t length = 0;
  FileLength(file, &length);
  FileSeek(file, SEEK_FROM_START, 0);
  std::string out(static_cast<size_t>(length), '\0');
  for (size_t at = 0; at < out.size();) {
    uint32_t n = static_cast<uint32_t>(std::min<size_t>(out.size() - at, 32768));
    if (FileRead(file, &n, out.data() + at) != FILE_OK) std::abort();
    at += n;
  }
  FileClose(file);
  return out;
}

// Text seeds beside the diagram files Start puts into a new corpus: the first byte
// chooses the settings (0: min chars/block 0, "{" and "}"; 0xC0: "begin" and "END").
void SeedTexts(int argc, char** argv) {
  std::string blocks = std::string(1, '\0');
  for (int i = 0; i < 300; ++i)
    blocks += "{a}";
  const std::string seeds[][2] = {
      {"text-blocks.txt", blocks},  // more boxes than the store's cache holds
      {"text-nested.txt", std::string(1, '\0') + "a{b{c}d}e{{{x}}}\r\n"},
      {"text-words.txt", "\xC0 one begin two begin three END END\r\nbegin four end"},
  };
  for (int i = 1; i < argc; ++i) {
    const std::string dir = argv[i];
    if (dir[0] == '-' || !std::filesystem::exists(dir + "/native.dsd")) continue;
    for (const auto& [name, bytes] : seeds)
      format_fuzz::PutFile(dir + "/" + name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The store's own default cache, as users run it: an input of more blocks than
  // that still pages, while the many small ones do not swap a text out at nearly
  // every block read (the diagram targets' cache of 20 halved the runs per second).
  format_fuzz::Start(argc, argv, false, 140);
  SeedTexts(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // Nothing of one input outlives it: the next starts from the same empty store, and
  // libFuzzer counts as many frees as allocations in every run.
  struct Cleanup {
    ~Cleanup() { format_fuzz::ResetDiagram(); }
  } cleanup;
  // Current without a window: the harness shows no pages.
  const BlockNum page = format_fuzz::AddPage();
  SetCurrentPage(page, -1);
  SetCurrentObject(0, -1);
  ResetPageDefaults(&pageDefaults);
  SetMinCharsPerBlock(static_cast<int16_t>(data[0] & 0x3F));
  static const char* const kPairs[][2] = {{"{", "}"}, {"(", ")"}, {"", "}"}, {"begin", "END"}};
  const auto* pair = kPairs[(data[0] >> 6) & 3];
  std::snprintf(pageDefaults.openDelimiter, 12, "%s", pair[0]);
  std::snprintf(pageDefaults.closeDelimiter, 12, "%s", pair[1]);
  const uint8_t* text = data + 1;
  const size_t length = size - 1;

  const BlockNum top = LoadTextByDelimiters(text, static_cast<uint32_t>(length));
  if (!top) return 0;
  const std::string saved = SaveToFuzzFile(top);
  const bool markers = std::memchr(text, 0xAB, length) || std::memchr(text, 0xBB, length);
  if (!markers && saved != std::string(reinterpret_cast<const char*>(text), length)) {
    std::fprintf(stderr, "saved %zu bytes of %zu, not the same\n", saved.size(), length);
    format_fuzz::Finding();
  }
  // Every box but the top one hangs in its tree (without markers in the file, no box
  // can have been taken by another reference).
  for (BlockNum b = FirstChild(PageStub(page, NODE_STUB)); b && !markers; b = NextSibling(b))
    if (b != top && GetBlockField(b, SEL_TEXT_PARENT) == 0) {
      std::fprintf(stderr, "box %d is outside the tree of %d\n", b, top);
      format_fuzz::Finding();
    }
  const BlockNum again = LoadTextByDelimiters(reinterpret_cast<const uint8_t*>(saved.data()),
                                              static_cast<uint32_t>(saved.size()));
  if (again) SaveToFuzzFile(again);
  return 0;
}
