// The main loop of the benchmark programs: the registered benchmarks run with a
// console reporter (in colour on a terminal), typically one that adds a summary of
// the figures against their targets once every benchmark has run.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

template <class Reporter = benchmark::ConsoleReporter>
int RunBenchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Reporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                          : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
