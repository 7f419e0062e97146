// Load Text and Save Text at size, in the running editor (offscreen, paged store): a
// text file of 100 KB and of 1 MB loaded by block count (pieces of 25,000 bytes: 42
// for 1 MB, within the 50 pieces a load by count makes) and by delimiters (sections of about 1 KB
// with { } nested three deep and a block short enough to stay inline, min chars/block 30), each
// into a new diagram; the same by delimiters with an open delimiter before the sections that
// nothing closes, so that every box made is deleted again; Save Text of each tree, checked once
// against the file's bytes; and Replace All of a word occurring 10,000 times over a
// document of 1,000 texted nodes. The summary gives the 1 MB times against 200 ms and
// their ratio to ten times the 100 KB (linear growth keeps it near 1; 2.5 at most).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/bench_editor.h"
#include "bench/bench_main.h"
#include "editor/state.h"
#include "files/fileio.h"
#include "files/files.h"
#include "files/settings_records.h"
#include "objects/objects.h"
#include "pages/pages.h"
#include "resources/commands.h"
#include "text/text.h"

namespace {

constexpr int32_t kPieceSize = 25000;

std::string g_error;

bool Started(benchmark::State& state) {
  static const bool started = [] {
    BlockNum page = 0;
    WindowRecord* record = nullptr;
    g_error = StartWithPageWindow(TheDrive(), 800, 600, &page, &record);
    return g_error.empty();
  }();
  if (!started) state.SkipWithError(g_error.c_str());
  return started;
}

// `size` bytes of sections; what is left over after the last whole section is plain
// text of the top box.
std::string Sections(size_t size) {
  std::string bytes;
  for (int i = 0;; ++i) {
    const std::string n = std::to_string(i);
    const std::string section =
        "{section " + n + "\r\n" + std::string(400, static_cast<char>('a' + i % 26)) +
        "{inner block " + n + ": " + std::string(150, 'y') + "{deepest block " + n + ": " +
        std::string(150, 'x') + "}}\r\n" + "{tiny}" + std::string(250, 'z') + "}\r\n";
    if (bytes.size() + section.size() > size) break;
    bytes += section;
  }
  bytes.resize(size, '.');
  return bytes;
}

// The file C:\NAME holding `size` bytes of sections, written once; `unmatched`: an
// open delimiter before them that nothing closes.
std::string TextFileOf(size_t size, bool unmatched = false) {
  const std::string name = (unmatched ? "UN" : "IN") + std::to_string(size) + ".TXT";
  static std::string written;
  if (written.find(name) == std::string::npos) {
    std::ofstream(TheDrive().root() + "/" + name, std::ios::binary)
        << (unmatched ? "{" : "") << Sections(size - unmatched);
    written += name + "|";
  }
  return "C:\\" + name;
}

// A new diagram whose first page is current, with the blocking settings of the runs.
void NewDiagram() {
  DiagramChanged = false;
  FileCommand(CMD_NEW);
  SetTextBlockSize(kPieceSize);
  SetMinCharsPerBlock(30);
  RunEditor();
}

BlockNum Load(const std::string& name, bool byCount) {
  int16_t file = 0;
  if (FileOpenRead(name.c_str(), &file) != FILE_OK) return 0;
  const BlockNum top = byCount ? LoadTextByCount(file) : LoadTextFileByDelimiters(file);
  FileClose(file);
  return top;
}

void LoadText(benchmark::State& state, size_t size, bool byCount) {
  if (!Started(state)) return;
  const std::string name = TextFileOf(size);
  for (auto _ : state) {
    state.PauseTiming();
    NewDiagram();
    state.ResumeTiming();
    if (!Load(name, byCount)) {
      state.SkipWithError("nothing was loaded");
      return;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

// The open delimiter without a close is met last: every box made is deleted again.
void LoadUnmatched(benchmark::State& state, size_t size) {
  if (!Started(state)) return;
  const std::string name = TextFileOf(size, true);
  for (auto _ : state) {
    state.PauseTiming();
    NewDiagram();
    state.ResumeTiming();
    if (Load(name, false) || FirstChild(PageStub(currentPage, NODE_STUB))) {
      state.SkipWithError("boxes were left");
      return;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

bool WrittenEquals(const std::string& name) {
  std::ifstream in(TheDrive().root() + "/" + name.substr(3), std::ios::binary);
  std::ifstream out(TheDrive().root() + "/OUT.TXT", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {}) ==
         std::string(std::istreambuf_iterator<char>(out), {});
}

void SaveTree(benchmark::State& state, size_t size, bool byCount) {
  if (!Started(state)) return;
  NewDiagram();
  const std::string name = TextFileOf(size);
  const BlockNum top = Load(name, byCount);
  if (!top) {
    state.SkipWithError("nothing was loaded");
    return;
  }
  for (auto _ : state) {
    int16_t file = 0;
    if (FileCreate("C:\\OUT.TXT") != FILE_OK || FileOpen("C:\\OUT.TXT", &file) != FILE_OK) {
      state.SkipWithError("no file to write");
      return;
    }
    const int16_t code = SaveText(top, file);
    FileClose(file);
    if (code != FILE_OK) {
      state.SkipWithError("the text was not written");
      return;
    }
  }
  if (!WrittenEquals(name)) state.SkipWithError("Save Text did not give the file's bytes");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

// 1,000 boxes on a page of a new diagram, each with a text holding "cat" ten times;
// each run replaces every occurrence in the document, cat -> cow and back, so that
// every run has the same 10,000 replacements to make.
void ReplaceAll(benchmark::State& state) {
  if (!Started(state)) return;
  NewDiagram();
  std::string text;
  for (int k = 0; k < 10; ++k)
    text += "the cat sat ";
  BlockNum first = 0;
  for (int i = 0; i < 1000; ++i) {
    NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_BOX);
    t->centerX = CoordFromInt(-450 + (i % 40) * 24);
    t->centerY = CoordFromInt(-300 + (i / 40) * 24);
    t->width = CoordFromInt(20);
    t->height = CoordFromInt(20);
    const BlockNum n = CreateNode(&pageDefaults, currentPage, t, 0, 0, nullptr, 0);
    const Handle record = n ? TextForObject(n) : 0;
    if (!record) {
      state.SkipWithError("a texted node was not made");
      return;
    }
    TextInsert(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int16_t>(text.size()),
               record);
    if (!first) first = n;
  }
  bool toCow = true;
  for (auto _ : state) {
    std::snprintf(searchState.search, sizeof searchState.search, "%s", toCow ? "cat" : "cow");
    std::snprintf(searchState.replace, sizeof searchState.replace, "%s", toCow ? "cow" : "cat");
    searchState.lastObject = 0;
    SetCurrentObject(first, 0);
    if (!FindText(SCOPE_DOCUMENT, FIND_REPLACE_ALL)) {
      state.SkipWithError("nothing was replaced");
      return;
    }
    toCow = !toCow;
  }
  // The last run replaced every occurrence: the word it replaced is found nowhere.
  std::snprintf(searchState.search, sizeof searchState.search, "%s", toCow ? "cow" : "cat");
  searchState.lastObject = 0;
  SetCurrentObject(first, 0);
  if (FindText(SCOPE_DOCUMENT, FIND_SEARCH)) state.SkipWithError("an occurrence was left");
}

constexpr size_t k100K = 100 * 1024, k1M = 1024 * 1024;

void BM_LoadByCount100K(benchmark::State& state) {
  LoadText(state, k100K, true);
}
void BM_LoadByCount1M(benchmark::State& state) {
  LoadText(state, k1M, true);
}
void BM_LoadByDelimiters100K(benchmark::State& state) {
  LoadText(state, k100K, false);
}
void BM_LoadByDelimiters1M(benchmark::State& state) {
  LoadText(state, k1M, false);
}
void BM_LoadUnmatched100K(benchmark::State& state) {
  LoadUnmatched(state, k100K);
}
void BM_LoadUnmatched1M(benchmark::State& state) {
  LoadUnmatched(state, k1M);
}
void BM_SaveText100K(benchmark::State& state) {
  SaveTree(state, k100K, false);
}
void BM_SaveText1M(benchmark::State& state) {
  SaveTree(state, k1M, false);
}
void BM_SaveTextByCount100K(benchmark::State& state) {
  SaveTree(state, k100K, true);
}
void BM_SaveTextByCount1M(benchmark::State& state) {
  SaveTree(state, k1M, true);
}
void BM_ReplaceAll10000(benchmark::State& state) {
  ReplaceAll(state);
}
BENCHMARK(BM_LoadByCount100K)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_LoadByCount1M)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_LoadByDelimiters100K)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_LoadByDelimiters1M)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_LoadUnmatched100K)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_LoadUnmatched1M)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_SaveText100K)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_SaveText1M)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_SaveTextByCount100K)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_SaveTextByCount1M)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_ReplaceAll10000)->Unit(benchmark::kMillisecond)->MinTime(0.3);

