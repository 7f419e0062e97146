// Saving and opening diagrams: 30,000 blocks in the paged store and 580 in the memory
// store, each next to copying a file of the same size with one flush to disk.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_drive.h"
#include "bench/bench_main.h"
#include "files/fileio.h"
#include "files/files.h"
#include "files/format.h"
#include "platform/gdi.h"
#include "platform/metafile.h"
#include "platform/msgbox.h"
#include "store/store.h"

namespace {

// Times the editor's save, open and recovery copy, and a plain file copy as the yardstick, on
// diagrams built to a given block count. Each benchmark opens the drive with its settings and
// builds the diagram afresh; opening and copying also save it once, untimed, to have a file to
// read. Timed then runs the step and leaves its median in the global gMillis under the benchmark
// function's name. After all runs the reporter looks those names up and prints each time against
// the copy of the same diagram.
Handle MakePicture() {
  DcHandle dc = CreateMetafileDc();
  for (int16_t i = 0; i < 20; ++i)
    DrawRectangle(dc, i, i, static_cast<int16_t>(i + 40), static_cast<int16_t>(i + 30));
  Metafile metafile = CloseMetafileDc(dc);
  Handle h = AllocHandle(sizeof(PictureRecord));
  auto* p = static_cast<PictureRecord*>(HandleAddress(h));
  p->frame = {0, 0, 60, 60};
  p->metafile = metafile;
  p->size = static_cast<uint16_t>(MetafileByteSize(metafile) + 18);
  p->width = p->height = 60;
  return h;
}

// The block gets only the record's handle, and the record in turn holds the text buffer, so both
// must outlive this call and neither is freed here. The 100 bytes have no terminator; the length
// field alone says where the text ends.
void GiveText(BlockNum b) {
  Handle record = AllocHandle(TEXT_LINE_STARTS + 8);
  Handle buffer = AllocHandle(100);
  std::memset(HandleAddress(buffer), 'x', 100);
  auto* r = static_cast<TextRecord*>(HandleAddress(record));
  r->text = buffer;
  r->length = 100;
  r->lineHeight = 14;
  r->size = 12;
  SetBlockField(b, SEL_TEXT, static_cast<int32_t>(record));
}

// `pages` pages with nodes until the diagram holds `blocks` blocks; every node has
// a text of 100 bytes, and one node per page is a picture.
void BuildDiagram(int32_t blocks, int pages) {
  std::vector<BlockNum> nodeStubs;
  for (int i = 0; i < pages; ++i) {
    BlockNum page = NewBlock(RootStub(PAGE_LIST), POS_LAST);
    SetBlockField(page, SEL_KIND, KIND_PAGE);
    SetBlockField(page, SEL_PAGE_NUMBER, i + 1);
    // The page's four child blocks must exist before PageStub is asked for the one that holds the
    // nodes.
    for (int s = 0; s < 4; ++s)
      NewBlock(page, POS_LAST);
    nodeStubs.push_back(PageStub(page, NODE_STUB));
  }
  // Counts the five blocks of each page, itself and its four children, and five more. With 10
  // pages that is 55, so 29,945 nodes bring the diagram to 30,000; with 3 pages it is 20, and 560
  // nodes make 580.
  int32_t made = 5 + 5 * pages;
  for (int32_t i = 0; made < blocks; ++i, ++made) {
    // Nodes are dealt to the pages in turn. With 10 pages, nodes 0 to 9 go one to each page, and
    // these are the pictures chosen below by i < pages.
    BlockNum stub = nodeStubs[static_cast<size_t>(i) % nodeStubs.size()];
    BlockNum node = NewBlock(stub, POS_FIRST);  // appending would walk the list
    SetBlockField(node, SEL_KIND, KIND_NODE);
    bool picture = i < pages;
    SetBlockField(node, SEL_SHAPE, picture ? SHAPE_PICTURE : SHAPE_BOX);
    if (picture) SetBlockField(node, SEL_GEOMETRY, static_cast<int32_t>(MakePicture()));
    GiveText(node);
  }
}

// Through the editor's own save: a new file beside the old one, flushed and renamed
// over it, with the old one kept as a backup until then.
int16_t Save(const char* name) {
  FileSpec target{};
  // The name is stored as a length byte followed by the characters, so it can have at most 255.
  // "C:\BENCH.DSD" gives 12 in the first byte.
  target.name[0] = static_cast<uint8_t>(std::strlen(name));
  std::memcpy(target.name + 1, name, target.name[0]);
  return SaveToFile(FILE_KIND_DIAGRAM, &target, false);
}

// The callers read the results in opposite senses: 0 from here is success, while from Save any
// other value is. The version is only there because the call fills it in.
int16_t Read(const char* name) {
  int16_t file = 0;
  FileOpenRead(name, &file);
  int16_t version = 0;
  int16_t result = ReadDiagramContents(file, &version);
  FileClose(file);
  return result;
}

void Prepare(const std::string& settings, int32_t blocks, int pages) {
  // The settings decide which store holds the blocks, so the drive is opened before the diagram is
  // built.
  TheDrive().Open(settings);
  BuildDiagram(blocks, pages);
}

// Median wall-clock milliseconds of each benchmark, by name, for the summary.
std::map<std::string, double> gMillis;

// Runs `step` once per iteration and keeps its median time under `name`.
template <class Step>
void Timed(benchmark::State& state, const char* name, Step step) {
  // The library may call a benchmark several times with growing iteration counts; each complete
  // call overwrites the median, so the last one counts.
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // A step that gives false must have called SkipWithError itself. Leaving here stores no median
    // from this call.
    if (!step()) return;
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(times.begin(), times.end());
  // With an even number of times this takes the upper of the two middle ones, such as the third of
  // four.
  if (!times.empty()) gMillis[name] = times[times.size() / 2];
}

void SaveDiagram(benchmark::State& state, const char* name, const std::string& settings,
                 int32_t blocks, int pages) {
  Prepare(settings, blocks, pages);
  // The first save may create the file; later iterations replace the one left by the save before.
  Timed(state, name, [&state] {
    if (Save("C:\\BENCH.DSD")) return true;
    state.SkipWithError("save failed");
    return false;
  });
  state.counters["bytes"] =
      static_cast<double>(std::filesystem::file_size(TheDrive().root() + "/BENCH.DSD"));
}

void OpenDiagram(benchmark::State& state, const char* name, const std::string& settings,
                 int32_t blocks, int pages) {
  Prepare(settings, blocks, pages);
  Save("C:\\BENCH.DSD");
  Timed(state, name, [&state] {
    if (Read("C:\\BENCH.DSD") == 0) return true;
    // The texts of the message boxes shown are gathered into the error, since they tell why the
    // read failed.
    std::string why = "open failed: ";
    for (const ShownMessageBox& box : ShownMessageBoxes())
      why += box.text + "; ";
    state.SkipWithError(why.c_str());
    return false;
  });
}

// Copies the saved file with plain reads and writes and flushes the copy once.
void CopyFile(benchmark::State& state, const char* name, const std::string& settings,
              int32_t blocks, int pages) {
  Prepare(settings, blocks, pages);
  Save("C:\\BENCH.DSD");
  std::string from = TheDrive().root() + "/BENCH.DSD";
  std::string to = TheDrive().root() + "/COPY.DSD";
  // The 64 KiB buffer is allocated once, outside the timing.
  std::vector<char> buffer(65536);
  Timed(state, name, [&] {
    // Opening, truncating and closing are timed with the copying, as the editor's save and open
    // also include their file handling. A short write ends the loop and fails the step.
    int in = open(from.c_str(), O_RDONLY);
    int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    bool ok = in >= 0 && out >= 0;
    for (ssize_t n; ok && (n = read(in, buffer.data(), buffer.size())) > 0;)
      ok = write(out, buffer.data(), static_cast<size_t>(n)) == n;
    // The flush belongs to the timed step: without it the copy could end in the system's cache,
    // and a save that flushes would be compared with memory writes.
    fsync(out);
    close(out);
    close(in);
    if (!ok) state.SkipWithError("copy failed");
    return ok;
  });
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(from));
}

