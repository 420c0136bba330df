#include <gtest/gtest.h>

#include <sstream>

#include "app/program.hpp"

namespace {

TEST(Program, OptionsAreParsedAndBadOnesGetAOneLineError) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"play"}, true, ""},
      {{"play", "--fps", "90", "--seed", "7", "--log", "--max-seconds", "12.5"}, true, ""},
      {{}, false, "usage: solarhaus play [--fps N] [--seed N] [--log] [--max-seconds S]"},
      {{"play", "--fps"}, false, "--fps needs a number of frames per second"},
      {{"play", "--fps", "0"}, false, "--fps takes a whole number from 1 to 1000, not '0'"},
      {{"play", "--fps", "7x"}, false, "--fps takes a whole number from 1 to 1000, not '7x'"},
      {{"play", "--max-seconds", "-1"}, false, "--max-seconds takes a positive number, not '-1'"},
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

TEST(Program, APlayRunsItsFramesAndEndsCleanly) {
  app::Options options;
  options.maxSeconds = 2.0;
  options.fps = 72;
  std::ostringstream out;
  EXPECT_EQ(app::Run(options, out), 0);
  EXPECT_NE(out.str().find("144 frames"), std::string::npos) << out.str();
}

}  // namespace
