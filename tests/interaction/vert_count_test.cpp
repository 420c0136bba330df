/*
 * Builds a small house of objects with meshes and checks the total that VertCount stores and logs,
 * its record for each object, and its switch for mesh colliders. The scene's constructor runs one
 * frame, so the count is already done when a test body begins. The four meshes have different
 * vertex counts, which lets a wrong total point to the mesh that was wrongly added or left out.
 */
#include "interaction/vert_count.hpp"

#include <gtest/gtest.h>

#include "engine/mesh.hpp"
#include "engine/mesh_collider.hpp"
#include "engine/renderer.hpp"
#include "engine/test_scene.hpp"

namespace {

using interaction::VertCount;

const engine::Mesh kRoof{"Roof", 100};
const engine::Mesh kChimney{"Chimney", 24};
const engine::Mesh kDoor{"Door", 50};
const engine::Mesh kGuide{"Guide", 7};

// House { Roof (mesh, mesh collider), Chimney (mesh, skinned), Door (inactive, mesh) { Knob (mesh) } }.
struct VertScene : testing_support::TestEngine {
  explicit VertScene(bool disableCollider)
      : TestEngine([=](engine::Scene& s) {
          engine::SceneObject& house = s.CreateObject("House");
          house.Add<VertCount>().disableCollider = disableCollider;
          engine::SceneObject& roof = s.CreateObject("Roof", &house);
          roof.Add<engine::MeshHolder>().mesh = &kRoof;
          roof.Add<engine::MeshCollider>().sharedMesh = &kRoof;
          engine::SceneObject& chimney = s.CreateObject("Chimney", &house);
          // The chimney has two meshes on purpose: the 7 vertices here enter the total, but its
          // record shows only the skinned 24, so the records add up to 124 and the total to 131.
          chimney.Add<engine::MeshHolder>().mesh = &kGuide;
          chimney.Add<engine::SkinnedMeshRenderer>().sharedMesh = &kChimney;
          engine::SceneObject& door = s.CreateObject("Door", &house);
          door.Add<engine::MeshHolder>().mesh = &kDoor;
          door.SetActive(false);
          // The knob itself is never deactivated; it is skipped because its parent is inactive.
          // Counting it would give 181.
          s.CreateObject("Knob", &door).Add<engine::MeshHolder>().mesh = &kDoor;
        }) {
    Frame();
  }
  VertCount& counter() { return *scene().Find("House")->Get<VertCount>(); }
};

TEST(VertCount, CountsTheMeshesOfActiveObjectsOnceAtStartAndLogsTheTotal) {
  VertScene v(false);
  // With these extra frames, a count repeated each frame would log more than the one expected
  // line.
  v.Frames(2);
  EXPECT_EQ(v.counter().vertCount, 131);  // 100 + 7 + 24; the inactive door and its knob are skipped
  EXPECT_EQ(v.engine.log().Texts(), std::vector<std::string>{"VERT COUNT: 131"});
  std::vector<std::pair<std::string, int>> records;
  for (const auto& r : v.counter().components) records.emplace_back(r.obj->name(), r.vertCount);
  EXPECT_EQ(records, (std::vector<std::pair<std::string, int>>{{"House", 0}, {"Roof", 100}, {"Chimney", 24}}))
      << "an object with both keeps the skinned renderer's count";
}

TEST(VertCount, SwitchesMeshCollidersOffOnlyWhenAskedTo) {
  for (bool disable : {false, true}) {
    SCOPED_TRACE(disable);
    VertScene v(disable);
    EXPECT_EQ(v.scene().Find("Roof")->Get<engine::MeshCollider>()->enabled(), !disable);
  }
}

}  // namespace
