/*
 * Builds the avatar rig first, because the room hangs its watch on the rig's hand and needs its
 * grab manager.
 */
#include "scenes/tutorial/tutorial.hpp"

#include "interaction/grabbable_object_counter.hpp"
#include "scenes/builders.hpp"
#include "scenes/tutorial/tutorial_room.hpp"

namespace scenes::tutorial {

void Build(engine::Scene& scene) {
  const AvatarRig rig = BuildAvatarRig(scene);
  rig.root->Add<interaction::GrabbableObjectCounter>();
  BuildTutorialRoom(scene, rig);
}

}  // namespace scenes::tutorial
