// The cost of a whole frame of a busy scene of N objects, at 72 frames per second: each object has a
// frame-updating script with a routine waiting in a loop and a collider, every fourth collider is a trigger,
// every fourth object a grabbable panel, one anchor stands per eight objects, every eighth object swings into
// its trigger neighbour, the avatar holds a panel and a timeline loops. Reports the frame time and the heap
// allocations per steady frame (the global operator new, the collision library's blocks included), for N
// from 16 to 4096. At the end a summary holds the figures against the targets: at most 4.5 times the frame
// per 4x objects (the step from 1024 to 4096 printed once more on its own), no allocation in a steady frame,
// the N = 256 frame under 70 us. With repetitions it takes each N's fastest frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "allocation_counter.hpp"
#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "engine/script.hpp"
#include "engine/timeline.hpp"
#include "scenes/builders.hpp"

namespace {

constexpr std::int64_t kFrameMicros = 13889;  // 72 frames per second
constexpr float kSpacing = 0.5f;              // between neighbours in a row, metres
constexpr int kRow = 32;

// Frame work on every object; a swinging one moves towards the trigger before it and back.
class Busy final : public engine::Script {
 public:
  glm::vec3 home{0.0f};
  float swing = 0.0f;  // metres along -x; 0: stays put
  float phase = 0.0f;
  int wakes = 0;
  static inline int contacts = 0;

 protected:
  void OnTriggerContact(engine::Collider&) override { ++contacts; }
  void OnStart() override { StartRoutine(Loop()); }
  void OnFrame() override {
    phase += FrameTime();
    if (swing != 0.0f)
      object().SetPosition(home - glm::vec3(swing * (0.5f + 0.5f * std::sin(3.0f * phase)), 0, 0));
  }

 private:
  engine::Routine Loop() {
    for (;;) {
      ++wakes;
      co_await engine::Wait(0.25);
    }
  }
};

struct BusyScene {
  engine::Engine engine;
  scenes::AvatarRig rig;
  engine::Handle<vr::Grabbable> heldPanel;
  int signals = 0;

  explicit BusyScene(int n) {
    Busy::contacts = 0;
    engine.RegisterScene(0, [this, n](engine::Scene& scene) {
      rig = scenes::BuildAvatarRig(scene);
      BuildObjects(scene, n);
      std::vector<scenes::SignalDef> table;
      for (int s = 0; s < 10; ++s) table.push_back({s + 0.5, [this] { ++signals; }});
      scenes::BuildTimeline(
          scene,
          {.duration = 10.0, .endBehaviour = engine::TimelinePlayer::EndBehaviour::Loop, .signals = table})
          ->Play();
    });
    engine.LoadSceneNow(0);
    engine.Step(kFrameMicros);
    vr::Grabber& hand = *rig.grabbers[static_cast<size_t>(vr::HandSide::Right)];
    hand.object().SetPosition(heldPanel->object().position());
    hand.RequestGrab(heldPanel.Get());
    engine.Run(5.0, kFrameMicros);  // every swing has met its trigger; pools are warm
  }

  void BuildObjects(engine::Scene& scene, int n) {
    std::vector<scenes::AnchorDef> anchors;
    for (int i = 0; i < n; ++i) {
      const std::string name = "Object " + std::to_string(i);
      const glm::vec3 at{static_cast<float>(i % kRow) * kSpacing, 1.0f, 2.0f + static_cast<float>(i / kRow)};
      engine::SceneObject& o =
          i % 4 == 1
              ? *scenes::BuildGrabbable(scene, {.name = name, .position = at, .placementTag = "Panel"}).object
              : scenes::BuildObject(scene, {.name = name, .position = at});
      if (i == 1) heldPanel = o.Get<vr::Grabbable>();
      auto& busy = o.Add<Busy>();
      busy.home = at;
      if (i % 8 == 1) busy.swing = 0.3f;  // reaches the trigger box of object i - 1
      if (i % 4 == 0) {
        auto& box = o.Add<engine::BoxCollider>();
        box.size = glm::vec3(0.3f);
        box.isTrigger = true;
      } else {
        o.Add<engine::SphereCollider>().radius = 0.1f;
      }
      if (i % 8 == 0)
        anchors.push_back({.tag = "Roof", .position = at + glm::vec3(0, 2, 0), .compatibleTags = {"Panel"}});
    }
    scenes::BuildAnchors(scene, anchors);
  }
};

struct Figures {
  double frameMicros = 0;
  double allocsPerFrame = 0;
};
std::map<int, Figures> figures;

// Prints the figures against the targets once every size has run.
struct Summary {
  ~Summary() {
    if (figures.empty()) return;
    std::printf(
        "\nBusy scene frame, targets: <= 4.5x per 4x objects, 0 allocations per steady frame, "
        "N = 256 under 70 us\n");
    std::printf("%6s %12s %8s %14s %s\n", "N", "frame us", "growth", "allocs/frame", "met");
    const Figures* previous = nullptr;
    for (const auto& [n, f] : figures) {
      const double growth = previous != nullptr ? f.frameMicros / previous->frameMicros : 0.0;
      const bool met = (previous == nullptr || growth <= 4.5) && f.allocsPerFrame == 0.0 &&
                       (n != 256 || f.frameMicros < 70.0);
      std::printf("%6d %12.1f %8s %14.2f %s\n", n, f.frameMicros,
                  previous != nullptr ? (std::to_string(growth).substr(0, 4) + "x").c_str() : "-",
                  f.allocsPerFrame, met ? "yes" : "NO");
      previous = &f;
    }
    if (figures.count(1024) != 0 && figures.count(4096) != 0) {
      std::printf("growth per 4x objects, N = 1024 -> 4096: %.2fx (target <= 4.5x)\n",
                  figures[4096].frameMicros / figures[1024].frameMicros);
    }
  }
} summary;

void BM_BusySceneFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BusyScene scene(n);
  if (!scene.heldPanel->IsHeld()) state.SkipWithError("the avatar holds no panel");
  if (Busy::contacts == 0 || scene.signals == 0)
    state.SkipWithError("no swing met its trigger, or no signal fired");
  std::size_t frames = 0;
  std::size_t allocated = 0;
  double seconds = 0;
  for (auto _ : state) {
    const std::size_t before = bench::Allocations();
    const auto start = std::chrono::steady_clock::now();
    scene.engine.Step(kFrameMicros);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    allocated += bench::Allocations() - before;
    ++frames;
  }
  const auto perFrame = [&](double v) { return frames > 0 ? v / static_cast<double>(frames) : 0.0; };
  state.counters["allocs/frame"] = perFrame(static_cast<double>(allocated));
  state.counters["contacts"] = Busy::contacts;
  // Over repetitions the summary keeps the fastest frame, the one least disturbed by other work on the
  // machine, and the most allocations.
  const double frameMicros = perFrame(seconds) * 1e6;
  const double allocs = perFrame(static_cast<double>(allocated));
  if (const auto it = figures.find(n); it == figures.end()) {
    figures[n] = {frameMicros, allocs};
  } else {
    it->second = {std::min(it->second.frameMicros, frameMicros), std::max(it->second.allocsPerFrame, allocs)};
  }
}
// Every size steps the same stretch of play, so that each is measured in the same states of its swings.
constexpr int kMeasuredFrames = 20 * 72;  // 20 s at 72 frames per second
BENCHMARK(BM_BusySceneFrame)
    ->Arg(16)
    ->Arg(64)
    ->Arg(256)
    ->Arg(1024)
    ->Arg(4096)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
