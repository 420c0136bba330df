// The smallest real use of the engine: a scene with one script that counts its frames.
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/script.hpp"

namespace {

class FrameCounter : public engine::Script {
 public:
  int frames = 0;
  bool started = false;

 protected:
  void OnStart() override { started = true; }
  void OnFrame() override { ++frames; }
};

TEST(EngineTutorial, AScriptRunsOncePerFrameAfterItsStart) {
  engine::Engine engine;
  FrameCounter* counter = nullptr;
  engine.RegisterScene(0, [&](engine::Scene& scene) {
    engine::SceneObject& object = scene.CreateObject("Counter");
    counter = &object.Add<FrameCounter>();
  });
  engine.LoadSceneNow(0);
  EXPECT_FALSE(counter->started);

  engine.Run(1.0, 20000);  // one second of play time in frames of 0.02 s

  EXPECT_TRUE(counter->started);
  EXPECT_EQ(counter->frames, 50);
  EXPECT_DOUBLE_EQ(engine.time(), 1.0);
  EXPECT_EQ(engine.scene().Validate(), "");
}

}  // namespace
