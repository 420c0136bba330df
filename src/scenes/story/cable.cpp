#include "scenes/story/cable.hpp"

#include <string>

#include "scenes/story/spawners.hpp"

namespace scenes::story {

engine::ObjectTemplate CableTemplate(const CableDef& def) {
  return {"LoadingCable", [def](SceneObject& o) {
            const WiringPlan::Context wirings("template LoadingCable");
            engine::Scene& scene = o.scene();
            // Children 0 and 1 as every component copy has them: the drawn model and the measured centre.
            auto& mesh =
                BuildObject(scene, {.name = "CableMesh", .parent = &o}).Add<engine::SkinnedMeshRenderer>();
            mesh.SetSharedMaterials(Materials(scene, {"Cable"}));
            mesh.SetEnabled(false);
            BuildObject(scene, {.name = "Center", .parent = &o});

            auto& grabbable = o.Add<vr::Grabbable>();
            grabbable.placementTag = "LoadingCable";
            vr::GrabPoint point;
            point.localPosition = glm::vec3(0.0f);
            Wire(grabbable, "grabPoints[0].handNearMarker", point.handNearMarker,
                 &BuildObject(scene, {.name = "HandNear", .parent = &o}));
            grabbable.grabPoints.push_back(point);
            // The cable's own body waits at the spawner and falls where a hand lets it go.
            AddDroppingBody(grabbable, glm::vec3(0.05f, 0.05f, 0.15f), def.mass).collisionGroup =
                energy::RopeRoot::kCableGroup;

            SceneObject& rope = BuildObject(scene, {.name = "Rope", .parent = &o});
            SceneObject* bone = &rope;
            for (int i = 1; i <= def.bones; ++i) {
              bone = &BuildObject(
                  scene,
                  {.name = "Bone " + std::to_string(i), .parent = bone, .position = {0, -def.boneLength, 0}});
            }
            rope.Add<energy::RopeRoot>().ColliderRadius = 0.02f;

            // The cable as it lies coiled at its spawner, until a hand takes it; every fresh copy brings its
            // own.
            SceneObject& standIn = BuildObject(scene, {.name = "StandIn", .parent = &o});
            standIn.Add<engine::MeshRenderer>().SetSharedMaterials(Materials(scene, {"Cable"}));

            auto& visibility = o.Add<energy::CableVisibility>();
            Wire(visibility, "cableMesh", visibility.cableMesh, &mesh);
            Wire(visibility, "spawnerObject", visibility.spawnerObject, &standIn);
          }};
}

}  // namespace scenes::story
