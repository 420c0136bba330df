#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.hpp"
#include "engine/engine.hpp"

namespace {

struct Call {
  int code = 0;
  std::string out;
  std::string err;
};

Call CallProgram(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  Call call;
  call.code = app::Main(args, out, err);
  call.out = out.str();
  call.err = err.str();
  return call;
}

TEST(Program, OptionsAreParsedAndBadOnesGetAOneLineError) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"play"}, true, ""},
      {{"play", "--fps", "90", "--seed", "7", "--log", "--max-seconds", "12.5"}, true, ""},
      {{}, false, "usage: solarhaus play [--fps N] [--seed N] [--runs N] [--log] [--max-seconds S]"},
      {{"play", "--fps"}, false, "--fps needs frames per second: a whole number from 1 to 1000"},
      {{"play", "--fps", "0"}, false, "--fps takes a whole number from 1 to 1000, not '0'"},
      {{"play", "--fps", "7x"}, false, "--fps takes a whole number from 1 to 1000, not '7x'"},
      {{"play", "--max-seconds", "-1"},
       false,
       "--max-seconds takes a number above 0 and at most 3600, not '-1'"},
      {{"play", "--fast"}, false, "unknown option '--fast'"},
  };
  for (const auto& c : cases) {
    app::Options options;
    std::string error;
    EXPECT_EQ(app::ParseOptions(c.args, options, error), c.ok) << error;
    EXPECT_EQ(error, c.error);
  }
  app::Options options;
  std::string error;
  ASSERT_TRUE(app::ParseOptions({"play", "--fps", "90", "--seed", "7", "--log", "--max-seconds", "12.5"},
                                options, error));
  EXPECT_EQ(options.fps, 90);
  EXPECT_EQ(options.seed, 7u);
  EXPECT_TRUE(options.log);
  EXPECT_DOUBLE_EQ(options.maxSeconds, 12.5);
}

TEST(Program, NumberOptionsAcceptTheEndsOfTheirRanges) {
  struct Case {
    std::vector<std::string> args;
    int fps;
    std::uint32_t seed;
    double maxSeconds;
    int runs;
  };
  const std::vector<Case> cases = {
      {{"play", "--fps", "1", "--seed", "0", "--max-seconds", "3600", "--runs", "1"}, 1, 0u, 3600.0, 1},
      {{"play", "--fps", "1000", "--seed", "4294967295", "--max-seconds", "0.001", "--runs", "100"},
       1000,
       4294967295u,
       0.001,
       100},
      {{"play", "--max-seconds", "2", "--max-seconds", "3"}, 72, 1u, 3.0, 1},  // the last one counts
  };
  for (const auto& c : cases) {
    app::Options options;
    std::string error;
    ASSERT_TRUE(app::ParseOptions(c.args, options, error)) << error;
    EXPECT_EQ(options.fps, c.fps);
    EXPECT_EQ(options.seed, c.seed);
    EXPECT_EQ(options.maxSeconds, c.maxSeconds);
    EXPECT_EQ(options.runs, c.runs);
  }
}

