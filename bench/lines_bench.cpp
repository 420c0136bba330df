// The cost of the energy-flow lines: one frame of the line display (every fixed line shown, hidden and
// coloured from the balance) and one hourly recolouring of the panel connection lines, in the story's house
// with all devices and lamps on and a panel on every roof anchor. Allocations come from the global
// operator new (allocation_counter.cpp).

#include <benchmark/benchmark.h>

#include "allocation_counter.hpp"
#include "engine/process_wide.hpp"

#include "energy/energy_management.hpp"
#include "energy/line_controller.hpp"
#include "energy/story_flags.hpp"
#include "engine/engine.hpp"
#include "scenes/builders.hpp"
#include "scenes/story/house.hpp"
#include "scenes/story/lines.hpp"

namespace {

using energy::EnergyManagement;
using energy::LineController;

class MeasuredLineController final : public LineController {
 public:
  void Frame() { OnFrame(); }
};

struct LitHouse {
  engine::Engine engine;
  engine::Handle<MeasuredLineController> lines;
  engine::Handle<EnergyManagement> em;

  LitHouse() {
    engine.RegisterScene(1, [this](engine::Scene& scene) {
      scenes::BuildAvatarRig(scene);
      scenes::story::House house = scenes::story::BuildHouse(scene);
      // The measured display takes the place of the house's own.
      house.lines->SetEnabled(false);
      auto& measured = house.lines->object().Add<MeasuredLineController>();
      lines = &measured;
      house.energy->_lineController = &measured;
      house.lines = &measured;
      scenes::story::BuildLines(scene, house);
      em = house.energy;
      house.energy->SetEnabled(false);  // the values below stay as set
      // A panel on every roof anchor (three per side), its connection line shown.
      for (size_t i = 0; i < house.roofAnchors.size(); ++i) {
        auto panel =
            scenes::BuildGrabbable(scene, {.name = "Panel", .placementTag = "Solar", .particles = true});
        house.roofAnchors[i]->activateWhileOccupied.front()->SetActive(true);
        house.energy->Modules(i / 3).emplace_back(panel.object);
      }
    });
    engine.LoadSceneNow(1);
    energy::StoryFlags::solarPanelsConnected = true;
    LineController::wechselrichterPlaced = LineController::loadingPolePlaced = true;
    EnergyManagement& e = *em;
    e.placedModules = 12.0f;
    e.production = 6.0f;
    e.usage = 4.0f;
    e.charge = 5.5f;
    e.chargeOverflow = true;
    e.outsideConnectionActiveOut = true;
    e.tvActive = e.ovenActive = e.washerActive = true;
    for (auto& lamp : e.lights) lamp.active = true;
    EnergyManagement::morning = true;
    engine.Step(13889);
  }
  ~LitHouse() { engine::ProcessWide::ResetForTests(); }
};

void BM_LineDisplayFrame(benchmark::State& state) {
  LitHouse house;
  MeasuredLineController& lines = *house.lines;
  lines.Frame();  // every line has its own material copy from here on
  const std::size_t before = bench::Allocations();
  std::size_t frames = 0;
  for (auto _ : state) {
    lines.Frame();
    ++frames;
  }
  if (bench::Allocations() != before) state.SkipWithError("the line display allocated during a frame");
  state.counters["allocs/frame"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_LineDisplayFrame);

void BM_SolarConnectionsColoring(benchmark::State& state) {
  LitHouse house;
  LineController& lines = *house.lines;
  lines.SolarConnectionsColoring();
  const std::size_t before = bench::Allocations();
  for (auto _ : state) lines.SolarConnectionsColoring();
  if (bench::Allocations() != before) state.SkipWithError("the hourly colouring allocated");
}
BENCHMARK(BM_SolarConnectionsColoring);

}  // namespace
