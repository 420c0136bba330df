#include "app/scripted_player.hpp"

#include <cmath>

#include "engine/engine.hpp"
#include "engine/presentation.hpp"
#include "vr/grabbable.hpp"

namespace app {

namespace {

std::int64_t Micros(double seconds) { return static_cast<std::int64_t>(std::llround(seconds * 1e6)); }

}  // namespace

ScriptedPlayer::ScriptedPlayer(engine::Engine& engine, std::map<int, std::vector<PlayerStep>> steps)
    : engine_(engine), driver_(engine), steps_(std::move(steps)) {}

void ScriptedPlayer::BeforeFrame(const std::function<void(const std::string&)>& report) {
  if (!engine_.hasScene()) return;
  engine::Scene& scene = engine_.scene();
  if (engine_.sceneLoads() != sceneLoad_) {
    sceneLoad_ = engine_.sceneLoads();
    const auto it = steps_.find(scene.buildIndex());
    current_ = it != steps_.end() ? &it->second : nullptr;
    next_ = 0;
    if (current_ != nullptr && !current_->empty())
      nextAtMicros_ = engine_.timeMicros() + Micros((*current_)[0].wait);
  }
  while (current_ != nullptr && next_ < current_->size() && engine_.timeMicros() >= nextAtMicros_) {
    const PlayerStep& step = (*current_)[next_++];
    const bool acted = step.act(driver_, scene);
    report(acted ? step.what : step.what + " (not possible here)");
    if (next_ < current_->size()) nextAtMicros_ += Micros((*current_)[next_].wait);
  }
}

bool ScriptedPlayer::done() const { return current_ == nullptr || next_ >= current_->size(); }

namespace {

using vr::HandSide;

PlayerStep PressPanelButton(double wait, const char* path, const char* name) {
  return {wait, std::string("presses \"") + name + "\" on the panel",
          [path](vr::PlayerDriver& p, engine::Scene& s) {
            engine::SceneObject* o = s.FindPath(path);
            engine::UIButton* button = o != nullptr ? o->Get<engine::UIButton>() : nullptr;
            if (button == nullptr) return false;
            p.PressUI(HandSide::Right, *button);
            return true;
          }};
}

PlayerStep MoveHand(double wait, std::string what, HandSide hand, glm::vec3 position) {
  return {wait, std::move(what), [hand, position](vr::PlayerDriver& p, engine::Scene&) {
            p.SetHandPosition(hand, position);
            return true;
          }};
}

std::vector<PlayerStep> Tutorial() {
  return {
      PressPanelButton(1.0, "Tutorial Panel/Weiter", "Weiter"),
      {1.5, "takes the boy with the right hand",
       [](vr::PlayerDriver& p, engine::Scene& s) {
         engine::SceneObject* boy = s.Find("Boy");
         vr::Grabbable* g = boy != nullptr ? boy->Get<vr::Grabbable>() : nullptr;
         if (g == nullptr) return false;
         p.Grab(HandSide::Right, *g);
         return true;
       }},
      {1.0, "carries him to the avatar anchor",
       [](vr::PlayerDriver& p, engine::Scene& s) {
         engine::SceneObject* anchor = s.FindPath("Avatar Anchor");
         if (anchor == nullptr) return false;
         p.SetHandPosition(HandSide::Right, anchor->position());
         return true;
       }},
      {0.5, "lets go of him",
       [](vr::PlayerDriver& p, engine::Scene&) {
         p.LetGo(HandSide::Right);
         return true;
       }},
      MoveHand(2.0, "raises the left wrist into view", HandSide::Left, {-0.05f, 1.35f, 0.45f}),
      MoveHand(0.0, "lowers the right hand", HandSide::Right, {0.4f, 1.0f, -0.2f}),
      {0.5, "presses the watch's button with the right finger tip",
       [](vr::PlayerDriver& p, engine::Scene& s) {
         engine::SceneObject* button = s.FindPath("Avatar/LeftHand/Watch/WatchButton");
         if (button == nullptr) return false;
         p.Touch(HandSide::Right, *button);
         return true;
       }},
      MoveHand(0.3, "takes the finger back", HandSide::Right, {0.4f, 1.0f, -0.2f}),
      PressPanelButton(3.0, "Tutorial Panel/Start", "Start"),
  };
}

std::vector<PlayerStep> Story() {
  return {
      {5.0, "looks around the story's room",
       [](vr::PlayerDriver& p, engine::Scene&) {
         p.Look({0.0f, 1.6f, 0.0f}, {0.0f, -0.3f, 1.0f});
         return true;
       }},
  };
}

}  // namespace

std::map<int, std::vector<PlayerStep>> TheRun() { return {{0, Tutorial()}, {1, Story()}}; }

}  // namespace app
