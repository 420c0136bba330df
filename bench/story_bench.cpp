// The program's whole run (the tutorial, the story to its end, the tutorial again) played by the scripted
// player at 72 frames per second, as `solarhaus play` plays it with its transcript going nowhere. Every
// frame is timed and booked to where the run stands: the tutorial, the story state of the line shown last,
// and the story's busiest stretch (`testWithWallbox` with a day running and the cable plugged in). Prints
// per booking the median and p99 frame and the heap allocations per frame (the global operator new and the
// physics library's allocator hook), then the whole run's wall time against its play time, and a summary
// against the targets. Frames that load a scene or make a copy may allocate and are left out of the
// allocation figures; frames that write developer-log lines are counted apart, since the log's storage is
// its own work. With SOLARHAUS_ALLOCATION_SITES set in the environment, the first run also keeps the call
// stack of every allocation in the busiest stretch's and the tutorial's counted frames and prints where they
// come from. SOLARHAUS_STORY_RUNS=N plays N runs instead of five.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "allocation_counter.hpp"
#include "allocation_sites.hpp"
#include "app/program.hpp"
#include "app/scripted_player.hpp"
#include "app/transcript.hpp"
#include "energy/daytime_cycle.hpp"
#include "energy/line_controller.hpp"
#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "scenes/scenes.hpp"
#include "story/story_controller.hpp"

namespace {

constexpr int kFps = 72;
constexpr const char* kBusiest = "testWithWallbox, day running, cable plugged in";
constexpr const char* kTutorial = "tutorial";
// The busiest stretch's median frame before the cached poses and the rest (release, this machine's kind).
constexpr double kMedianBeforeMicros = 16.0;

struct Booking {
  std::string name;
  std::vector<double> frameMicros;
  std::size_t steadyFrames = 0;  // load nothing, copy nothing, log nothing
  std::size_t steadyAllocations = 0;
  std::size_t loggingFrames = 0;  // write log lines, load and copy nothing
  std::size_t loggingAllocations = 0;
  std::size_t logLines = 0;
  std::size_t excludedFrames = 0;  // load a scene or make a copy

  double Percentile(double p) const {
    if (frameMicros.empty()) return 0.0;
    std::vector<double> sorted = frameMicros;
    std::sort(sorted.begin(), sorted.end());
    const auto at = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[at];
  }
  double SteadyAllocationsPerFrame() const {
    return steadyFrames > 0 ? static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames) : 0;
  }
};

struct Figures {
  std::vector<Booking> bookings;  // in the order the run reaches them
  double wallSeconds = 0.0;
  double playSeconds = 0.0;
  int runs = 0;
  std::size_t siteFrames[3] = {};  // counted frames whose allocations were kept, by site tag

  Booking& Book(const std::string& name) {
    for (Booking& b : bookings) {
      if (b.name == name) return b;
    }
    Booking& b = bookings.emplace_back();
    b.name = name;
    return b;
  }
  const Booking* Find(const std::string& name) const {
    for (const Booking& b : bookings) {
      if (b.name == name) return &b;
    }
    return nullptr;
  }
} figures;

std::size_t AllAllocations() {
  return bench::Allocations() + static_cast<std::size_t>(engine::PhysicsWorld::libraryAllocations());
}

// Where the run stands before a frame: the tutorial's first visit, the story's state, its busiest stretch.
std::string Where(engine::Engine& engine, int visit) {
  engine::Scene& scene = engine.scene();
  if (scene.buildIndex() == 0) return visit <= 1 ? kTutorial : "tutorial after the reset";
  const auto stories = scene.FindAll<story::StoryController>();
  if (stories.empty()) return "story";
  const story::StoryController& story = *stories.front();
  const std::string state = story.currentState.value_or("before the first line");
  if (state == "testWithWallbox" && energy::LineController::loadingCablePlaced) {
    const auto days = scene.FindAll<energy::DaytimeCycle>();
    if (!days.empty() && days.front()->isRunning && !days.front()->isPaused) return kBusiest;
  }
  return state;
}

