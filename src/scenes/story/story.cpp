/*
 * Assembles the whole story scene by calling the builder of each area in turn and keeping the
 * handles. Later builders take the results of earlier ones, so house, watch and narration must
 * exist before the lines, pages and story wiring that use them.
 */
#include "scenes/story/story.hpp"

#include "interaction/grabbable_object_counter.hpp"

namespace scenes::story {

namespace {

// Kept at namespace scope so that the pointer handed to BuildWatch remains valid after
// BuildStoryScene returns.
const engine::AudioClip kNoticeClip{"watch_notice", 0.6f};

}  // namespace

StoryScene BuildStoryScene(engine::Scene& scene, const StorySceneDef& def) {
  StoryScene s{.rig = BuildAvatarRig(scene)};
  s.rig.root->Add<interaction::GrabbableObjectCounter>();
  s.floor = BuildFloor(scene);
  s.house = BuildHouse(scene, {.hiddenUntilShown = true, .pulsator = true});
  s.lines = BuildLines(scene, s.house);
  s.car = BuildCar(scene);
  s.day =
      BuildDay(scene, s.house,
               {.dayPartSignals = true, .householdSignals = true, .clockHidden = true, .startLocked = true});
  s.spawners = BuildSpawners(scene);
  s.watch = BuildWatch(scene, s.rig, {.noticeClip = &kNoticeClip});
  s.narration = BuildNarration(scene, def.narration);
  s.pages = BuildWatchPages(scene, s.watch, *s.narration.story);
  BuildStoryFlow({s.narration, s.pages, s.house, s.day, s.spawners, s.watch, s.car}, def.flow);
  s.information = BuildInformation(scene, s.house);
  return s;
}

void Build(engine::Scene& scene) { BuildStoryScene(scene); }

}  // namespace scenes::story
