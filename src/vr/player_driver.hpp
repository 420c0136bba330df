#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/keyboard.hpp"
#include "engine/presentation.hpp"
#include "engine/scene_object.hpp"
#include "vr/controller_input.hpp"
#include "vr/hand.hpp"

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace vr {

class Grabbable;

// The player: acts only through the platform's inputs, in the input stage of the next frame. Tests and the
// program both drive the application through it, never by calling a script's handlers.
class PlayerDriver {
 public:
  explicit PlayerDriver(engine::Engine& engine);  // installs itself as the engine's input stage
  ~PlayerDriver();
  PlayerDriver(const PlayerDriver&) = delete;
  PlayerDriver& operator=(const PlayerDriver&) = delete;

  void SetHandPosition(HandSide hand, const glm::vec3& worldPosition);
  // The wrist turns by `turn`, a world rotation about the wrist; what the hand holds turns with it.
  void TurnHand(HandSide hand, const glm::quat& turn);
  // The hand moves to the object's grab point and takes it.
  void Grab(HandSide hand, const Grabbable& target);
  // The hand takes whatever lies within its reach.
  void GrabNearest(HandSide hand);
  void LetGo(HandSide hand);
  // The hand moves so that its finger tip rests on `target`'s position.
  void Touch(HandSide hand, const engine::SceneObject& target);
  void Press(HandSide hand, ControllerButton button);
  // The hand's finger tip goes to a UI button on a canvas and presses it (a click while it is interactable).
  void PressUI(HandSide hand, const engine::UIButton& button);
  void PressKey(engine::Key key);
  // The head (main camera) looks from `position` along `forward`.
  void Look(const glm::vec3& position, const glm::vec3& forward);

 private:
  void Apply(engine::Engine& engine);

  engine::Engine& engine_;
  std::vector<std::function<void(engine::Scene&)>> pending_;
};

}  // namespace vr
