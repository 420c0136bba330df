// Random players: the program's scripted run, with a seeded random player acting beside it through the
// same player driver during a window of play time, and the invariants checked after every frame. A few
// seeds run in CI; scripts/random-players.sh runs many.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

#include "app/scripted_player.hpp"
#include "app/scripted_run.hpp"
#include "random_player.hpp"
#include "scenes/scene_fixture.hpp"

namespace {

// One random player's game: frames per second, the window of play time in which it acts, how often it
// acts in a frame of that window, and when the game ends at the latest.
struct Plan {
  std::uint32_t seed = 1;
  int fps = 72;
  double from = 0.0, to = 0.0;  // seconds of play
  double rate = 0.3;            // the share of the window's frames in which it acts
  double limit = 900.0;         // seconds of play
};

std::string Describe(const Plan& p) {
  return fmt::format("seed {}, {} fps, acting from {:.1f} s to {:.1f} s in {:.0f}% of the frames", p.seed,
                     p.fps, p.from, p.to, p.rate * 100.0);
}

// A plan drawn from the seed: any frame rate the headset might run, a window anywhere in the run.
Plan PlanOf(std::uint32_t seed) {
  std::mt19937 random(seed * 2654435761u + 1);
  const auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(random);
  };
  constexpr int kFrameRates[] = {10, 20, 36, 72, 90};
  Plan p;
  p.seed = seed;
  p.fps = kFrameRates[std::uniform_int_distribution<size_t>(0, std::size(kFrameRates) - 1)(random)];
  // Half the windows anywhere in the run, the others over the scene load or over the ending and the reset,
  // which a window earlier in the run seldom reaches (its player strands the story).
  const double kind = uniform(0.0, 1.0);
  p.from = kind < 0.5 ? uniform(0.0, 800.0) : kind < 0.75 ? uniform(0.0, 9.0) : uniform(760.0, 785.0);
  p.to = p.from + uniform(10.0, 240.0);
  p.rate = uniform(0.05, 0.6);
  return p;
}

struct Outcome {
  std::string fault;   // the invariant broken, empty when none was
  double at = 0.0;     // play time of the frame that broke it
  std::string recent;  // what the random player did just before
  double storyLoadedAt = -1.0, resetAt = -1.0;
};

Outcome PlayOut(const Plan& plan) {
  scenes_test::SceneTest::Reset();
  Outcome outcome;
  {
    engine::Engine engine(plan.seed);
    scenes::RegisterAll(engine);
    engine.LoadSceneNow(0);
    app::ScriptedPlayer script(engine, app::TheRun());
    testkit::RandomPlayer player(plan.seed);
    testkit::Invariants invariants(engine);
    std::mt19937 frames(plan.seed);
    std::bernoulli_distribution acts(plan.rate);
    const auto limit = engine::SecondsToMicros(plan.limit);
    std::int64_t last = 0;
    std::int64_t endMicros = -1;
    int scene = 0;
    for (std::int64_t f = 1;
         engine.timeMicros() < limit && (endMicros < 0 || engine.timeMicros() < endMicros); ++f) {
      script.BeforeFrame([](const std::string&) {});
      if (endMicros < 0 && script.done()) endMicros = engine.timeMicros() + engine::SecondsToMicros(5.0);
      const double t = engine.time();
      if (t >= plan.from && t < plan.to && acts(frames)) player.Act(script.driver(), engine.scene());
      const std::int64_t now = f * 1000000 / plan.fps;
      engine.Step(now - last);
      last = now;
      if (std::string fault = invariants.Check(); !fault.empty()) {
        outcome.fault = fault;
        outcome.at = engine.time();
        outcome.recent = player.Recent();
        break;
      }
      if (engine.scene().buildIndex() != scene) {
        scene = engine.scene().buildIndex();
        (scene == 1 ? outcome.storyLoadedAt : outcome.resetAt) = engine.time();
      }
    }
  }
  scenes_test::SceneTest::Reset();
  return outcome;
}

void ExpectNoFault(const Plan& plan) {
  const Outcome o = PlayOut(plan);
  EXPECT_EQ(o.fault, "") << Describe(plan) << "\nat " << o.at << " s, after:\n" << o.recent;
  std::cout << Describe(plan) << ": story loaded at " << o.storyLoadedAt << " s, reset at " << o.resetAt
            << " s" << (o.fault.empty() ? "" : ", FAULT: " + o.fault) << "\n";
}

// Frame rates low enough for the sanitizer build. The windows: the tutorial and the scene load (at 9.5 s),
// the story's first tasks, the second day, and the ending with the reset (at 789 s) and the tutorial it
// brings back. Most players strand the story, so the last window begins once the ending has.
TEST(RandomPlayers, KeepEveryInvariantAcrossTheLoadTheStoryTheEndingAndTheReset) {
  const Plan plans[] = {
      {.seed = 7, .fps = 10, .from = 4.0, .to = 30.0, .rate = 0.3, .limit = 45.0},
      {.seed = 1, .fps = 20, .from = 40.0, .to = 140.0, .rate = 0.3, .limit = 160.0},
      {.seed = 1, .fps = 10, .from = 300.0, .to = 360.0, .rate = 0.3, .limit = 370.0},
      {.seed = 2, .fps = 10, .from = 770.0, .to = 800.0, .rate = 0.3},
  };
  for (const Plan& plan : plans) ExpectNoFault(plan);
}

// Many seeds, for scripts/random-players.sh: SOLARHAUS_SEEDS="first-last" (or one number).
TEST(RandomPlayers, DISABLED_ManySeedsFromTheEnvironment) {
  const char* seeds = std::getenv("SOLARHAUS_SEEDS");
  ASSERT_NE(seeds, nullptr) << "set SOLARHAUS_SEEDS, say to 1-400";
  const std::string text = seeds;
  const size_t dash = text.find('-');
  const unsigned long first = std::stoul(text.substr(0, dash));
  const unsigned long last = dash == std::string::npos ? first : std::stoul(text.substr(dash + 1));
  for (unsigned long seed = first; seed <= last; ++seed)
    ExpectNoFault(PlanOf(static_cast<std::uint32_t>(seed)));
}

}  // namespace
