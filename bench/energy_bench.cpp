// The cost of one frame of the energy balance while a day runs: the story's house with every display, all
// devices and lamps on, panels on every roof side, green supply on. Allocations are counted by a global
// operator new (allocation_counter.cpp) and reported per frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "allocation_counter.hpp"
#include "engine/process_wide.hpp"

#include "energy/energy_management.hpp"
#include "energy/story_flags.hpp"
#include "engine/engine.hpp"
#include "scenes/builders.hpp"
#include "scenes/story/day.hpp"
#include "scenes/story/house.hpp"
#include "scenes/story/lines.hpp"

namespace {

using energy::EnergyManagement;
using engine::SceneObject;

// The balance with its frame update measured: allocations inside it are counted apart from the engine's.
class MeasuredEnergyManagement final : public EnergyManagement {
 public:
  std::size_t frameAllocations = 0;
  void Frame() { EnergyManagement::OnFrame(); }

 protected:
  void OnFrame() override {
    const std::size_t before = bench::Allocations();
    EnergyManagement::OnFrame();
    frameAllocations += bench::Allocations() - before;
  }
};

constexpr std::int64_t kFrameMicros = 13889;  // 72 frames per second
constexpr double kDay = 240.0;                // 10 s per simulated hour

struct House {
  engine::Engine engine;
  engine::Handle<MeasuredEnergyManagement> em;
  engine::Handle<engine::TimelinePlayer> day;

  House() {
    engine.RegisterScene(1, [this](engine::Scene& scene) { Build(scene); });
    engine.LoadSceneNow(1);
    energy::StoryFlags::chargeBatteryActive = true;
    energy::StoryFlags::solarPanelsConnected = true;
    energy::StoryFlags::loadingInfrastructureInstalled = true;
    engine.Step(kFrameMicros);
    em->TVActive();
    em->OvenActive();
    em->WasherActive();
    for (int i = 0; i < 6; ++i) em->LightActive(i);
    em->StopSimulation();
    em->ResetSimulation();
    day->Play();
  }
  ~House() { engine::ProcessWide::ResetForTests(); }

  // Hour index as the balance computes it.
  int HourAt(double time) const {
    const auto t = static_cast<float>(time);
    return static_cast<int>(std::floor(t / (static_cast<float>(kDay) / 24.0f)));
  }
  bool NextFrameChangesTheHour() const {
    return HourAt(day->time()) != HourAt(day->time() + static_cast<double>(kFrameMicros) * 1e-6);
  }

  // The story's house and day on a looping timeline with its day-part signals, and panels on every roof side.
  void Build(engine::Scene& scene) {
    scenes::BuildAvatarRig(scene);
    const scenes::story::House house =
        scenes::story::BuildHouse(scene, {.usageTV = 0.37f,
                                          .usageWasher = 1.13f,
                                          .usageOven = 2.09f,
                                          .usageLight = 0.27f,
                                          .produceSolar = 0.93f,
                                          .batteryCapacity = 5.0f,
                                          .addBalance = [this](SceneObject& o) -> EnergyManagement& {
                                            auto& e = o.Add<MeasuredEnergyManagement>();
                                            em = &e;
                                            return e;
                                          }});
    scenes::story::BuildLines(scene, house);
    day = scenes::story::BuildDay(scene, house,
                                  {.duration = kDay,
                                   .endBehaviour = engine::TimelinePlayer::EndBehaviour::Loop,
                                   .cycle = false,
                                   .dayPartSignals = true})
              .timeline;
    EnergyManagement::ObjectList* sides[] = {&em->modulesNorth, &em->modulesEast, &em->modulesWest,
                                             &em->modulesSouth};
    for (size_t i = 0; i < 13; ++i) {
      sides[i % 4]->push_back(scenes::BuildGrabbable(scene, {.name = "Panel", .particles = true}).object);
    }
  }
};

// Whole engine frames within the simulated hours of a running day, bar animations included; the frames that
// change the hour are stepped outside the timing (see BM_EnergyHourStep). "allocs/frame" counts the whole
// frame (timeline signals and the lid's recorded close allocate in the platform); "balance allocs/frame" only
// the balance's frame update.
void BM_EnergyFrame(benchmark::State& state) {
  House house;
  house.engine.Run(60.0, kFrameMicros);  // into the morning
  std::size_t frames = 0;
  std::size_t allocated = 0;
  std::size_t balanceAllocated = 0;
  for (auto _ : state) {
    if (house.NextFrameChangesTheHour()) {
      state.PauseTiming();
      house.engine.Step(kFrameMicros);
      state.ResumeTiming();
      continue;
    }
    const std::size_t before = bench::Allocations();
    const std::size_t balanceBefore = house.em->frameAllocations;
    house.engine.Step(kFrameMicros);
    allocated += bench::Allocations() - before;
    balanceAllocated += house.em->frameAllocations - balanceBefore;
    ++frames;
  }
  if (balanceAllocated > 0) state.SkipWithError("the balance allocated during a frame");
  const auto perFrame = [&](std::size_t n) {
    return frames > 0 ? static_cast<double>(n) / static_cast<double>(frames) : 0.0;
  };
  state.counters["allocs/frame"] = perFrame(allocated);
  state.counters["balance allocs/frame"] = perFrame(balanceAllocated);
  state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_EnergyFrame);

// The balance's frame update alone, mid-hour while the day plays: state query, hour index, green supply on
// every device and lamp, battery overflow and grid flags.
void BM_EnergyBalanceFrame(benchmark::State& state) {
  House house;
  house.engine.Run(65.0, kFrameMicros);
  MeasuredEnergyManagement& em = *house.em;
  const std::size_t before = bench::Allocations();
  std::size_t frames = 0;
  for (auto _ : state) {
    em.Frame();
    ++frames;
  }
  if (bench::Allocations() != before) state.SkipWithError("the balance allocated during a frame");
  state.counters["allocs/frame"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_EnergyBalanceFrame);

// The frame in which the hour changes: production, balance, log lines, texts and new bar animations.
void BM_EnergyHourStep(benchmark::State& state) {
  House house;
  house.engine.Run(60.0, kFrameMicros);
  std::size_t steps = 0;
  std::size_t allocated = 0;
  for (auto _ : state) {
    state.PauseTiming();
    while (!house.NextFrameChangesTheHour()) house.engine.Step(kFrameMicros);
    house.engine.log().Clear();
    const std::size_t before = bench::Allocations();
    state.ResumeTiming();
    house.engine.Step(kFrameMicros);
    allocated += bench::Allocations() - before;
    ++steps;
  }
  state.counters["allocs/step"] =
      steps > 0 ? static_cast<double>(allocated) / static_cast<double>(steps) : 0.0;
}
BENCHMARK(BM_EnergyHourStep)->Iterations(300);

}  // namespace
