// The developer log once its window is full and warm: a line whose text fits its slot's buffer is written
// without an allocation (the tutorial writes three lines a frame for as long as the player stays).
#include <benchmark/benchmark.h>

#include <string_view>

#include "allocation_counter.hpp"
#include "engine/dev_log.hpp"

namespace {

void BM_DevLogLineInAWarmWindow(benchmark::State& state) {
  constexpr std::string_view kLines[] = {"WATCH ACTIVE: False", "BAND ACTIVE: False", "Avatar Index = 0"};
  engine::DevLog log;
  // Fill the window twice: every slot has held a line of each length.
  for (size_t i = 0; i < 2 * engine::DevLog::kWindow; ++i) log.Info(kLines[i % 3]);
  const std::size_t before = bench::Allocations();
  std::size_t lines = 0;
  for (auto _ : state) {
    log.Info(kLines[lines % 3]);
    ++lines;
  }
  const std::size_t allocated = bench::Allocations() - before;
  if (allocated > 0) state.SkipWithError("a line in a warm window allocated");
  state.counters["allocs/line"] = static_cast<double>(allocated) / static_cast<double>(lines);
}
BENCHMARK(BM_DevLogLineInAWarmWindow);

}  // namespace
