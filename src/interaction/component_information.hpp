#pragma once

#include <vector>

#include "engine/event.hpp"
#include "engine/handle.hpp"
#include "engine/routine.hpp"
#include "engine/scene_object.hpp"
#include "engine/script.hpp"
#include "interaction/view_facing.hpp"

namespace engine {
class Camera;
class TextLabel;
class UIImage;
}  // namespace engine
namespace vr {
class Grabbable;
struct GrabEvent;
}  // namespace vr

namespace engine {
class Renderer;
}  // namespace engine

namespace interaction {

// A panel beside a held component that fades in (1 s, smooth step) while the main camera looks along the
// script's object's right axis from within viewRange and a renderer of its first child is in view; it fades
// out and is switched off 1 s after any of that stops holding, or after a release or placement. The panel
// turns to face along the camera's view every frame.
class ComponentInformation final : public engine::Script {
 public:
  std::string ErrorOwner() const override { return NamedOwner("ComponentInformation"); }

  static constexpr double kFadeSeconds = 1.0;

  engine::Handle<vr::Grabbable> component;  // whose holding and events drive the panel
  engine::Handle<engine::SceneObject> infoCanvas;
  float openAngle = 0.0f;  // full opening of the view test, degrees
  float viewRange = 0.0f;  // largest camera distance, world units

  bool isBeingGrabbed() const;

 protected:
  // See the lifecycle block in engine/script.hpp.
  void OnEnable() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  void GrabbableObject_Released(vr::Grabbable& sender, const vr::GrabEvent& e);
  void GrabbableObject_Placed(vr::Grabbable& sender, const vr::GrabEvent& e);
  bool IsLookingAtObject(const engine::Camera& camera, float tolerance) const;
  void SetAlpha(float alpha);
  engine::Routine Fade(bool fadeIn);
  engine::Routine CloseCanvas();

  std::vector<engine::Handle<engine::TextLabel>> texts;  // rich labels on the panel, collected at start
  std::vector<engine::Handle<engine::UIImage>> images;
  bool isOpened = false;
  bool isLookingAtComponent = false;
  ViewFacingMemo facing_;  // the info canvas's last turn
  bool isVisible = false;
  engine::KeptGet<engine::Renderer> modelRenderer_;
};

}  // namespace interaction
