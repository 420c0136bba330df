#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

struct Options {
  int fps = 72;
  unsigned seed = 1;
  bool log = false;
  double maxSeconds = 900.0;
};

// Parses "play [--fps N] [--seed N] [--log] [--max-seconds S]". Returns false with a one-line error.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error);

// Loads scene 0, plays the scripted player through the run and prints what the player sees and hears.
// Returns the process exit code.
int Run(const Options& options, std::ostream& out);

}  // namespace app
