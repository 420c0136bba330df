#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/animator.hpp"
#include "engine/engine.hpp"
#include "scenes/scene_fixture.hpp"
#include "scenes/story/story.hpp"
#include "story/story_controller.hpp"
#include "story/tutorial.hpp"

namespace testkit {

// The story scene built from its areas, with lines of test lengths, stepped by 10 ms frames (every wait of
// the story ends exactly on a frame). Scene 0 counts its loads.
class StoryTest : public scenes_test::SceneTest {
 protected:
  static constexpr std::int64_t kFrameMicros = 10000;
  static constexpr float kClip = 1.0f;  // seconds, every test line in both voices

  // The story scene goes before the lines whose clips its audio players point at.
  ~StoryTest() override {
    if (engine.hasScene()) engine.LoadSceneNow(0);
  }

  // The scene's lines with every clip kClip long, state names as in the scene; `edit` may change them.
  static std::vector<scenes::story::StoryLineDef> TestLines(
      const std::function<void(std::vector<scenes::story::StoryLineDef>&)>& edit = {}) {
    std::vector<scenes::story::StoryLineDef> lines(scenes::story::StoryLines().begin(),
                                                   scenes::story::StoryLines().end());
    for (auto& l : lines) l.boy.length = l.girl.length = kClip;
    if (edit) edit(lines);
    return lines;
  }

  // Loads the story scene with `lines` (kept by the fixture) and runs its first frame, in which the story
  // starts and enters introduction.
  void Load(std::vector<scenes::story::StoryLineDef> lines = TestLines()) {
    lines_ = std::move(lines);
    def.narration.lines = lines_;
    engine.RegisterScene(0, [this](engine::Scene& scene) {
      ++startSceneLoads;
      scene.CreateObject("Tutorial");
    });
    engine.RegisterScene(1, [this](engine::Scene& scene) { s = scenes::story::BuildStoryScene(scene, def); });
    engine.LoadSceneNow(1);
    Frames(1);
    startTime = engine.time();
  }

  void Frames(int count = 1) {
    for (int i = 0; i < count; ++i) engine.Step(kFrameMicros);
  }
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 1e6 / kFrameMicros + 0.5)); }
  // Steps frames until `done` holds (at most `limit` seconds); returns the play time of that frame.
  double Until(const std::function<bool()>& done, double limit = 60.0) {
    const double end = engine.time() + limit;
    while (!done()) {
      if (engine.time() > end) {
        ADD_FAILURE() << "condition not reached within " << limit << " s";
        return -1.0;
      }
      Frames(1);
    }
    return engine.time();
  }
  // Lets every narration run end.
  void NarrationDone() {
    Until([this] { return !story().showTextSequenceActive; }, 120.0);
  }

  // The watch canvas shown, so that its pages' UI buttons can be pressed.
  void ShowWatchCanvas() { s.watch.canvas->SetActive(true); }

  story::StoryController& story() { return *s.narration.story; }
  engine::SceneObject& Line(size_t i) { return *s.narration.lines.at(i); }
  int Triggers(const engine::SceneObject& o, const std::string& trigger) {
    return o.Get<engine::Animator>()->TriggerCount(trigger);
  }
  int BackgroundTriggers(const std::string& trigger) {
    return story().subtitleBackground->TriggerCount(trigger);
  }
  const std::string& Task() { return story().objectiveText->text; }
  bool PageShown(size_t i) { return s.pages.objects.at(i)->activeSelf(); }
  bool PageShown(story::WatchPage page) { return PageShown(story::Index(page)); }
  scenes::story::StorySceneDef def;
  scenes::story::StoryScene s;
  int startSceneLoads = 0;
  double startTime = 0.0;

 private:
  std::vector<scenes::story::StoryLineDef> lines_;
};

}  // namespace testkit
