#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "scenes/builders.hpp"
#include "scenes/story/cable.hpp"
#include "scenes/story/day.hpp"
#include "scenes/story/house.hpp"
#include "scenes/story/spawners.hpp"
#include "scenes/watch.hpp"
#include "story/story_controller.hpp"
#include "story/story_names.hpp"

namespace scenes::story {

// One narrated line as scene data, built at the entry of avatarLines its name gives. A clip with an empty
// name is no clip.
struct StoryLineDef {
  ::story::StoryLine line = ::story::StoryLine::Welcome;
  std::string subtitle{};
  engine::AudioClip boy{};
  engine::AudioClip girl{};
  std::optional<std::string> state{};
};

// The story's 26 lines: subtitles, clips of both voices and state names. Lines 23 to 25 narrate missed
// objectives and name no state.
std::span<const StoryLineDef> StoryLines();

// The guided story: "Story" with the story controller, the subtitles ("Story/Subtitles/Line <i>", each
// with an animator and a plain label, under a background animator), the two narrator figures with their guide
// spheres, the watch pages under the watch's "Pages" with their UI buttons bound, the day's objective
// signals, and the car's animator, wheels and plugged cable.
struct StoryFlowDef {
  // The lines are read, not copied: their clips must outlive the scene (the default table is static).
  std::span<const StoryLineDef> lines = StoryLines();
  float timeBeforeLines = 0.5f;   // seconds
  float timeBetweenLines = 0.4f;  // seconds
  glm::vec3 avatarStartPosition{0.0f};
  glm::quat avatarStartRotation{1.0f, 0.0f, 0.0f, 0.0f};
  // Simulated hours of the day's checks: the battery before nightfall, the car (whose charge only grows) and
  // the inverter late, then the narration of what was missed.
  double batteryHour = 19.0;
  double lateHour = 23.5;
};

// What the story wires to.
struct StoryAreas {
  const AvatarRig& rig;
  const House& house;
  const Day& day;
  const Spawners& spawners;
  const Watch& watch;
  const Car& car;
};

struct StoryFlow {
  Handle<::story::StoryController> story;
  Handle<SceneObject> subtitles;
  std::vector<Handle<SceneObject>> lines;                           // the subtitle objects, by line
  std::array<Handle<SceneObject>, ::story::kWatchPageCount> pages;  // by WatchPage
  std::array<Handle<engine::UIButton>, 9> answers;                  // A, B, C of question 1, then 2, then 3
  Handle<engine::UIButton> startArrow;                     // on the start page: the components appear
  std::array<Handle<engine::UIButton>, 3> continueArrows;  // after each answer
  Handle<engine::UIButton> infoButton;                     // menu page, child 2
  Handle<engine::UIButton> infoBack;                       // info page, child 3
  Handle<engine::UIButton> resetButton;                    // end page
  Handle<SceneObject> boy;
  Handle<SceneObject> girl;
  Handle<engine::AudioSource> watchAudio;
  Handle<SceneObject> carCable;  // the cable plugged into the car, faded in the ending
  std::vector<Handle<interaction::RotateSelf>> wheels;
};

StoryFlow BuildStoryFlow(engine::Scene& scene, const StoryAreas& areas, const StoryFlowDef& def = {});

}  // namespace scenes::story
