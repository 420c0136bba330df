#include "app/transcript.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/test_scene.hpp"

namespace {

// A frame that writes more lines than the developer log keeps: the transcript with the log still prints
// every one of them, in order, after the frame.
class Chatty final : public engine::Script {
 protected:
  void OnFrame() override {
    for (size_t i = 0; i < engine::DevLog::kWindow + 100; ++i)
      engine().log().Info("line " + std::to_string(i));
  }
};

TEST(Transcript, WithTheLogPrintsEveryLineEvenWhenTheLogsWindowDropsSome) {
  testing_support::TestEngine t([](engine::Scene& s) { s.CreateObject("Chatty").Add<Chatty>(); });
  t.engine.log().Info("written at the load");
  std::ostringstream out;
  {
    app::Transcript transcript(t.engine, out, true);
    t.Frame();
    transcript.AfterFrame();
  }
  t.engine.log().Info("after the transcript is gone");
  std::istringstream printed(out.str());
  std::vector<std::string> logLines;
  for (std::string line; std::getline(printed, line);) {
    if (line.find("] log: ") != std::string::npos) logLines.push_back(line.substr(line.find("log: ")));
  }
  ASSERT_EQ(logLines.size(), engine::DevLog::kWindow + 101);
  EXPECT_EQ(logLines.front(), "log: written at the load");
  EXPECT_EQ(logLines[1], "log: line 0");
  EXPECT_EQ(logLines.back(), "log: line " + std::to_string(engine::DevLog::kWindow + 99));
  EXPECT_GT(t.engine.log().dropped(), 0u);
}

}  // namespace
