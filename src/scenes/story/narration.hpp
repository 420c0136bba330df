#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "scenes/builders.hpp"
#include "story/story_controller.hpp"
#include "story/story_names.hpp"

namespace scenes::story {

// The guide's narration: "Story" with the story controller; "Story/Subtitles" with the background animator
// "Background" and one subtitle "Line <i>" per narrated line (inactive, an animator and a plain label
// "Text"), line i at the entry of avatarLines that its StoryLine name gives; "Story/Figures" with the two
// narrator figures "AvatarM" (tag "Boy") and "AvatarW" (tag "Girl"), both inactive until the story chooses
// one, each with the parts "Body", "Head", "Propeller" and its guide sphere "TaviSphere" (audio source and
// animator) at child kGuideSphereChild; and "Story/AvatarPosition".
// Scene data: 26 lines with clips in both voices (the farewell 12 s for the boy, 10.5 s for the girl, so it
// ends within the ending's wait), the three lines of missed objectives without a state name; 0.5 s before
// the first line of a run and 0.4 s between lines. The controller's other fields are wired by
// BuildStoryFlow.

// One narrated line as scene data, built at the entry of avatarLines its name gives. A clip with an empty
// name is no clip.
struct StoryLineDef {
  ::story::StoryLine line = ::story::StoryLine::Welcome;
  std::string subtitle{};
  engine::AudioClip boy{};
  engine::AudioClip girl{};
  std::optional<std::string> state{};
};

// The story's lines, by name: subtitles, clips of both voices and state names.
std::span<const StoryLineDef> StoryLines();

struct NarrationDef {
  // The lines are read, not copied: their clips must outlive the scene (the default table is static).
  // Each StoryLine up to their count appears once.
  std::span<const StoryLineDef> lines = StoryLines();
  float timeBeforeLines = 0.5f;   // seconds
  float timeBetweenLines = 0.4f;  // seconds
};

struct Narration {
  Handle<SceneObject> root;  // "Story"
  Handle<::story::StoryController> story;
  Handle<SceneObject> subtitles;
  std::vector<Handle<SceneObject>> lines;  // the subtitle objects, by StoryLine
  Handle<SceneObject> boy;
  Handle<SceneObject> girl;
};

Narration BuildNarration(engine::Scene& scene, const NarrationDef& def = {});

}  // namespace scenes::story
