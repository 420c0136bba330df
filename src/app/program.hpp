#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/scripted_run.hpp"

namespace app {

struct Options {
  int fps = 72;
  std::uint32_t seed = 1;  // the application's random numbers and the player's picks of answers
  bool log = false;
  int runs = 1;                // runs played one after another in one process
  double maxSeconds = 1800.0;  // play time per run, seconds; a whole run ends well before
  Voice voice = Voice::Boy;
  Answers answers = Answers::Right;
  bool help = false;  // print the usage instead of playing
};

// The ranges a run can honour.
inline constexpr int kMinFps = 1;
inline constexpr int kMaxFps = 1000;
inline constexpr double kMaxSeconds = 3600.0;
inline constexpr int kMaxRuns = 100;
// How long a run goes on after the player's last step.
inline constexpr double kLingerSeconds = 5.0;

// Parses "play [--fps N] [--seed N] [--runs N] [--log] [--max-seconds S] [--voice boy|girl] [--answers
// right|wrong-first]" or "--help". Returns false with a one-line error that quotes at most a short piece of a
// bad argument.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error);

// The text --help prints.
std::string Usage();

// Loads scene 0, plays the scripted player through the run (`runs` times, each from the load of the
// tutorial that begins it and stamped from there) and prints what the player sees and hears. Takes options
// as ParseOptions leaves them. Returns the process exit code.
int Run(const Options& options, std::ostream& out);
// The same in an engine the caller made (seeded as it likes), which keeps what the run left.
int Play(const Options& options, std::ostream& out, engine::Engine& engine);

// The program: the usage on `out` with exit code 0 for --help, one line on `err` with exit code 2 for a
// wrong call, otherwise the run.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
