#pragma once

#include "engine/animator.hpp"
#include "engine/handle.hpp"
#include "engine/process_wide.hpp"
#include "engine/routine.hpp"
#include "engine/scene_object.hpp"
#include "engine/script.hpp"
#include "interaction/view_facing.hpp"

namespace engine {
class Renderer;
}  // namespace engine

namespace interaction {

class VRButton;

// The holographic watch on the left wrist. ToggleWatch (bound to its push button) switches it on and off and
// centres an angle window on the wrist's local Euler X and Y. While on and enableWatch is set the watch is
// open: the projector glows blue, canvas and shimmer show, the notification marker hides. Turning the wrist
// out of the window switches it off one frame later. Canvas and marker face along the view every frame.
class HoloWatch final : public engine::Script {
 public:
  static constexpr double kCloseSeconds = 0.35;
  static constexpr float kOpenPointingRange = 0.36f;
  static constexpr float kClosedPointingRange = 0.25f;
  static inline const glm::vec4 kOpenEmission{0.0f, 13.2f, 38.2f, 0.2f};
  static inline const glm::vec4 kClosedEmission{1.4f, 16.8f, 3.9f, 0.1f};
  static constexpr size_t kProjectorMaterial = 2;  // the glowing material of the projector's renderer

  engine::Handle<engine::SceneObject> leftWrist;
  engine::Handle<engine::SceneObject> holoProjector;
  engine::Handle<VRButton> holoCanvasActivator;
  engine::Handle<engine::SceneObject> watchCanvas;
  engine::Handle<engine::SceneObject> notification;
  engine::Handle<engine::SceneObject> shimmer;
  engine::Handle<engine::Animator> watchCanvasAnimator;  // flag "CanvasActive?"
  int maxAngleDeviation = 0;                             // degrees, half-width of the window on each axis

  // The watch may open at all: set by the story and the tutorial, cleared by the reset of the run.
  static inline bool enableWatch = false;
  static inline const engine::ProcessWide processWide_{
      "HoloWatch", {{"enableWatch", enableWatch, engine::RunReset::Clears}}};

  // Switches the watch on or off and centres the angle window on the wrist's current angles.
  void ToggleWatch();

  std::string ErrorOwner() const override { return "HoloWatch"; }

  // Open in this frame's update: switched on and allowed.
  bool IsOpen() const { return watchActive && enableWatch; }
  bool IsSwitchedOn() const { return watchActive; }

  // The angle window of one axis: `deviation` degrees on each side of `center`, bounds folded into 0..360.
  struct AngleWindow {
    float min = 0.0f;
    float max = 0.0f;
    static AngleWindow Around(float center, int deviation);
    // Strictly inside; a window whose min is above its max wraps past 360.
    bool Contains(float angle) const;
  };

 protected:
  // See the lifecycle block in engine/script.hpp.
  void OnStart() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  void ApplyOpenState();
  void ApplyClosedState();
  void SetProjectorEmission(const glm::vec4& color);
  engine::Routine CloseWatch();

  engine::Handle<engine::SceneObject> _camera;
  engine::Handle<engine::Animator> shimmerAnimator;
  float openAngleX = 0.0f;
  float openAngleY = 0.0f;
  float maxAngleX = 0.0f;
  float maxAngleY = 0.0f;
  float minAngleX = 0.0f;
  float minAngleY = 0.0f;
  bool opened = false;
  bool watchActive = false;
  bool closedApplied_ = false;          // the closing sequence has begun since the watch was last open
  engine::RoutineId closeRoutine_ = 0;  // the closing sequence still waiting, if any
  ViewFacingMemo canvasFacing_;
  ViewFacingMemo notificationFacing_;
  engine::KeptGet<engine::Renderer> projectorRenderer_;
};

}  // namespace interaction
