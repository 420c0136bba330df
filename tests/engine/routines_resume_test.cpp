#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/script.hpp"

namespace {

// Records each step of its routines as "name:step".
class Recorder : public engine::Script {
 public:
  std::vector<std::string>* record = nullptr;

  engine::Routine EveryFrame(std::string name, int steps) {
    for (int i = 0; i < steps; ++i) {
      record->push_back(name + ":" + std::to_string(i));
      co_await engine::NextFrame();
    }
  }
  engine::Routine StartsAnother(std::string name) {
    record->push_back(name + ":0");
    co_await engine::NextFrame();
    record->push_back(name + ":1");
    StartRoutine(EveryFrame(name + "/child", 2));
    co_await engine::NextFrame();
    record->push_back(name + ":2");
  }
};

// The scheduler keeps its list of ready routines between frames; each pass must start from an empty one.
TEST(Routines, ReadyRoutinesResumeOncePerFrameInTheOrderTheirWaitsBegan) {
  std::vector<std::string> record;
  engine::Engine engine;
  engine.RegisterScene(0, [](engine::Scene& scene) { scene.CreateObject("Recorder").Add<Recorder>(); });
  engine.LoadSceneNow(0);
  Recorder& recorder = *engine.scene().FindAll<Recorder>().front();
  recorder.record = &record;

  recorder.StartRoutine(recorder.EveryFrame("a", 3));
  recorder.StartRoutine(recorder.StartsAnother("b"));
  for (int frame = 0; frame < 4; ++frame) {
    record.push_back("frame " + std::to_string(frame));
    engine.Step(20000);
  }

  // The child's wait began inside b's step, before b waited again.
  EXPECT_EQ(record, (std::vector<std::string>{"a:0", "b:0", "frame 0", "a:1", "b:1", "b/child:0", "frame 1",
                                              "a:2", "b/child:1", "b:2", "frame 2", "frame 3"}));
  EXPECT_EQ(engine.routines().size(), 0u);
}

}  // namespace