// One recovery copy of the changed diagram, as the idle timer writes it, into the
// drive's own state folder.
void WriteCopy(benchmark::State& state, const char* name, const std::string& settings,
               int32_t blocks, int pages) {
  // No save comes first, unlike in OpenDiagram and CopyFile, so the diagram is still unsaved when
  // the copy is written.
  Prepare(settings, blocks, pages);
  // Must come before the first recovery copy, or that would go to the user's own state folder. The
  // 1 replaces any value already set, and it stays set for the rest of the process.
  setenv("XDG_STATE_HOME", (TheDrive().root() + "/state").c_str(), 1);
  Timed(state, name, [&state] {
    if (WriteRecoveryCopy()) return true;
    state.SkipWithError("the recovery copy failed");
    return false;
  });
  // The size is read before the copy is discarded, which would remove the file.
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(RecoveryCopyPath()));
  DiscardRecoveryCopy();
}

// These settings choose the store: the paged cases run with a cache size above zero, the memory
// cases with zero.
const char kPaged[] = "CacheSize=140\n";
const char kMemory[] = "CacheSize=0\nStrMax=585\n";

// __func__ passes this function's name as the key in gMillis. The reporter looks it up as a
// literal string, so renaming a function here means changing the name there too. The copy it is
// compared with must use the same settings, blocks and pages.
void BM_SavePaged30000(benchmark::State& s) {
  SaveDiagram(s, __func__, kPaged, 30000, 10);
}
void BM_OpenPaged30000(benchmark::State& s) {
  OpenDiagram(s, __func__, kPaged, 30000, 10);
}
void BM_CopyPaged30000(benchmark::State& s) {
  CopyFile(s, __func__, kPaged, 30000, 10);
}
void BM_SaveMemory580(benchmark::State& s) {
  SaveDiagram(s, __func__, kMemory, 580, 3);
}
void BM_OpenMemory580(benchmark::State& s) {
  OpenDiagram(s, __func__, kMemory, 580, 3);
}
void BM_CopyMemory580(benchmark::State& s) {
  CopyFile(s, __func__, kMemory, 580, 3);
}

