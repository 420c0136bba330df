#pragma once

#include <optional>
#include <string>

#include "engine/audio.hpp"
#include "engine/handle.hpp"
#include "engine/scene_object.hpp"

namespace story {

// One narrated line of the story scene: its subtitle (inactive while not shown, with an animator that has
// the triggers "Activate" and "Deactivate"), the line in the boy's and the girl's voice, and the name of the
// story state it belongs to. The clips are owned by the scene data.
struct StoryCanvasElement {
  engine::Handle<engine::SceneObject> text;
  const engine::AudioClip* audioBoy = nullptr;
  const engine::AudioClip* audioGirl = nullptr;
  std::optional<std::string> state;
};

}  // namespace story
