#include "scenes/story/story.hpp"

#include "interaction/grabbable_object_counter.hpp"
#include "scenes/builders.hpp"
#include "scenes/story/floor.hpp"
#include "scenes/story/information.hpp"
#include "scenes/story/lines.hpp"

namespace scenes::story {

StoryScene BuildStoryScene(engine::Scene& scene, const StoryFlowDef& def) {
  StoryScene s{.rig = BuildAvatarRig(scene)};
  s.rig.root->Add<interaction::GrabbableObjectCounter>();
  BuildFloor(scene);
  s.house = BuildHouse(scene);
  BuildLines(scene, s.house);
  s.car = BuildCar(scene);
  s.day = BuildDay(scene, s.house, {.dayPartSignals = true, .householdSignals = true});
  s.spawners = BuildSpawners(scene);
  s.spawners.cable->component = CableTemplate({});
  s.watch = BuildWatch(scene, s.rig);
  s.flow = BuildStoryFlow(scene, {s.rig, s.house, s.day, s.spawners, s.watch, s.car}, def);
  BuildInformation(scene, s.house);
  return s;
}

void Build(engine::Scene& scene) { BuildStoryScene(scene); }

}  // namespace scenes::story