TEST(Program, EveryWrongCallPrintsOneLineOnStandardErrorAndExitsWith2) {
  const std::string longArgument(100000, 'x');
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{}, "usage: solarhaus play [--fps N] [--seed N] [--runs N] [--log] [--max-seconds S]"},
      {{"run"},
       "unknown command 'run'; usage: solarhaus play [--fps N] [--seed N] [--runs N] [--log] [--max-seconds "
       "S]"},
      {{"play", "--verbose"}, "unknown option '--verbose'"},
      {{"play", "extra"}, "unknown option 'extra'"},
      {{"play", "--seed"}, "--seed needs seed of the random numbers: a whole number from 0 to 4294967295"},
      {{"play", "--max-seconds"},
       "--max-seconds needs seconds of play per run: a number above 0 and at most 3600"},
      {{"play", "--runs", "0"}, "--runs takes a whole number from 1 to 100, not '0'"},
      {{"play", "--runs", "101"}, "--runs takes a whole number from 1 to 100, not '101'"},
      {{"play", "--fps", "1001"}, "--fps takes a whole number from 1 to 1000, not '1001'"},
      {{"play", "--fps", "-5"}, "--fps takes a whole number from 1 to 1000, not '-5'"},
      {{"play", "--fps", "60.5"}, "--fps takes a whole number from 1 to 1000, not '60.5'"},
      {{"play", "--fps", "99999999999999999999"},
       "--fps takes a whole number from 1 to 1000, not '99999999999999999999'"},
      {{"play", "--fps", "--log"}, "--fps takes a whole number from 1 to 1000, not '--log'"},
      {{"play", "--seed", "-1"}, "--seed takes a whole number from 0 to 4294967295, not '-1'"},
      {{"play", "--seed", "4294967296"},
       "--seed takes a whole number from 0 to 4294967295, not '4294967296'"},
      {{"play", "--seed", ""}, "--seed takes a whole number from 0 to 4294967295, not ''"},
      {{"play", "--seed", " 7"}, "--seed takes a whole number from 0 to 4294967295, not ' 7'"},
      {{"play", "--max-seconds", "0"}, "--max-seconds takes a number above 0 and at most 3600, not '0'"},
      {{"play", "--max-seconds", "3600.001"},
       "--max-seconds takes a number above 0 and at most 3600, not '3600.001'"},
      {{"play", "--max-seconds", "1e15"},
       "--max-seconds takes a number above 0 and at most 3600, not '1e15'"},
      {{"play", "--max-seconds", "1e-300"},
       "--max-seconds 1e-300 is shorter than one frame at 72 frames per second"},
      {{"play", "--fps", "1", "--max-seconds", "0.5"},
       "--max-seconds 0.5 is shorter than one frame at 1 frames per second"},
      {{"play", "--max-seconds", "1e300"},
       "--max-seconds takes a number above 0 and at most 3600, not '1e300'"},
      {{"play", "--max-seconds", "1e400"},
       "--max-seconds takes a number above 0 and at most 3600, not '1e400'"},
      {{"play", "--max-seconds", "inf"}, "--max-seconds takes a number above 0 and at most 3600, not 'inf'"},
      {{"play", "--max-seconds", "nan"}, "--max-seconds takes a number above 0 and at most 3600, not 'nan'"},
      {{"play", "--max-seconds", "-0"}, "--max-seconds takes a number above 0 and at most 3600, not '-0'"},
      // Long arguments are cut to 40 bytes, without splitting a character; control characters show as '?'.
      {{"play", longArgument}, "unknown option 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...'"},
      {{"play", "--fps", std::string(39, '9') + "\xC3\xA4" + "9"},
       "--fps takes a whole number from 1 to 1000, not '999999999999999999999999999999999999999...'"},
      {{"play", "--fps", "6\n0"}, "--fps takes a whole number from 1 to 1000, not '6?0'"},
      {{"play", "--log", "--fps", "0", "--help"}, "--fps takes a whole number from 1 to 1000, not '0'"},
  };
  for (const auto& c : cases) {
    const Call call = CallProgram(c.args);
    const std::string where = c.args.empty() ? "(no arguments)" : c.args.back().substr(0, 40);
    EXPECT_EQ(call.code, 2) << where;
    EXPECT_EQ(call.out, "") << where;
    EXPECT_EQ(call.err, "solarhaus: " + c.err + "\n") << where;
  }
}

TEST(Program, HelpPrintsTheUsageOnStandardOutputAndExitsWith0) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h"}, {"play", "--help"}, {"play", "--fps", "30", "-h"}}) {
    const Call call = CallProgram(args);
    EXPECT_EQ(call.code, 0) << args.back();
    EXPECT_EQ(call.err, "") << args.back();
    EXPECT_EQ(call.out, app::Usage()) << args.back();
  }
  const std::string usage = app::Usage();
  EXPECT_EQ(
      usage.rfind("usage: solarhaus play [--fps N] [--seed N] [--runs N] [--log] [--max-seconds S]\n", 0),
      0u);
  for (const char* line :
       {"  --fps N          frames per second, a whole number from 1 to 1000 (default 72)\n",
        "  --max-seconds S  seconds of play per run, a number above 0 and at most 3600 (default 1800)\n",
        "  --runs N         runs one after another, a whole number from 1 to 100 (default 1)\n",
        "  --help           print this text\n"}) {
    EXPECT_NE(usage.find(line), std::string::npos) << line;
  }
}

TEST(Program, APlayRunsItsFramesAndEndsCleanly) {
  app::Options options;
  options.maxSeconds = 2.0;
  options.fps = 72;
  std::ostringstream out;
  EXPECT_EQ(app::Run(options, out), 0);
  EXPECT_NE(out.str().find("144 frames"), std::string::npos) << out.str();
}

