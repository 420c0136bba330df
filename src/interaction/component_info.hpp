#pragma once

#include <string>
#include <string_view>

#include "engine/event.hpp"
#include "engine/handle.hpp"
#include "engine/routine.hpp"
#include "engine/scene_object.hpp"
#include "engine/script.hpp"

namespace engine {
class Animator;
class TextLabel;
}  // namespace engine
namespace vr {
class GrabManager;
struct GrabEvent;
}  // namespace vr

namespace interaction {

// Names whatever a hand takes: on every grab it writes a short text about the component (chosen by the exact
// name of its object) into a label, and the panel opens at the next frame; it closes once no hand holds
// anything after a release or a placement.
class ComponentInfo final : public engine::Script {
 public:
  std::string ErrorOwner() const override { return "ComponentInfo"; }

  static constexpr double kCloseSeconds = 0.35;
  static constexpr const char* kOpenFlag = "WatchOn?";
  static constexpr const char* kUnknown = "Object Unknown";

  engine::Handle<engine::SceneObject> infoCanvas;
  engine::Handle<engine::Animator> infoCanvasAnimator;
  engine::Handle<engine::TextLabel> componentInfoText;

  // The text for an object of that name, or "Object Unknown".
  static std::string_view TextFor(std::string_view objectName);

 protected:
  // See the lifecycle block in engine/script.hpp.
  void OnEnable() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  void GrabManager_Grabbed(vr::GrabManager& sender, const vr::GrabEvent& e);
  void GrabManager_Released(vr::GrabManager& sender, const vr::GrabEvent& e);
  void GrabManager_Placed(vr::GrabManager& sender, const vr::GrabEvent& e);
  void LetGoOrPlaced();
  void ShowTextOf(const engine::SceneObject& grabbed);
  engine::Routine CloseWatch();

  bool grabObject = false;  // some hand holds an object
  engine::RoutineId closing_ = 0;
};

}  // namespace interaction
