/*
 * Checks which callbacks scripts get while the engine is playing and while it is not. EditScene
 * builds the same three objects in either mode: a script marked for edit mode, an unmarked one and
 * a body that can fall. Both scripts write to one shared log, which the tests compare or search,
 * and the body's height after a step of 0.02 s shows whether physics ran.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "test_scene.hpp"

namespace {

using testing_support::Recorder;

// A recorder that also notes field changes; `inEditMode` marks it to run while the engine is not playing.
class FieldRecorder : public Recorder {
 public:
  FieldRecorder(std::vector<std::string>& log, std::string name, bool inEditMode)
      : Recorder(log, std::move(name)), inEditMode_(inEditMode) {}
  bool runsInEditMode() const override { return inEditMode_; }

 protected:
  void OnFieldChanged() override { Note("FieldChanged"); }

 private:
  bool inEditMode_;
};

struct EditScene {
  // Declared before the engine so that it outlives the scripts that write to it: members are
  // destroyed in reverse order.
  std::vector<std::string> log;
  engine::Engine engine;

  explicit EditScene(bool playing) {
    // Set before loading, because loading already wakes scripts and the mode decides which ones.
    engine.SetPlaying(playing);
    engine.RegisterScene(0, [this](engine::Scene& s) {
      s.CreateObject("marked").Add<FieldRecorder>(log, "marked", true);
      s.CreateObject("plain").Add<FieldRecorder>(log, "plain", false);
      engine::SceneObject& ball = s.CreateObject("ball");
      ball.SetLocalPosition({0, 10, 0});
      ball.Add<engine::RigidBody>();
    });
    engine.LoadSceneNow(0);
  }
  // The name must be "marked" or "plain": the lookups are dereferenced unchecked, and the ball has
  // no FieldRecorder.
  FieldRecorder& script(const char* name) { return *engine.scene().Find(name)->Get<FieldRecorder>(); }
};

TEST(EditMode, OnlyScriptsMarkedForEditModeGetCallbacksAndNoPhysicsRuns) {
  EditScene edit(false);
  EXPECT_FALSE(edit.engine.isPlaying());
  edit.engine.Step(20000);
  // Had this script been woken, switching its object off would add a line to the log.
  edit.engine.scene().Find("plain")->SetActive(false);
  EXPECT_EQ(edit.log, (std::vector<std::string>{"marked:Create", "marked:Enable", "marked:Start",
                                                "marked:Frame", "marked:LateFrame"}))
      << "no physics step, and the unmarked script is never woken (so never disabled either)";
  EXPECT_FLOAT_EQ(edit.engine.scene().Find("ball")->position().y, 10.0f);
}

TEST(EditMode, WhilePlayingEveryScriptRunsWhetherMarkedOrNot) {
  EditScene play(true);
  play.engine.Step(20000);
  for (const char* name : {"marked", "plain"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(std::find(play.log.begin(), play.log.end(), std::string(name) + ":PhysicsStep"),
              play.log.end());
    EXPECT_NE(std::find(play.log.begin(), play.log.end(), std::string(name) + ":Frame"), play.log.end());
  }
  EXPECT_LT(play.engine.scene().Find("ball")->position().y, 10.0f);
}

TEST(EditMode, AFieldChangeReachesEveryScriptInEitherMode) {
  for (bool playing : {false, true}) {
    SCOPED_TRACE(playing ? "playing" : "edit mode");
    EditScene s(playing);
    // Drops what loading noted, so the log holds the field changes alone.
    s.log.clear();
    s.script("plain").FieldChanged();
    s.script("marked").FieldChanged();
    EXPECT_EQ(s.log, (std::vector<std::string>{"plain:FieldChanged", "marked:FieldChanged"}));
  }
}

}  // namespace
