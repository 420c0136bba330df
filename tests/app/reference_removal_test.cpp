#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.hpp"
#include "engine/process_wide.hpp"
#include "scenes/wiring.hpp"

// Every reference the builders of both scenes wire, removed one at a time: the scripted run still plays
// through (a run ends at its play-time limit whatever the player waits for, so a removal cannot hang it),
// and a removal that changes what the player sees writes an error line naming the field. The builds list
// their wirings themselves (scenes::WiringPlan), so a new reference joins the test by itself.
//
// Release builds remove every one, in shards; the other builds a deterministic sample. SOLARHAUS_REMOVALS=all
// removes every one in any build, SOLARHAUS_REMOVALS=list only prints the wirings, and
// SOLARHAUS_REMOVALS_REPORT prints a line per removal; scripts/removal-sweep.sh runs these.

namespace {

#ifdef NDEBUG
constexpr bool kEveryRemoval = true;
constexpr int kShards = 8;  // each shard plays the untouched run too
#else
constexpr bool kEveryRemoval = false;
constexpr int kShards = 4;
#endif
constexpr size_t kSampleEvery = 23;  // outside release builds: wirings 0, 23, 46, ... of the listing

bool Mode(const char* mode) {
  const char* value = std::getenv("SOLARHAUS_REMOVALS");
  return value != nullptr && std::string(value) == mode;
}

struct Played {
  std::vector<std::string> transcript;  // without the developer log and the closing line
  std::vector<std::string> errors;
  bool ended = false;  // the run reached the tutorial the reset brings back
};

// The program's run at 10 frames per second: the steps of the golden runs in fewer frames.
Played Play() {
  engine::ProcessWide::ResetForTests();
  app::Options options;
  options.fps = 10;
  options.log = true;
  std::ostringstream out;
  app::Run(options, out);
  Played played;
  std::istringstream lines(out.str());
  int loads = 0;
  for (std::string line; std::getline(lines, line);) {
    if (const size_t log = line.find("] log"); log != std::string::npos) {
      if (line.compare(log, 11, "] log error") == 0) played.errors.push_back(line.substr(log + 13));
      continue;
    }
    if (line.starts_with("Played ")) continue;
    if (line.find("] Scene 0 loaded") != std::string::npos && ++loads == 2) played.ended = true;
    played.transcript.push_back(line);
  }
  return played;
}

// The first line where two transcripts part, for the failure message.
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i]) return "\n  untouched: " + a[i] + "\n  removed:   " + b[i];
  }
  return a.size() < b.size() ? "\n  the removed run goes on: " + b[a.size()]
                             : "\n  the removed run stops before: " + a[b.size()];
}

void Report(const scenes::Wiring& w, const Played& played, bool changed) {
  std::cout << w.context << " #" << w.index << " " << w.Name() << ": "
            << (changed ? "changes the run" : "same run") << (played.ended ? "" : ", stops before the reset")
            << ", " << played.errors.size() << " error line(s)"
            << (played.errors.empty() ? "" : ": " + played.errors.front()) << "\n";
}

class ReferenceRemoval : public ::testing::TestWithParam<int> {};

TEST_P(ReferenceRemoval, TheRunPlaysThroughAndARemovalThatChangesItWritesAnErrorLineNamingTheField) {
  std::vector<scenes::Wiring> wirings;
  Played untouched;
  {
    const scenes::WiringPlan listing;
    untouched = Play();
    wirings = listing.wirings();
  }
  if (Mode("list")) {
    if (GetParam() == 0) {
      for (const scenes::Wiring& w : wirings)
        std::cout << w.context << " #" << w.index << " " << w.Name() << "\n";
    }
    return;
  }
  ASSERT_TRUE(untouched.ended);
  ASSERT_EQ(untouched.errors, std::vector<std::string>{});
  ASSERT_GT(wirings.size(), 300u) << "the builds no longer list the references they wire";

  const bool report = std::getenv("SOLARHAUS_REMOVALS_REPORT") != nullptr;
  for (size_t i = static_cast<size_t>(GetParam()); i < wirings.size(); i += kShards) {
    if (!kEveryRemoval && !Mode("all") && i % kSampleEvery != 0) continue;
    const scenes::Wiring& w = wirings[i];
    SCOPED_TRACE(w.context + " #" + std::to_string(w.index) + " " + w.Name());
    Played played;
    {
      const scenes::WiringPlan plan(scenes::WiringPlan::Removal{w.context, w.index});
      played = Play();
      EXPECT_TRUE(plan.leftOut()) << "no build reached the wiring";
    }
    const bool changed = played.transcript != untouched.transcript;
    if (report) Report(w, played, changed);
    if (!changed) continue;
    bool named = false;
    for (const std::string& e : played.errors) named = named || e.find(w.field) != std::string::npos;
    EXPECT_TRUE(named) << "changes the run with no error line naming " << w.field << ": "
                       << ::testing::PrintToString(played.errors)
                       << FirstDifference(untouched.transcript, played.transcript);
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, ReferenceRemoval, ::testing::Range(0, kShards));

}  // namespace
