#include "scenes/story/story.hpp"

#include "interaction/grabbable_object_counter.hpp"
#include "scenes/builders.hpp"
#include "scenes/story/cable.hpp"
#include "scenes/story/day.hpp"
#include "scenes/story/house.hpp"
#include "scenes/story/lines.hpp"
#include "scenes/story/spawners.hpp"
#include "scenes/watch.hpp"

namespace scenes::story {

void Build(engine::Scene& scene) {
  const AvatarRig rig = BuildAvatarRig(scene);
  rig.root->Add<interaction::GrabbableObjectCounter>();
  const House house = BuildHouse(scene);
  BuildLines(scene, house);
  BuildCar(scene);
  BuildDay(scene, house, {.dayPartSignals = true, .householdSignals = true});
  const Spawners spawners = BuildSpawners(scene);
  spawners.cable->component = CableTemplate({}, spawners.objects[4]);
  BuildWatch(scene, rig);
}

}  // namespace scenes::story
