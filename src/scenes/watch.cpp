/*
 * Builds the wrist watch as a small tree under the left hand and returns handles to its parts. The
 * parts are made first, then the HoloWatch script, then the push button that calls the script, and
 * last the script's fields are wired to all of them. Callers hang their own pages, bindings or
 * sounds on the returned handles.
 */
#include "scenes/watch.hpp"

namespace scenes {

Watch BuildWatch(engine::Scene& scene, const AvatarRig& rig, const WatchDef& def) {
  Watch w;
  SceneObject& wrist = *rig.hands[static_cast<size_t>(vr::HandSide::Left)];
  SceneObject& root = BuildObject(scene, {.name = "Watch", .parent = &wrist, .position = def.position});
  w.root = &root;
  SceneObject& projector = BuildObject(scene, {.name = "HoloProjector", .parent = &root});
  projector.Add<engine::MeshRenderer>().SetSharedMaterials(
      Materials(scene, {"WatchFrame", "WatchGlass", "HoloProjector"}));
  // The canvas starts inactive, which also hides the pages below it, whatever their own active
  // flag says.
  SceneObject& canvas = BuildObject(scene, {.name = "WatchCanvas", .parent = &root, .active = false});
  w.canvas = &canvas;
  w.pages = &BuildObject(scene, {.name = "Pages", .parent = &canvas});
  w.notification = &BuildObject(scene, {.name = "Notification", .parent = &root, .active = false});
  SceneObject& shimmer = BuildObject(scene, {.name = "Shimmer", .parent = &root, .active = false});
  shimmer.Add<engine::Animator>();
  w.shimmer = &shimmer;

  // The script has to exist before the button, whose press is bound to it, while the script's
  // reference back to the button can only be wired once BuildButton has returned.
  auto& watch = root.Add<interaction::HoloWatch>();
  w.button = BuildButton(scene, {.name = "WatchButton",
                                 .parent = &root,
                                 .position = def.buttonPosition,
                                 .pointingRange = interaction::HoloWatch::kClosedPointingRange,
                                 .onPressed = {engine::Bind(watch, &interaction::HoloWatch::ToggleWatch)}});
  Wire(watch, "leftWrist", watch.leftWrist, &wrist);
  Wire(watch, "holoProjector", watch.holoProjector, &projector);
  Wire(watch, "holoCanvasActivator", watch.holoCanvasActivator, w.button.button);
  Wire(watch, "watchCanvas", watch.watchCanvas, &canvas);
  Wire(watch, "notification", watch.notification, w.notification);
  Wire(watch, "shimmer", watch.shimmer, &shimmer);
  Wire(watch, "watchCanvasAnimator", watch.watchCanvasAnimator, &canvas.Add<engine::Animator>());
  watch.maxAngleDeviation = def.maxAngleDeviation;
  w.watch = &watch;
  // Without a clip no audio source is added and w.audio stays unset, so callers must check it
  // before use.
  if (def.noticeClip != nullptr) {
    w.audio = &root.Add<engine::AudioSource>();
    Wire(*w.audio, "clip", w.audio->clip, def.noticeClip);
  }
  return w;
}

}  // namespace scenes