void BM_RecoveryCopyPaged30000(benchmark::State& s) {
  WriteCopy(s, __func__, kPaged, 30000, 10);
}

// The summary is printed after all of these have run, so a copy may come later than the save and
// open measured against it.
BENCHMARK(BM_SavePaged30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecoveryCopyPaged30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPaged30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyPaged30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveMemory580)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenMemory580)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyMemory580)->Unit(benchmark::kMillisecond);

// The summary takes its figures from gMillis, not from the runs reported to this class, so they
// are the medians kept by Timed.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  explicit SummaryReporter(OutputOptions options) : ConsoleReporter(options) {}

  void Finalize() override {
    ConsoleReporter::Finalize();
    auto ratio = [](const char* what, const char* of, const char* copy) {
      // Both medians must be there, for instance when a filter ran only some benchmarks: indexing
      // the map with a missing name would insert a zero and divide by it. A save of 60 ms against
      // a copy of 30 ms prints 2.00x.
      if (!gMillis.count(of) || !gMillis.count(copy)) return;
      std::printf("  %-26s %8.2f ms  %5.2fx the copy  (target: within 3x)\n", what, gMillis[of],
                  gMillis[of] / gMillis[copy]);
    };
    std::printf("\nSaving and opening against copying the file with one flush (medians):\n");
    ratio("Save, 30,000 blocks paged", "BM_SavePaged30000", "BM_CopyPaged30000");
    ratio("Open, 30,000 blocks paged", "BM_OpenPaged30000", "BM_CopyPaged30000");
    ratio("Save, 580 blocks in memory", "BM_SaveMemory580", "BM_CopyMemory580");
    ratio("Open, 580 blocks in memory", "BM_OpenMemory580", "BM_CopyMemory580");
    // The recovery copy is held to a fixed time rather than to a ratio, so it needs no copy
    // benchmark to have run.
    if (gMillis.count("BM_RecoveryCopyPaged30000"))
      std::printf("  %-26s %8.2f ms  (target: under 100 ms)\n", "Recovery copy, 30,000 paged",
                  gMillis["BM_RecoveryCopyPaged30000"]);
    std::fflush(stdout);
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Needed before any benchmark runs, because every diagram built here has a picture on each page.
  InstallFormatServices();  // the editor's alerts and pictures, as StartEditor installs them
  return RunBenchmarks<SummaryReporter>(argc, argv);
}
