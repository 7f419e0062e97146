// Connectors: updating the 100 connectors of a node that moved, and building
// 10,000 connectors with five rounded bends.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
