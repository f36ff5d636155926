// The cost of one pump call while mocvt shows its progress line: the
// table transfer pumps once per source row, so this is paid per row.
#include "consolereport.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

void BM_PumpWithProgressLine(benchmark::State& state) {
  FILE* out = std::fopen("/dev/null", "w");
  {
    mo::cli::ConsoleReport report(out, true);
    mo::host::Progress progress{QStringLiteral("saleitem"), 0};
    for (auto _ : state) {
      mo::host::pump(progress);
      ++progress.rows;
    }
  }
  std::fclose(out);
}
BENCHMARK(BM_PumpWithProgressLine);

}  // namespace

BENCHMARK_MAIN();