TEST(Program, APlayEndsWithTheLastWholeFrameWithinItsPlayTime) {
  struct Case {
    std::vector<std::string> args;
    std::string played;
  };
  const std::vector<Case> cases = {
      {{"play", "--max-seconds", "0.29", "--fps", "100"}, "Played 0.29 s in 29 frames\n"},
      {{"play", "--max-seconds", "1.01", "--fps", "1"}, "Played 1 s in 1 frames\n"},
      {{"play", "--max-seconds", "0.02", "--fps", "72"}, "Played 0.013888 s in 1 frames\n"},
      {{"play", "--max-seconds", "1", "--fps", "7"}, "Played 1 s in 7 frames\n"},
  };
  for (const auto& c : cases) {
    const Call call = CallProgram(c.args);
    EXPECT_EQ(call.code, 0);
    EXPECT_EQ(call.err, "");
    EXPECT_EQ(call.out.rfind("[   0.00 s] Scene 0 loaded\n", 0), 0u) << call.out;
    ASSERT_GE(call.out.size(), c.played.size());
    EXPECT_EQ(call.out.substr(call.out.size() - c.played.size()), c.played) << c.args[2];
  }
}

TEST(Program, AnOutputThatCannotBeWrittenFailsTheCall) {
  std::ostringstream out;
  out.setstate(std::ios::badbit);
  std::ostringstream err;
  EXPECT_EQ(app::Main({"--help"}, out, err), 1);
  EXPECT_EQ(err.str(), "solarhaus: the output could not be written\n");
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The whole run as the program prints it, against the committed transcript, twice in one process: each
// run is stamped from its own start and prints the same lines (the first one's end is the second one's
// start, the reset's load of the tutorial). Two runs also write more lines than the developer log keeps.
// When a change of behaviour changes the transcript, regenerate it with scripts/update-golden-run.sh and
// explain the difference in the commit.
TEST(Program, TheWholeRunPrintsTheCommittedTranscriptAndTheSameAgainInTheSameProcess) {
  std::ifstream file(SOLARHAUS_GOLDEN_RUN);
  ASSERT_TRUE(file) << SOLARHAUS_GOLDEN_RUN;
  std::vector<std::string> expected;
  for (std::string line; std::getline(file, line);) expected.push_back(line);
  ASSERT_FALSE(expected.empty());
  expected.pop_back();  // "Played ... s in ... frames" counts the whole process

  app::Options options;
  options.runs = 2;
  engine::Engine engine(options.seed);
  std::ostringstream out;
  ASSERT_EQ(app::Play(options, out, engine), 0);
  std::vector<std::vector<std::string>> runs;
  for (const std::string& line : Lines(out.str())) {
    if (line == "[   0.00 s] Scene 0 loaded") runs.emplace_back();
    ASSERT_FALSE(runs.empty()) << line;
    runs.back().push_back(line);
  }
  ASSERT_EQ(runs.size(), 2u);
  ASSERT_EQ(runs[1].back().rfind("Played ", 0), 0u) << runs[1].back();
  runs[1].pop_back();
  EXPECT_EQ(runs[1], expected) << "the second run";
  ASSERT_LE(runs[0].size(), expected.size());
  EXPECT_EQ(runs[0], std::vector<std::string>(expected.begin(), expected.begin() + runs[0].size()));
  EXPECT_NE(expected[runs[0].size()].find("] Scene 0 loaded"), std::string::npos)
      << "the first run ends where the reset loads the tutorial";

  EXPECT_EQ(engine.log().lines().size(), engine::DevLog::kWindow);
  EXPECT_GT(engine.log().dropped(), 0u);
  EXPECT_LE(engine.audioLog().entries().size(), engine::AudioLog::kWindow);
}

TEST(Program, TheRunPlaysTheTutorialTheWholeStoryAndTheTutorialTheResetBringsBack) {
  const Call call = CallProgram({"play", "--log"});
  ASSERT_EQ(call.code, 0) << call.err;
  const std::string& out = call.out;
  const size_t story = out.find("] Scene 1 loaded\n");
  ASSERT_NE(story, std::string::npos) << out;
  EXPECT_NE(out.find("] Scene 0 loaded\n", story), std::string::npos) << "the reset loads the tutorial";
  EXPECT_NE(out.find("does: watches the car drive off"), std::string::npos);
  EXPECT_NE(out.find("] log: "), std::string::npos) << "--log writes the developer log into the transcript";
  EXPECT_EQ(out.find("(not possible here)"), std::string::npos) << out;
  EXPECT_EQ(out.find("log error"), std::string::npos) << out;
}

}  // namespace
