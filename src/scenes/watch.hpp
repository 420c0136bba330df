#pragma once

#include "engine/audio.hpp"
#include "interaction/holo_watch.hpp"
#include "scenes/builders.hpp"

namespace scenes {

// The holographic watch on the left wrist of `rig`: "Watch" under the left hand with the projector (three
// materials, the third glows), the push button that toggles it, the canvas with "Pages" for the story's
// watch pages, the notification marker and the shimmer. Canvas, marker and shimmer start hidden.
// Scene data: in both scenes the watch opens within 45 degrees on each side of the wrist's angles; the
// story's watch also carries the notice sound.
struct WatchDef {
  int maxAngleDeviation = 45;             // degrees on each side of the wrist's angles when switched on
  glm::vec3 position{0.0f, 0.05f, 0.0f};  // local to the left hand
  glm::vec3 buttonPosition{0.03f, 0.02f, 0.0f};  // local to the watch
  // The sound of a watch notice, on an audio source of "Watch"; none: no audio source. The scene owns it.
  const engine::AudioClip* noticeClip = nullptr;
};
struct Watch {
  Handle<SceneObject> root;
  Handle<interaction::HoloWatch> watch;
  Button button;
  Handle<SceneObject> canvas;
  Handle<SceneObject> pages;  // the story's watch pages go under it
  Handle<SceneObject> notification;
  Handle<SceneObject> shimmer;
  Handle<engine::AudioSource> audio;  // missing without a notice clip
};
Watch BuildWatch(engine::Scene& scene, const AvatarRig& rig, const WatchDef& def = {});

}  // namespace scenes
