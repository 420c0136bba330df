// The program's whole run (the tutorial, the story to its end, the tutorial the reset brings back) played by
// the scripted player at 72 frames per second, run after run in one engine, as `solarhaus play --runs N`
// plays them with its transcript going nowhere; each benchmark iteration is one run. Every frame is timed
// and booked to where the run stands: the tutorial, the story state of the line shown last, and the story's
// busiest stretch (`testWithWallbox` with a day running and the cable plugged in). Prints per booking the
// median and p99 frame and the heap allocations per frame (the global operator new, which the physics
// library's blocks reach through the block pool), then the whole run's wall time against its play time, and a
// summary against the targets. Frames that load a scene or make a copy may allocate and are left out of the
// allocation figures; frames that write developer-log lines are counted apart, those written while the log's
// window still fills (the first run's, the window's first lap) apart from those written into a full window.
// With SOLARHAUS_ALLOCATION_SITES set in the environment, the call stack of every allocation in the busiest
// stretch's and the tutorial's counted frames is kept and printed by where it comes from.
// SOLARHAUS_STORY_RUNS=N plays N runs instead of five.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <sstream>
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
#include "engine/process_wide.hpp"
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
  std::vector<std::vector<double>> runMicros;  // the same frames, by run
  std::size_t steadyFrames = 0;                // load nothing, copy nothing, log nothing
  std::size_t steadyAllocations = 0;
  std::size_t loggingFrames = 0;  // write log lines into a full window, load and copy nothing
  std::size_t loggingAllocations = 0;
  std::size_t fillingFrames = 0;  // write log lines while the window fills, load and copy nothing
  std::size_t fillingAllocations = 0;
  std::size_t logLines = 0;
  std::size_t excludedFrames = 0;  // load a scene or make a copy

  void Time(int run, double micros) {
    frameMicros.push_back(micros);
    if (runMicros.size() <= static_cast<size_t>(run)) runMicros.resize(static_cast<size_t>(run) + 1);
    runMicros[static_cast<size_t>(run)].push_back(micros);
  }
  // Each frame's fastest time over the runs: the runs step the same frames, so this leaves out what the
  // machine's other work added to one run's frame, and keeps a frame that is slow in every run.
  std::vector<double> FastestOfRuns() const {
    std::vector<double> fastest;
    for (const std::vector<double>& run : runMicros) {
      for (size_t i = 0; i < run.size(); ++i) {
        if (i < fastest.size()) {
          fastest[i] = std::min(fastest[i], run[i]);
        } else {
          fastest.push_back(run[i]);
        }
      }
    }
    return fastest;
  }
  static double Percentile(std::vector<double> micros, double p) {
    if (micros.empty()) return 0.0;
    std::sort(micros.begin(), micros.end());
    const auto at = static_cast<size_t>(p * static_cast<double>(micros.size() - 1) + 0.5);
    return micros[at];
  }
  double Percentile(double p) const { return Percentile(frameMicros, p); }
  double FastestPercentile(double p) const { return Percentile(FastestOfRuns(), p); }
  static double PerFrame(std::size_t allocations, std::size_t frames) {
    return frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
  }
  double SteadyAllocationsPerFrame() const { return PerFrame(steadyAllocations, steadyFrames); }
  double LoggingAllocationsPerFrame() const { return PerFrame(loggingAllocations, loggingFrames); }
  double FillingAllocationsPerFrame() const { return PerFrame(fillingAllocations, fillingFrames); }
};