// Steps one frame. Under valgrind's callgrind started with --collect-atstart=no, only the busiest stretch's
// frames are counted.
void StepFrame(engine::Engine& engine, std::int64_t micros, bool busiest) {
  if (busiest) CALLGRIND_TOGGLE_COLLECT;
  engine.Step(micros);
  if (busiest) CALLGRIND_TOGGLE_COLLECT;
}

// The program's run (app::Run) with every frame measured.
// Every line written so far: the kept ones and those the log's window dropped.
std::uint64_t LogLinesWritten(const engine::Engine& engine) {
  return engine.log().lines().size() + engine.log().dropped();
}

void PlayTheRun() {
  std::ostream nowhere(nullptr);
  const auto wallStart = std::chrono::steady_clock::now();
  engine::Engine engine(1);
  scenes::RegisterAll(engine);
  engine.LoadSceneNow(0);
  app::Transcript transcript(engine, nowhere, false);
  app::ScriptedPlayer player(engine, app::TheRun());
  const auto report = [&](const std::string& what) { transcript.Write("does: " + what); };
  transcript.AfterFrame();
  const std::int64_t totalFrames = static_cast<std::int64_t>(1800) * kFps;
  std::int64_t last = 0;
  std::int64_t endMicros = -1;
  int visit = 1;
  std::uint64_t loads = engine.sceneLoads();
  const bool sites = figures.runs == 0 && std::getenv("SOLARHAUS_ALLOCATION_SITES") != nullptr;
  for (std::int64_t f = 1; f <= totalFrames && (endMicros < 0 || engine.timeMicros() < endMicros); ++f) {
    player.BeforeFrame(report);
    if (endMicros < 0 && player.done()) {
      endMicros = engine.timeMicros() + engine::SecondsToMicros(app::kLingerSeconds);
    }
    const std::string where = Where(engine, visit);
    const std::uint64_t copiesBefore = engine.scene().copiesMade();
    const std::uint64_t logBefore = LogLinesWritten(engine);
    const std::size_t allocationsBefore = AllAllocations();
    const std::int64_t now = f * 1000000 / kFps;
    const int siteTag = !sites ? 0 : where == kBusiest ? 1 : where == kTutorial ? 2 : 0;
    const std::size_t siteMark = bench::AllocationSites::Mark();
    if (siteTag != 0) bench::AllocationSites::Start(siteTag);
    const auto start = std::chrono::steady_clock::now();
    StepFrame(engine, now - last, where == kBusiest);
    const double micros =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    const std::size_t allocations = AllAllocations() - allocationsBefore;
    bench::AllocationSites::Stop();
    last = now;
    const bool loaded = engine.sceneLoads() != loads;
    const bool copied = !loaded && engine.scene().copiesMade() != copiesBefore;
    const std::uint64_t logLines = loaded ? 0 : LogLinesWritten(engine) - logBefore;
    Booking& booking = figures.Book(where);
    booking.frameMicros.push_back(micros);
    if (loaded || copied) {
      ++booking.excludedFrames;
      bench::AllocationSites::Forget(siteMark);
    } else if (logLines > 0) {
      ++booking.loggingFrames;
      booking.loggingAllocations += allocations;
      booking.logLines += logLines;
    } else {
      ++booking.steadyFrames;
      booking.steadyAllocations += allocations;
    }
    if (siteTag != 0 && !loaded && !copied) ++figures.siteFrames[siteTag];
    if (loaded) {
      loads = engine.sceneLoads();
      ++visit;
    }
    transcript.AfterFrame();
  }
  figures.wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  figures.playSeconds += engine.time();
  ++figures.runs;
}

