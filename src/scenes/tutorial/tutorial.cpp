#include "scenes/tutorial/tutorial.hpp"

#include "interaction/grabbable_object_counter.hpp"
#include "scenes/builders.hpp"

namespace scenes::tutorial {

void Build(engine::Scene& scene) {
  const AvatarRig rig = BuildAvatarRig(scene);
  rig.root->Add<interaction::GrabbableObjectCounter>();
  BuildObject(scene, {.name = "Tutorial"});
}

}  // namespace scenes::tutorial
