/*
 * Exercises the command line program in process, from parsing single options to playing whole
 * runs, with string streams in place of standard output and standard error. Tables of argument
 * lists go through app::ParseOptions or app::Main, and the exact texts and exit codes are
 * compared: 0 for a finished call, 1 for an output that fails, 2 for a wrong call. The whole runs
 * are split into lines and held against transcripts read from SOLARHAUS_GOLDEN_DIR.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.hpp"
#include "engine/engine.hpp"
#include "story/game_states.hpp"
#include "story/story_controller.hpp"

namespace {

// Spelled out here, not taken from app::Usage(), so a changed synopsis in the program fails the
// tests until this string follows.
const std::string kSynopsis =
    "solarhaus play [--fps N] [--seed N] [--runs N] [--log] [--max-seconds S] [--voice boy|girl] "
    "[--answers right|wrong-first]";

struct Call {
  int code = 0;
  std::string out;
  std::string err;
};

// The arguments start at the command: {"play"} has no program name before it, and {} is a call
// without arguments. Each call gets its own streams, so the text compared comes from that call
// alone.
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
  // These are the parser's bare messages; Main puts "solarhaus: " before them. A row that parses
  // expects an empty error, so a message left behind by a success fails too.
  const std::vector<Case> cases = {
      {{"play"}, true, ""},
      {{"play", "--fps", "90", "--seed", "7", "--log", "--max-seconds", "12.5"}, true, ""},
      {{}, false, "usage: " + kSynopsis},
      {{"play", "--fps"}, false, "--fps needs frames per second: a whole number from 1 to 1000"},
      {{"play", "--fps", "0"}, false, "--fps takes a whole number from 1 to 1000, not '0'"},
      {{"play", "--fps", "7x"}, false, "--fps takes a whole number from 1 to 1000, not '7x'"},
      {{"play", "--max-seconds", "-1"},
       false,
       "--max-seconds takes a number above 0 and at most 3600, not '-1'"},
      {{"play", "--fast"}, false, "unknown option '--fast'"},
      {{"play", "--voice", "girl", "--answers", "wrong-first"}, true, ""},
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
  // Neither --voice nor --answers was given to this parse, so the next two checks pin the
  // defaults.
  EXPECT_EQ(options.voice, app::Voice::Boy);
  EXPECT_EQ(options.answers, app::Answers::Right);
  ASSERT_TRUE(app::ParseOptions(
      {"play", "--voice", "girl", "--answers", "wrong-first", "--voice", "boy", "--voice", "girl"}, options,
      error));
  EXPECT_EQ(options.voice, app::Voice::Girl);  // the last one counts
  EXPECT_EQ(options.answers, app::Answers::WrongFirst);
}

TEST(Program, NumberOptionsAcceptTheEndsOfTheirRanges) {
  struct Case {
    std::vector<std::string> args;
    int fps;
    std::uint32_t seed;
    double maxSeconds;
    int runs;
  };
  // The second row pairs 0.001 s with 1000 frames per second because one frame lasts that long
  // there; at the default 72 a frame takes about 0.0139 s, and Main would refuse the time as too
  // short. The last row leaves out --fps, --seed and --runs and so expects their defaults 72, 1
  // and 1.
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
  // An option takes the next argument as its value whatever it looks like, so "--fps --log"
  // complains about the value '--log'. The first fault from the left ends the call, so "--fps 0
  // --help" is an error and not a request for help. The play time meets two checks: 1e-300 is
  // above 0 and so in range, but is then refused as shorter than a frame. In the row with 39 nines
  // the two-byte character would fill bytes 40 and 41, so the cut falls before it.
  const std::vector<Case> cases = {
      {{}, "usage: " + kSynopsis},
      {{"run"}, "unknown command 'run'; usage: " + kSynopsis},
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
      {{"play", "--voice"}, "--voice needs the figure the player takes: boy or girl"},
      {{"play", "--voice", "Girl"}, "--voice takes boy or girl, not 'Girl'"},
      {{"play", "--voice", ""}, "--voice takes boy or girl, not ''"},
      {{"play", "--voice", "--answers"}, "--voice takes boy or girl, not '--answers'"},
      {{"play", "--answers"}, "--answers needs how the player answers the questions: right or wrong-first"},
      {{"play", "--answers", "wrong"}, "--answers takes right or wrong-first, not 'wrong'"},
      {{"play", "--answers", "right "}, "--answers takes right or wrong-first, not 'right '"},
  };
  for (const auto& c : cases) {
    const Call call = CallProgram(c.args);
    // Names the failing row by its last argument. back() on an empty vector is undefined, and
    // longArgument would flood the report without the cut.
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
  // rfind with position 0 can match only at the start, which makes this a prefix test; later tests
  // use the same form.
  EXPECT_EQ(usage.rfind("usage: " + kSynopsis + "\n", 0), 0u);
  for (const char* line :
       {"  --fps N          frames per second, a whole number from 1 to 1000 (default 72)\n",
        "  --max-seconds S  seconds of play per run, a number above 0 and at most 3600 (default 1800)\n",
        "  --runs N         runs one after another, a whole number from 1 to 100 (default 1)\n",
        "  --voice V        the figure the player takes, boy or girl (default boy)\n",
        "  --answers A      how the player answers the questions, right or wrong-first (default right)\n",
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
  // Each row is a rounding case. 0.29 * 100 comes out just under 29 in doubles, so plain
  // truncation would lose the 29th frame. At 72 frames per second 0.02 s holds 1.44 frames, so one
  // is played, and its end at 1/72 s is cut to 13888 whole microseconds. Seven frames at 7 per
  // second must end at exactly 1 s, while seven steps of 142857 microseconds would end at 0.999999
  // s.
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
    // Without this guard a shorter output would make the subtraction below wrap around and substr
    // throw.
    ASSERT_GE(call.out.size(), c.played.size());
    EXPECT_EQ(call.out.substr(call.out.size() - c.played.size()), c.played) << c.args[2];
  }
}

TEST(Program, AnOutputThatCannotBeWrittenFailsTheCall) {
  std::ostringstream out;
  // With badbit set beforehand every write to out fails. The call then ends with 1, which tells it
  // from the 2 of a wrong call, and the reason goes to the other stream.
  out.setstate(std::ios::badbit);
  std::ostringstream err;
  EXPECT_EQ(app::Main({"--help"}, out, err), 1);
  EXPECT_EQ(err.str(), "solarhaus: the output could not be written\n");
}

// --- the whole run, once per option set, against its committed transcript. When a change of behaviour
// changes one, regenerate them all with scripts/update-golden-run.sh (which plays these same option sets)
// and explain the difference in the commit.

struct GoldenRun {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores, as GoogleTest requires.
  const char* name;
  const char* file;  // in tests/app
  std::vector<std::string> options;
};
// Feeds both the parameterized test and the test that searches the transcripts together, so a new
// row needs its own committed file.
const GoldenRun kGoldenRuns[] = {
    {"Default", "golden_run.txt", {}},
    {"GirlWrongFirst", "golden_run_girl_wrong_first.txt", {"--voice", "girl", "--answers", "wrong-first"}},
    {"WrongFirstSeed3", "golden_run_wrong_first_seed_3.txt", {"--answers", "wrong-first", "--seed", "3"}},
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in GoldenRun's namespace;
// otherwise the parameter is printed as raw bytes.
void PrintTo(const GoldenRun& r, std::ostream* os) { *os << r.file; }

std::vector<std::string> Lines(std::istream& in) {
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
// A file that can't be opened is recorded as a failure, but the call still returns, with an empty
// list. A caller that needs a line has to check for that itself.
std::vector<std::string> GoldenLines(const char* file) {
  std::ifstream in(std::string(SOLARHAUS_GOLDEN_DIR) + "/" + file);
  EXPECT_TRUE(in) << file;
  return Lines(in);
}

// The whole run as the program prints it, against the committed transcript, twice in one process: each
// run is stamped from its own start and prints the same lines (the first one's end is the second one's
// start, the reset's load of the tutorial). Two runs also write more lines than the developer log keeps.
// When a change of behaviour changes the transcript, regenerate it with scripts/update-golden-run.sh and
// explain the difference in the commit.
TEST(Program, TheWholeRunPrintsTheCommittedTranscriptAndTheSameAgainInTheSameProcess) {
  std::vector<std::string> expected = GoldenLines("golden_run.txt");
  // pop_back on an empty vector is undefined, so an unreadable transcript has to stop the test
  // here.
  ASSERT_FALSE(expected.empty());
  expected.pop_back();  // "Played ... s in ... frames" counts the whole process

  app::Options options;
  options.runs = 2;
  engine::Engine engine(options.seed);
  std::ostringstream out;
  ASSERT_EQ(app::Play(options, out, engine), 0);
  std::vector<std::vector<std::string>> runs;
  std::istringstream printed(out.str());
  for (const std::string& line : Lines(printed)) {
    // Only a load stamped 0.00 opens a run. The reset at the end of the second run loads the scene
    // at a later time, so that line stays in the second group.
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

class GoldenRunTest : public ::testing::TestWithParam<GoldenRun> {};

// One run with the developer log: without its lines it is the committed transcript; the log shows no error
// and every state the story can reach, each entered at least once.
TEST_P(GoldenRunTest, PrintsTheCommittedTranscriptWithNoErrorLineAndEntersEveryReachableState) {
  std::vector<std::string> args = {"play", "--log"};
  for (const std::string& o : GetParam().options) args.push_back(o);
  const Call call = CallProgram(args);
  ASSERT_EQ(call.code, 0) << call.err;
  std::istringstream printed(call.out);
  std::vector<std::string> transcript;
  std::vector<std::string> errors;
  std::set<std::string> entered;
  // Sorts each line by the text after its time stamp. Lines without "] log" belong to the
  // transcript, "] log error" lines (11 characters) are collected as errors, and a state line
  // gives up its name: "] log: STATE: " is 14 characters long, so the rest of the line is the
  // state. Other log lines are dropped.
  for (const std::string& line : Lines(printed)) {
    const size_t log = line.find("] log");
    if (log == std::string::npos) {
      transcript.push_back(line);
    } else if (line.compare(log, 11, "] log error") == 0) {
      errors.push_back(line);
    } else if (const size_t state = line.find("] log: STATE: "); state != std::string::npos) {
      entered.insert(line.substr(state + 14));
    }
  }
  EXPECT_EQ(transcript, GoldenLines(GetParam().file));
  // A transcript regenerated with such a line would still match its own file, so the phrases are
  // looked for separately.
  for (const std::string& line : transcript) {
    EXPECT_EQ(line.find("nothing happens"), std::string::npos) << line;
    EXPECT_EQ(line.find("can do nothing"), std::string::npos) << line;
  }
  EXPECT_EQ(errors, std::vector<std::string>{});
  std::set<std::string> reachable(story::kGameStateNames.begin(), story::kGameStateNames.end());
  reachable.erase("testWithSpeicherSuccess");  // nothing asks for it, and it does nothing
  // Equality of sets works both ways: a state that was not entered fails, and so does an entered
  // name missing from kGameStateNames. Order and repeats don't count.
  EXPECT_EQ(entered, reachable);
}

INSTANTIATE_TEST_SUITE_P(Program, GoldenRunTest, ::testing::ValuesIn(kGoldenRuns),
                         [](const auto& info) { return std::string(info.param.name); });

// Between them the committed runs show both narrators' endings and the feedback to every answer, each read
// off the one-line form the transcript writes.
TEST(Program, TheCommittedRunsShowBothEndingsAndEveryAnswersFeedback) {
  // The transcripts are joined with their newlines put back, so a search can demand the end of a
  // line, as the one for "] Scene 0 loaded" does below.
  std::string all;
  for (const GoldenRun& run : kGoldenRuns) {
    for (const std::string& line : GoldenLines(run.file)) all += line + "\n";
  }
  const auto oneLine = [](std::string text) {
    // Turns a line break between "a" and "b" into "a / b". The replacement holds no newline, so
    // the loop ends.
    for (size_t at; (at = text.find('\n')) != std::string::npos;) text.replace(at, 1, " / ");
    return text;
  };
  for (int answer = 1; answer <= 9; ++answer) {
    EXPECT_NE(all.find("ObjectiveText: \"" + oneLine(story::StoryController::AnswerText(answer)) + "\""),
              std::string::npos)
        << "answer " << answer;
  }
  for (const char* closing : {"hears \"tavi_boy_22\"", "hears \"tavi_girl_22\""}) {
    const size_t at = all.find(closing);
    ASSERT_NE(at, std::string::npos) << closing;
    EXPECT_NE(all.find("] Scene 0 loaded\n", at), std::string::npos) << closing << ": the ending resets";
  }
}

TEST(Program, TheLogOptionWritesTheDeveloperLogIntoTheTranscript) {
  // One second is 72 frames at the default rate, so the line has to be logged that early.
  const Call call = CallProgram({"play", "--log", "--max-seconds", "1"});
  ASSERT_EQ(call.code, 0) << call.err;
  EXPECT_NE(call.out.find("] log: WATCH ACTIVE: False\n"), std::string::npos) << call.out;
}

}  // namespace
