#include <gtest/gtest.h>

#include "engine/animator.hpp"
#include "engine/physics.hpp"
#include "engine/timeline.hpp"
#include "test_scene.hpp"

namespace {

using testing_support::Recorder;

// Records every stage it can see: its own callbacks, a routine, a timeline signal and a trigger contact.
class StageProbe : public Recorder {
 public:
  using Recorder::Recorder;
  engine::TimelinePlayer* timeline = nullptr;
  bool destroyInLateFrame = false;

 protected:
  void OnStart() override {
    Recorder::OnStart();
    timeline->Play();
    StartRoutine(EveryFrame());
  }
  void OnTriggerContact(engine::Collider&) override { Note("TriggerContact"); }
  void OnLateFrame() override {
    Recorder::OnLateFrame();
    if (destroyInLateFrame) scene().Destroy(object());
  }

 private:
  engine::Routine EveryFrame() {
    for (;;) {
      Note("Routine");
      co_await engine::NextFrame();
    }
  }
};

TEST(FrameOrder, EveryStageRunsInItsDocumentedPlace) {
  std::vector<std::string> log;
  StageProbe* probe = nullptr;
  testing_support::TestEngine t([&](engine::Scene& s) {
    engine::SceneObject& o = s.CreateObject("probe");
    auto& timeline = o.Add<engine::TimelinePlayer>();
    timeline.duration = 10.0;
    timeline.AddSignal(0.0, [&] { log.push_back("timeline:Signal"); });
    o.Add<engine::SphereCollider>().isTrigger = true;
    probe = &o.Add<StageProbe>(log, "probe");
    probe->timeline = &timeline;
    s.CreateObject("other").Add<engine::SphereCollider>();
  });
  t.engine.SetInputDriver([&](engine::Engine&) { log.push_back("driver:Input"); });
  engine::SceneObject& avatarStageOwner = t.scene().CreateObject("avatar");
  auto& stageOwner = avatarStageOwner.Add<engine::Animator>();
  t.scene().RegisterStage(engine::Stage::AvatarUpdate, stageOwner, [&] { log.push_back("avatar:Update"); });

  t.Frame();
  t.Frame();
  probe->destroyInLateFrame = true;
  t.Frame();

  const std::vector<std::string> expected = {
      "probe:Create", "probe:Enable",
      // frame 1: the start stage starts the routine, whose first step runs inside the call
      "probe:Start", "probe:Routine", "probe:PhysicsStep", "probe:TriggerContact", "driver:Input",
      "avatar:Update", "probe:Frame", "probe:LateFrame",
      // frame 2: a timeline started in frame 1 advances from frame 2 on
      "probe:PhysicsStep", "driver:Input", "avatar:Update", "timeline:Signal", "probe:Frame", "probe:Routine",
      "probe:LateFrame",
      // frame 3: the destroy requested in the late update happens at the end of the frame
      "probe:PhysicsStep", "driver:Input", "avatar:Update", "probe:Frame", "probe:Routine", "probe:LateFrame",
      "probe:Disable", "probe:Destroy"};
  EXPECT_EQ(log, expected);
}

TEST(FrameOrder, PhysicsRunsAsManyFixedStepsAsTheAccumulatedTimeHolds) {
  std::vector<std::string> log;
  testing_support::TestEngine t([&](engine::Scene& s) { s.CreateObject("r").Add<Recorder>(log, "r"); });
  auto steps = [&] { return std::count(log.begin(), log.end(), "r:PhysicsStep"); };
  struct Case {
    std::int64_t frameMicros;
    long expectedSteps;
  };
  // 0.01 s frames: a step every second frame; 0.05 s frames: two steps, then three (0.1 s banked exactly).
  for (const Case c : {Case{10000, 0}, Case{10000, 1}, Case{50000, 3}, Case{50000, 6}}) {
    t.Frame(c.frameMicros);
    EXPECT_EQ(steps(), c.expectedSteps) << "after a frame of " << c.frameMicros << " us";
  }
}

}  // namespace

namespace {

TEST(FrameOrder, OddFrameTimesRunOneFixedStepPerWholeStepOfPlayTime) {
  // Over 100 frames the steps are the whole 20 ms steps in the time played, with nothing lost or doubled.
  struct Case {
    std::int64_t frameMicros;
    long expectedSteps;
  };
  const Case cases[] = {
      {13889, 69},   // 72 Hz: 1.3889 s
      {11111, 55},   // 90 Hz: 1.1111 s
      {33333, 166},  // 30 Hz: 3.3333 s
      {19999, 99},   // just short of a step: the 100th step is 0.0001 s away
      {20001, 100},  // just over: never two steps in one frame
      {7000, 35},
  };
  for (const Case c : cases) {
    std::vector<std::string> log;
    testing_support::TestEngine t([&](engine::Scene& s) { s.CreateObject("r").Add<Recorder>(log, "r"); });
    t.Frames(100, c.frameMicros);
    EXPECT_EQ(std::count(log.begin(), log.end(), "r:PhysicsStep"), c.expectedSteps)
        << "frames of " << c.frameMicros << " us";
  }
}

}  // namespace
