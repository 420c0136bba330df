#include "app/transcript.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/presentation.hpp"
#include "engine/test_scene.hpp"

namespace {

// One label whose text the test sets at chosen times; the transcript's lines after each frame.
class TranscriptTest : public ::testing::Test {
 protected:
  TranscriptTest() {
    engine.RegisterScene(0, [this](engine::Scene& s) {
      label = &s.CreateObject("Task").Add<engine::TextLabel>();
      label->text = "A";
    });
    engine.LoadSceneNow(0);
    transcript.AfterFrame();
  }
  // Frames of 0.1 s up to play time `seconds`, then the text becomes `text` (seen after the next frame).
  void At(double seconds, const char* text) {
    while (engine.time() < seconds - 1e-9) {
      engine.Step(100000);
      transcript.AfterFrame();
    }
    label->text = text;
  }
  std::vector<std::string> Lines() {
    std::istringstream in(out.str());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  engine::Engine engine;
  std::ostringstream out;
  app::Transcript transcript{engine, out, false};
  engine::TextLabel* label = nullptr;
};

TEST_F(TranscriptTest, AQuietLabelsChangeIsWrittenAtOnceAndOneThatKeepsChangingEveryFiveSeconds) {
  At(2.0, "B");   // A stood for 2 s: written at once
  At(2.5, "C");   // B stood for 0.5 s: waits
  At(2.6, "D");   // keeps changing
  At(3.0, "D");   // unchanged from here
  At(10.0, "E");  // D stood for 7.4 s
  At(10.2, "E");
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "[   0.00 s] Scene 0 loaded",
                         "[   0.00 s] sees Task: \"A\"",
                         "[   2.10 s] sees Task: \"B\"",
                         "[   7.10 s] sees Task: \"D\"",  // five seconds after B, the latest text
                         "[  10.10 s] sees Task: \"E\"",
                     }));
}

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
