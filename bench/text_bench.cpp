// The text engine: typing one character into the middle of a text of 80-character
// lines in a 400 x 300 box (the re-break and the redraw of the changed line
// included), for a 1 KB and a 32 KB text, and breaking a 32 KB text into lines.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <string>

#include "bench/bench_main.h"
#include "graphics/port.h"
#include "platform/app.h"
#include "text/text.h"
#include "text/text_internal.h"

namespace {

constexpr int kImageWidth = 600, kImageHeight = 400;
constexpr Rect kBox = {50, 50, 350, 450};  // 400 x 300
constexpr int kKeysPerRefill = 64;

// Lines of 79 bytes of words and a return, up to `bytes`.
std::string Paragraphs(int bytes) {
  static const char* kWords[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta"};
  std::string text, line;
  for (int i = 0; static_cast<int>(text.size()) < bytes; ++i) {
    std::string word = kWords[i % 7];
    if (line.size() + word.size() + 1 > 79) {
      line.resize(79, ' ');
      text += line + "\r";
      line.clear();
    }
    line += word + " ";
  }
  text.resize(static_cast<size_t>(bytes));
  return text;
}

struct TextImage {
  DcHandle dc;
  Handle record;
  TextImage(int bytes) {
    EnsurePlatformStarted();
    ResetGraphicsState();
    ResetTextState();
    dc = CreateBitmapDc(kImageWidth, kImageHeight);
    InitDrawing({0, 0, kImageWidth, kImageHeight}, {0, 0});
    defaultPort.dc = dc;
    SelectPort(&defaultPort);
    record = NewTextRecord(kBox, {});
    TextRecord* r = text_internal::Record(record);
    r->size = 12;
    r->ascent = 11;
    const std::string text = Paragraphs(bytes);
    TextInsert(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int16_t>(text.size()),
               record);
    text_internal::Record(record)->view = kBox;
    RecalcLines(record);
  }
  ~TextImage() {
    DisposeTextRecord(record);
    ResetTextState();
    defaultPort.dc = 0;
    DeleteDc(dc);
  }
  // The caret in the middle of the text, its line in the middle of the view.
  void CaretToMiddle() {
    const int16_t middle = static_cast<int16_t>(TextLength(record) / 2);
    const int32_t line = TextLineOfOffset(middle, record);
    TextRecord* r = text_internal::Record(record);
    const int16_t top = static_cast<int16_t>(kBox.top + 140 - line * r->lineHeight);
    RectOffset(&r->destination, 0, static_cast<int16_t>(top - r->destination.top));
    ActivateTextRecord(record);
    SetTextSelection(middle, middle, record);
    DrawTextRecord(kBox, record);
  }
};

void TypeOneCharacter(benchmark::State& state, int bytes) {
  TextImage image(bytes);
  image.CaretToMiddle();
  int typed = 0;
  for (auto _ : state) {
    TextKey('x', image.record);
    if (++typed == kKeysPerRefill) {
      state.PauseTiming();
      for (; typed > 0; --typed)
        TextKey(8, image.record);
      state.ResumeTiming();
    }
  }
}
void BM_Type1K(benchmark::State& state) {
  TypeOneCharacter(state, 1024);
}
void BM_Type32K(benchmark::State& state) {
  TypeOneCharacter(state, MAX_TEXT_LENGTH);
}
BENCHMARK(BM_Type1K)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Type32K)->Unit(benchmark::kMicrosecond);

void BM_RecalcLines32K(benchmark::State& state) {
  TextImage image(32767);
  for (auto _ : state)
    RecalcLines(image.record);
  state.counters["lines"] = text_internal::Record(image.record)->lineCount;
}
BENCHMARK(BM_RecalcLines32K)->Unit(benchmark::kMicrosecond);

class TextReporter : public TimesReporter {
 public:
  using TimesReporter::TimesReporter;

 protected:
  void Summary() override {
    const double small = Seconds("BM_Type1K");
    const double large = Seconds("BM_Type32K");
    const double recalc = Seconds("BM_RecalcLines32K");
    std::printf("\nTyping one character, re-break and redraw included (target: under 200 us):\n");
    if (small > 0) std::printf("  1 KB text:  %7.1f us\n", small * 1e6);
    if (large > 0) std::printf("  32 KB text: %7.1f us\n", large * 1e6);
    if (small > 0 && large > 0)
      std::printf("  32 KB / 1 KB: %.2fx (target: 1.2x at most)\n", large / small);
    if (recalc > 0)
      std::printf("RecalcLines of 32 KB: %.1f us (target: under 2,000 us)\n", recalc * 1e6);
  }
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // the pinned fonts, no display needed
  return RunBenchmarks<TextReporter>(argc, argv);
}