void PrintFigures() {
  if (figures.runs == 0) return;
  std::printf(
      "\nThe whole run by where it stands, %d runs (frames that load or copy are timed, not counted "
      "for allocations)\n",
      figures.runs);
  std::printf("%-48s %7s %9s %9s %13s %13s %9s\n", "booking", "frames", "median us", "p99 us",
              "allocs/steady", "allocs/logging", "lines");
  for (const Booking& b : figures.bookings) {
    const double logging =
        b.loggingFrames > 0 ? static_cast<double>(b.loggingAllocations) / static_cast<double>(b.loggingFrames)
                            : 0.0;
    std::printf("%-48s %7zu %9.2f %9.2f %13.2f %9.2f (%zu) %9zu\n", b.name.c_str(), b.frameMicros.size(),
                b.Percentile(0.5), b.Percentile(0.99), b.SteadyAllocationsPerFrame(), logging,
                b.loggingFrames, b.logLines);
  }
  const double speed = figures.playSeconds / figures.wallSeconds;
  std::printf("\nWhole run: %.1f s of play in %.3f s of wall time: %.0fx real time\n",
              figures.playSeconds / figures.runs, figures.wallSeconds / figures.runs, speed);
  const Booking* busiest = figures.Find(kBusiest);
  const Booking* tutorial = figures.Find(kTutorial);
  std::printf("\nTargets\n");
  if (busiest != nullptr) {
    const double median = busiest->Percentile(0.5);
    std::printf("  busiest median %.2f us: <= %.1f us (0.6x %.0f us) and < 10 us: %s\n", median,
                0.6 * kMedianBeforeMicros, kMedianBeforeMicros,
                median <= 0.6 * kMedianBeforeMicros && median < 10.0 ? "yes" : "NO");
    std::printf("  busiest p99 %.2f us < 20 us: %s\n", busiest->Percentile(0.99),
                busiest->Percentile(0.99) < 20.0 ? "yes" : "NO");
    std::printf("  busiest allocations per steady frame %.4f (%zu in %zu frames) == 0: %s\n",
                busiest->SteadyAllocationsPerFrame(), busiest->steadyAllocations, busiest->steadyFrames,
                busiest->SteadyAllocationsPerFrame() == 0.0 ? "yes" : "NO");
  }
  if (tutorial != nullptr) {
    std::printf(
        "  tutorial allocations per steady frame %.2f == 0: %s (frames with log lines: %zu, %.2f "
        "allocations each)\n",
        tutorial->SteadyAllocationsPerFrame(), tutorial->SteadyAllocationsPerFrame() == 0.0 ? "yes" : "NO",
        tutorial->loggingFrames,
        tutorial->loggingFrames > 0
            ? static_cast<double>(tutorial->loggingAllocations) / static_cast<double>(tutorial->loggingFrames)
            : 0.0);
  }
  std::printf("  whole run %.0fx >= 2000x real time: %s\n", speed, speed >= 2000.0 ? "yes" : "NO");
  if (figures.siteFrames[1] + figures.siteFrames[2] > 0) {
    bench::AllocationSites::Print(stdout, 1, kBusiest, figures.siteFrames[1]);
    bench::AllocationSites::Print(stdout, 2, kTutorial, figures.siteFrames[2]);
  }
}

struct Summary {
  ~Summary() { PrintFigures(); }
} summary;

void BM_StoryRun(benchmark::State& state) {
  for (auto _ : state) PlayTheRun();
  state.counters["x real time"] = figures.playSeconds / figures.wallSeconds;
}
// Five runs; SOLARHAUS_STORY_RUNS=N asks for another number (one is enough under callgrind).
int Runs() {
  const char* runs = std::getenv("SOLARHAUS_STORY_RUNS");
  return runs != nullptr && std::atoi(runs) > 0 ? std::atoi(runs) : 5;
}
const auto* const registered = benchmark::RegisterBenchmark("BM_StoryRun", BM_StoryRun) -> Iterations(Runs())
                                   -> Unit(benchmark::kMillisecond);

}  // namespace
