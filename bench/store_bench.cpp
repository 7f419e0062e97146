// Speed and memory of the object store: field access in both modes, cache hits and
// misses against the raw file I/O a miss implies, allocation, and the resident set
// of a large paged diagram. A summary after the run sets the hits of the paged store
// against field access in memory mode.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/bench_drive.h"
#include "bench/bench_main.h"
#include "store/store.h"

namespace {

// A node under the page list with a text of `size` bytes. It goes first in the
// list: appending would walk the whole list each time.
BlockNum NodeWithText(uint32_t size) {
  BlockNum b = NewBlock(RootStub(PAGE_LIST), POS_FIRST);
  SetBlockField(b, SEL_KIND, KIND_NODE);
  SetBlockField(b, SEL_SHAPE, SHAPE_BOX);
  if (size) {
    Handle record = AllocHandle(TEXT_LINE_STARTS + 8);
    Handle buffer = AllocHandle(size);
    std::memset(HandleAddress(buffer), 'x', size);
    auto* r = static_cast<TextRecord*>(HandleAddress(record));
    r->text = buffer;
    r->length = static_cast<int16_t>(size);
    SetBlockField(b, SEL_TEXT, static_cast<int32_t>(record));
  }
  return b;
}

void FieldAccess(benchmark::State& state, const char* settings) {
  TheDrive().Open(settings);
  BlockNum b = NodeWithText(0);
  int32_t sum = 0;
  for (auto _ : state) {
    sum += GetBlockField(b, SEL_FLAGS);
    benchmark::DoNotOptimize(sum);
  }
}

void BM_FieldMemoryMode(benchmark::State& state) {
  FieldAccess(state, "CacheSize=0\n");
}
void BM_FieldPagedLastLookup(benchmark::State& state) {
  FieldAccess(state, "CacheSize=140\n");
}
BENCHMARK(BM_FieldMemoryMode);
BENCHMARK(BM_FieldPagedLastLookup);

// Cycles through `count` blocks; one iteration is one block looked up.
void Cycle(benchmark::State& state, int count, uint32_t textSize) {
  TheDrive().Open("CacheSize=140\n");
  std::vector<BlockNum> blocks;
  for (int i = 0; i < count; ++i)
    blocks.push_back(NodeWithText(textSize));
  size_t i = 0;
  int32_t sum = 0;
  for (auto _ : state) {
    sum += GetBlockField(blocks[i], SEL_FLAGS);
    if (++i == blocks.size()) i = 0;
    benchmark::DoNotOptimize(sum);
  }
}

void BM_PagedHits100Blocks(benchmark::State& state) {
  Cycle(state, 100, 0);
}
void BM_PagedMisses2000BlocksWithText(benchmark::State& state) {
  Cycle(state, 2000, 200);
}
BENCHMARK(BM_PagedHits100Blocks);
BENCHMARK(BM_PagedMisses2000BlocksWithText);

// The file reads and writes one such miss implies, done directly: the evicted
// record, its text record and text (each with 50 bytes of slack) and its handle
// table entry written; the wanted record, its entry, text record and text read.
void BM_RawIoOfOneMiss(benchmark::State& state) {
  std::string dir = TheDrive().root();
  int seb = open((dir + "/raw_seb").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  int han = open((dir + "/raw_han").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  int tab = open((dir + "/raw_tab").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  const uint32_t record = TEXT_LINE_STARTS + 8, text = 200;
  std::vector<char> bytes(4096, 'x');
  constexpr int kBlocks = 2000;
  (void)!ftruncate(seb, kBlocks * 112);
  (void)!ftruncate(tab, kBlocks * 72);
  (void)!ftruncate(han, kBlocks * 2 * 260);
  int n = 0;
  for (auto _ : state) {
    int out = n, in = (n + 140) % kBlocks;
    off_t hanOut = static_cast<off_t>(out) * 2 * 260, hanIn = static_cast<off_t>(in) * 2 * 260;
    (void)!pwrite(han, bytes.data(), record + 50, hanOut);
    (void)!pwrite(han, bytes.data(), text + 50, hanOut + 260);
    (void)!pwrite(tab, bytes.data(), 72, out * 72);
    (void)!pwrite(seb, bytes.data(), 112, out * 112);
    (void)!pread(seb, bytes.data(), 112, in * 112);
    (void)!pread(tab, bytes.data(), 72, in * 72);
    (void)!pread(han, bytes.data(), record, hanIn);
    (void)!pread(han, bytes.data(), text, hanIn + 260);
    n = (n + 1) % kBlocks;
  }
  close(seb);
  close(han);
  close(tab);
}
BENCHMARK(BM_RawIoOfOneMiss);

void BM_AllocateAndLink30000Blocks(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TheDrive().Open("CacheSize=140\n");
    BlockNum list = RootStub(PAGE_LIST);
    state.ResumeTiming();
    for (int i = 0; i < 30000; ++i)
      benchmark::DoNotOptimize(NewBlock(list, POS_FIRST));
  }
  state.SetItemsProcessed(state.iterations() * 30000);
}
BENCHMARK(BM_AllocateAndLink30000Blocks)->Unit(benchmark::kMillisecond);

// The resident set, from /proc, in kilobytes.
long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

void BM_ResidentSet30000BlocksWith1KText(benchmark::State& state) {
  for (auto _ : state) {
    TheDrive().Open("CacheSize=140\n");
    for (int i = 0; i < 30000; ++i)
      NodeWithText(1024);
    // Read every block once more, so the texts have all been out and back.
    BlockNum list = RootStub(PAGE_LIST);
    for (BlockNum b = FirstChild(list); b != 0; b = NextSibling(b))
      GetBlockField(b, SEL_TEXT);
    state.counters["rss_MB"] = static_cast<double>(ResidentKilobytes()) / 1024.0;
    state.counters["store_bytes_MB"] = MemBytesInUse() / (1024.0 * 1024.0);
  }
}
BENCHMARK(BM_ResidentSet30000BlocksWith1KText)->Unit(benchmark::kMillisecond)->Iterations(1);

// The ratios the targets are set in (from the medians when the runs are repeated).
class SummaryReporter : public TimesReporter {
 public:
  using TimesReporter::TimesReporter;

 protected:
  void Summary() override {
    const double last = Ratio("BM_FieldPagedLastLookup", "BM_FieldMemoryMode");
    const double hits = Ratio("BM_PagedHits100Blocks", "BM_FieldMemoryMode");
    if (last < 0 && hits < 0) return;
    std::printf("\nA field read, against memory mode (real time):\n");
    if (last >= 0) std::printf("  PagedLastLookup / MemoryMode:    %5.2fx\n", last);
    if (hits >= 0)
      std::printf("  PagedHits100Blocks / MemoryMode: %5.2fx  (target: 1.5x at most)\n", hits);
    std::fflush(stdout);
  }
};

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarks<SummaryReporter>(argc, argv);
}