class SummaryReporter : public TimesReporter {
 public:
  using TimesReporter::TimesReporter;

 protected:
  void Summary() override {
    std::printf("\nText files of 1 MB against 100 KB (real time):\n");
    const char* ratio = "1M / (10 x 100K)";
    ScalingLine("Load Text by count, 1 MB", "BM_LoadByCount1M", "BM_LoadByCount100K", 200, ratio,
                2.5);
    ScalingLine("Load Text by delimiters, 1 MB", "BM_LoadByDelimiters1M", "BM_LoadByDelimiters100K",
                200, ratio, 2.5);
    ScalingLine("Unmatched, every box deleted, 1 MB", "BM_LoadUnmatched1M", "BM_LoadUnmatched100K",
                200, ratio, 2.5);
    ScalingLine("Save Text (delimiters), 1 MB", "BM_SaveText1M", "BM_SaveText100K", 200, ratio,
                2.5);
    ScalingLine("Save Text (count), 1 MB", "BM_SaveTextByCount1M", "BM_SaveTextByCount100K", 200,
                ratio, 2.5);
    ScalingLine("Replace All, 10,000 in 1,000 nodes", "BM_ReplaceAll10000", "", 200, "", 0);
    std::fflush(stdout);
  }
};

}  // namespace

int main(int argc, char** argv) {
  TheDrive();  // the drive before the store opens
  return RunBenchmarks<SummaryReporter>(argc, argv);
}
