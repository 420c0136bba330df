/*
 * Checks number texts under the German and the invariant culture: the separator, rounding, the
 * minus sign and padding. One table drives the test, with each row formatted once under each
 * culture. The chosen culture is process-wide state, so the fixture resets it when a test ends.
 */
#include <gtest/gtest.h>

#include "engine/culture.hpp"
#include "engine/process_wide.hpp"

namespace {

struct CultureFixture : ::testing::Test {
  // A destructor runs after a failed check too, so the culture set here does not carry over into a
  // later test.
  ~CultureFixture() override { engine::ProcessWide::ResetForTests(); }
};

TEST_F(CultureFixture, TextsFollowTheCultureSeparatorAndRoundTiesAwayFromZero) {
  struct Case {
    const char* what;
    std::string german;
    std::string invariant;
    // Called once under each culture; a text made while the table is built would carry whichever
    // culture was set then.
    std::function<std::string()> format;
  };
  // Ties are judged on the stored float: 0.05f lies slightly above 0.05 and gives 0.1, 0.35f
  // slightly below 0.35 and gives 0.3, while 0.25 is exact and goes up to 0.3. A negative that
  // rounds to zero loses its minus, as -0.01 does.
  const std::vector<Case> cases = {
      {"default 2.06", "2,06", "2.06", [] { return engine::Culture::Default(2.06f); }},
      {"default 0.66+1.4", "2,06", "2.06", [] { return engine::Culture::Default(0.66f + (1.0f + 0.4f)); }},
      {"default 10", "10", "10", [] { return engine::Culture::Default(10.0f); }},
      {"default -0", "0", "0", [] { return engine::Culture::Default(-0.0f); }},
      {"default 1e20", "1E+20", "1E+20", [] { return engine::Culture::Default(1e20f); }},
      {"F1 9.96", "10,0", "10.0", [] { return engine::Culture::F1(9.96f); }},
      {"F1 0", "0,0", "0.0", [] { return engine::Culture::F1(0.0f); }},
      {"F1 tie 0.25", "0,3", "0.3", [] { return engine::Culture::F1(0.25f); }},
      {"F1 tie -0.25", "-0,3", "-0.3", [] { return engine::Culture::F1(-0.25f); }},
      {"F1 tiny negative", "0,0", "0.0", [] { return engine::Culture::F1(-0.01f); }},
      {"F1 0.05 (just above the tie in binary)", "0,1", "0.1", [] { return engine::Culture::F1(0.05f); }},
      {"F1 0.35 (just below the tie in binary)", "0,3", "0.3", [] { return engine::Culture::F1(0.35f); }},
      {"F1 -9.96 (the carry goes through every digit)", "-10,0", "-10.0",
       [] { return engine::Culture::F1(-9.96f); }},
      {"F1 the largest float", "340282346638528859811704183484516925440,0",
       "340282346638528859811704183484516925440.0", [] { return engine::Culture::F1(3.40282347e38f); }},
      {"F0 99.6", "100", "100", [] { return engine::Culture::F0(99.6f); }},
      {"F0 tie 2.5", "3", "3", [] { return engine::Culture::F0(2.5f); }},
      {"F0 tie 0.5", "1", "1", [] { return engine::Culture::F0(0.5f); }},
      {"two digits 7", "07", "07", [] { return engine::Culture::TwoDigits(7); }},
      {"two digits 24", "24", "24", [] { return engine::Culture::TwoDigits(24); }},
  };
  for (const auto& c : cases) {
    engine::Culture::UseGerman();
    EXPECT_EQ(c.format(), c.german) << c.what;
    engine::Culture::UseInvariant();
    EXPECT_EQ(c.format(), c.invariant) << c.what;
  }
}

}  // namespace