struct Figures {
  std::vector<Booking> bookings;  // in the order the run reaches them
  double wallSeconds = 0.0;
  double playSeconds = 0.0;
  double fastestRunSpeed = 0.0;  // the highest play time against wall time of one run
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

// Where the run stands before a frame: the tutorial that begins a run, the story's state, its busiest
// stretch, the tutorial the last run's reset brings back.
std::string Where(engine::Engine& engine, bool lastTutorial) {
  engine::Scene& scene = engine.scene();
  if (scene.buildIndex() == 0) return lastTutorial ? "tutorial after the reset" : kTutorial;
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

// Every line written so far: the kept ones and those the log's window dropped.
std::uint64_t LogLinesWritten(const engine::Engine& engine) {
  return engine.log().lines().size() + engine.log().dropped();
}

// The program's runs (app::Play with --runs) in one engine, a run at a time, every frame measured.
class Session {
 public:
  explicit Session(int runs)
      : runs_(runs), transcript_(engine_, nowhere_, false), player_(engine_, app::TheRun(), runs) {
    scenes::RegisterAll(engine_);
    engine_.LoadSceneNow(0);
    loads_ = engine_.sceneLoads();
    transcript_.AfterFrame();
  }

  // Every run has been played.
  bool over() const { return over_; }

  // Plays frames until the next run begins (the reset's load of the tutorial) or the last run ends.
  void PlayRun() {
    const auto wallStart = std::chrono::steady_clock::now();
    const double playStart = engine_.time();
    const bool sites = std::getenv("SOLARHAUS_ALLOCATION_SITES") != nullptr;
    const auto report = [&](const std::string& what) { transcript_.Write("does: " + what); };
    const std::int64_t lastFrame = static_cast<std::int64_t>(1800) * kFps * runs_;
    const int run = runsBegun_;
    while (runsBegun_ == run && !over_) {
      if (++f_ > lastFrame || (endMicros_ >= 0 && engine_.timeMicros() >= endMicros_)) {
        over_ = true;
        break;
      }
      player_.BeforeFrame(report);
      if (endMicros_ < 0 && player_.done()) {
        endMicros_ = engine_.timeMicros() + engine::SecondsToMicros(app::kLingerSeconds);
      }
      storyVisited_ = storyVisited_ || engine_.scene().buildIndex() != 0;
      const std::string where = Where(engine_, runsBegun_ == runs_ && storyVisited_);
      const std::uint64_t copiesBefore = engine_.scene().copiesMade();
      const std::uint64_t logBefore = LogLinesWritten(engine_);
      const bool windowFull = engine_.log().lines().size() == engine_.log().lines().capacity();
      const std::size_t allocationsBefore = bench::Allocations();
      const std::int64_t now = (f_ - runFrame_) * 1000000 / kFps;
      const int siteTag = !sites ? 0 : where == kBusiest ? 1 : where == kTutorial ? 2 : 0;
      const std::size_t siteMark = bench::AllocationSites::Mark();
      if (siteTag != 0) bench::AllocationSites::Start(siteTag);
      const auto start = std::chrono::steady_clock::now();
      StepFrame(engine_, now - last_, where == kBusiest);
      const double micros =
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
      const std::size_t allocations = bench::Allocations() - allocationsBefore;
      bench::AllocationSites::Stop();
      last_ = now;
      const bool loaded = engine_.sceneLoads() != loads_;
      const bool copied = !loaded && engine_.scene().copiesMade() != copiesBefore;
      const std::uint64_t logLines = loaded ? 0 : LogLinesWritten(engine_) - logBefore;
      Booking& booking = figures.Book(where);
      booking.Time(figures.runs, micros);
      bool counted = true;
      if (loaded || copied) {
        ++booking.excludedFrames;
        counted = false;
      } else if (logLines > 0 && !windowFull) {
        ++booking.fillingFrames;
        booking.fillingAllocations += allocations;
        booking.logLines += logLines;
        counted = false;
      } else if (logLines > 0) {
        ++booking.loggingFrames;
        booking.loggingAllocations += allocations;
        booking.logLines += logLines;
      } else {
        ++booking.steadyFrames;
        booking.steadyAllocations += allocations;
      }
      if (!counted) bench::AllocationSites::Forget(siteMark);
      if (siteTag != 0 && counted) ++figures.siteFrames[siteTag];
      if (loaded) {
        loads_ = engine_.sceneLoads();
        // The tutorial that the reset brings back begins the next run, if there is one.
        if (engine_.scene().buildIndex() == 0 && runsBegun_ < runs_) {
          ++runsBegun_;
          transcript_.BeginRun();
          runFrame_ = f_;
          last_ = 0;
          storyVisited_ = false;
        }
      }
      transcript_.AfterFrame();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    figures.wallSeconds += wall;
    figures.playSeconds += engine_.time() - playStart;
    figures.fastestRunSpeed = std::max(figures.fastestRunSpeed, (engine_.time() - playStart) / wall);
    ++figures.runs;
  }

 private:
  int runs_;
  std::ostream nowhere_{nullptr};
  engine::Engine engine_{1};
  app::Transcript transcript_;
  app::ScriptedPlayer player_;
  std::uint64_t loads_ = 0;
  std::int64_t f_ = 0;         // the frames stepped
  std::int64_t runFrame_ = 0;  // the frame before the run's first
  std::int64_t last_ = 0;
  std::int64_t endMicros_ = -1;
  int runsBegun_ = 1;
  bool storyVisited_ = false;  // in the run being played
  bool over_ = false;
};

// "0.0000 (0 in 1234 frames) == 0: yes"
void PrintAllocations(const char* what, std::size_t allocations, std::size_t frames) {
  std::printf("  %s %.4f (%zu in %zu frames) == 0: %s\n", what, Booking::PerFrame(allocations, frames),
              allocations, frames, allocations == 0 ? "yes" : "NO");
}

void PrintFigures() {
  if (figures.runs == 0) return;
  std::printf(
      "\nThe whole run by where it stands, %d runs in one engine (frames that load or copy are timed, not "
      "counted for allocations; frames that log, by whether the log's window was full)\n",
      figures.runs);
  std::printf("%-48s %7s %9s %9s %15s %13s %19s %19s %7s\n", "booking", "frames", "median us", "p99 us",
              "fastest med/p99", "allocs/steady", "allocs/logging full", "allocs/log filling", "lines");
  for (const Booking& b : figures.bookings) {
    std::printf("%-48s %7zu %9.2f %9.2f %7.2f/%7.2f %13.2f %10.2f (%6zu) %10.2f (%6zu) %7zu\n",
                b.name.c_str(), b.frameMicros.size(), b.Percentile(0.5), b.Percentile(0.99),
                b.FastestPercentile(0.5), b.FastestPercentile(0.99), b.SteadyAllocationsPerFrame(),
                b.LoggingAllocationsPerFrame(), b.loggingFrames, b.FillingAllocationsPerFrame(),
                b.fillingFrames, b.logLines);
  }
  const double speed = figures.playSeconds / figures.wallSeconds;
  std::printf("\nWhole run: %.1f s of play in %.3f s of wall time: %.0fx real time (the fastest run %.0fx)\n",
              figures.playSeconds / figures.runs, figures.wallSeconds / figures.runs, speed,
              figures.fastestRunSpeed);
  const Booking* busiest = figures.Find(kBusiest);
  const Booking* tutorial = figures.Find(kTutorial);
  std::printf("\nTargets (frame times: each frame's fastest of the %d runs; all frames in brackets)\n",
              figures.runs);
  if (busiest != nullptr) {
    const double median = busiest->FastestPercentile(0.5);
    const double p99 = busiest->FastestPercentile(0.99);
    std::printf("  busiest median %.2f us (%.2f): <= %.1f us (0.6x %.0f us) and < 10 us: %s\n", median,
                busiest->Percentile(0.5), 0.6 * kMedianBeforeMicros, kMedianBeforeMicros,
                median <= 0.6 * kMedianBeforeMicros && median < 10.0 ? "yes" : "NO");
    std::printf("  busiest p99 %.2f us (%.2f) < 20 us: %s\n", p99, busiest->Percentile(0.99),
                p99 < 20.0 ? "yes" : "NO");
    PrintAllocations("busiest allocations per steady frame", busiest->steadyAllocations,
                     busiest->steadyFrames);
    PrintAllocations("busiest allocations per logging frame, window full", busiest->loggingAllocations,
                     busiest->loggingFrames);
  }
  if (tutorial != nullptr) {
    PrintAllocations("tutorial allocations per steady frame", tutorial->steadyAllocations,
                     tutorial->steadyFrames);
    PrintAllocations("tutorial allocations per logging frame, window full", tutorial->loggingAllocations,
                     tutorial->loggingFrames);
  }
  std::printf("  whole run, the fastest run %.0fx (all runs %.0fx) >= 2000x real time: %s\n",
              figures.fastestRunSpeed, speed, figures.fastestRunSpeed >= 2000.0 ? "yes" : "NO");
  if (figures.siteFrames[1] + figures.siteFrames[2] > 0) {
    bench::AllocationSites::Print(stdout, 1, kBusiest, figures.siteFrames[1]);
    bench::AllocationSites::Print(stdout, 2, kTutorial, figures.siteFrames[2]);
  }
}

struct Summary {
  ~Summary() { PrintFigures(); }
} summary;

int Runs();

void BM_StoryRun(benchmark::State& state) {
  // One session for all of the iterations; a repetition after the last run begins a new one.
  static std::unique_ptr<Session> session;
  for (auto _ : state) {
    if (session == nullptr || session->over()) session = std::make_unique<Session>(Runs());
    session->PlayRun();
  }
  state.counters["x real time"] = figures.playSeconds / figures.wallSeconds;
}
// Five runs; SOLARHAUS_STORY_RUNS=N asks for another number (one is enough under callgrind).
int Runs() {
  const char* runs = std::getenv("SOLARHAUS_STORY_RUNS");
  return runs != nullptr && std::atoi(runs) > 0 ? std::atoi(runs) : 5;
}
const auto* const registered = benchmark::RegisterBenchmark("BM_StoryRun", BM_StoryRun) -> Iterations(Runs())
                                   -> Unit(benchmark::kMillisecond);

// The program's run as `solarhaus play` plays it, its transcript written to memory and no frame measured:
// the whole run's wall time against its play time, the fastest of the iterations.
void BM_WholeRun(benchmark::State& state) {
  double fastest = 0.0;
  for (auto _ : state) {
    engine::ProcessWide::ResetForTests();
    std::ostringstream out;
    const auto start = std::chrono::steady_clock::now();
    app::Run(app::Options{}, out);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The transcript's last line: "Played <seconds> s in <frames> frames".
    const std::string text = out.str();
    const size_t played = text.rfind("Played ");
    const double seconds =
        played == std::string::npos ? 0.0 : std::strtod(text.c_str() + played + 7, nullptr);
    fastest = std::max(fastest, seconds / wall);
  }
  state.counters["x real time"] = fastest;
  std::printf("\nThe program's whole run, the fastest of %lld: %.0fx real time >= 2000x: %s\n",
              static_cast<long long>(state.iterations()), fastest, fastest >= 2000.0 ? "yes" : "NO");
}
const auto* const wholeRun = benchmark::RegisterBenchmark("BM_WholeRun", BM_WholeRun) -> Iterations(5)
                                 -> Unit(benchmark::kMillisecond);

}  // namespace
