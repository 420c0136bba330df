#include <gtest/gtest.h>

#include "engine/expect_vec.hpp"

#include <glm/gtc/quaternion.hpp>

#include "engine/camera.hpp"
#include "test_scene.hpp"

namespace {

using testing_support::ExpectNear;

TEST(Transform, WorldValuesFollowTheParentChainAndReparentingKeepsTheWorldPose) {
  testing_support::TestEngine t;
  engine::SceneObject& parent = t.scene().CreateObject("parent");
  engine::SceneObject& child = t.scene().CreateObject("child", &parent);
  parent.SetLocalPosition({1, 0, 0});
  parent.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  child.SetLocalPosition({0, 0, 1});
  // A quarter turn about +Y takes forward (+Z) to right (+X).
  ExpectNear(child.position(), {2, 0, 0});
  ExpectNear(child.forward(), {1, 0, 0});

  child.SetParent(nullptr);
  ExpectNear(child.position(), {2, 0, 0});
  ExpectNear(child.forward(), {1, 0, 0});

  child.SetParent(&parent);
  ExpectNear(child.localPosition(), {0, 0, 1});
  parent.SetPosition({5, 0, 0});
  ExpectNear(child.position(), {6, 0, 0});  // children stay attached when the parent moves
}

TEST(Transform, RotateLocalTurnsAboutTheObjectsOwnAxes) {
  testing_support::TestEngine t;
  engine::SceneObject& o = t.scene().CreateObject("o");
  o.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));  // own Z now points down
  o.RotateLocal({0, 0, 90});
  ExpectNear(o.forward(), {0, -1, 0});
  ExpectNear(o.right(), {0, 0, 1});
}

TEST(Camera, FrustumKeepsWhatIsAheadAndDropsWhatIsBehindOrBeside) {
  testing_support::TestEngine t;
  engine::SceneObject& head = t.scene().CreateObject("head");
  head.SetTag("MainCamera");
  auto& camera = head.Add<engine::Camera>();
  camera.fieldOfView = 90.0f;
  EXPECT_EQ(t.scene().MainCamera(), &camera);
  const auto planes = camera.FrustumPlanes();
  auto box = [](glm::vec3 c) { return engine::Bounds{c - 0.1f, c + 0.1f}; };
  EXPECT_TRUE(engine::TestPlanesBounds(planes, box({0, 0, 2})));
  EXPECT_TRUE(engine::TestPlanesBounds(planes, box({1.9f, 0, 2})));
  EXPECT_FALSE(engine::TestPlanesBounds(planes, box({0, 0, -2})));
  EXPECT_FALSE(engine::TestPlanesBounds(planes, box({3, 0, 2})));
  EXPECT_FALSE(engine::TestPlanesBounds(planes, box({0, 3, 2})));
  // A right-handed look-at builds right = up x forward: a box to the +X side is on the right.
  ExpectNear(glm::cross(camera.up(), camera.forward()), head.right());
  head.SetTag("Untagged");
  EXPECT_EQ(t.scene().MainCamera(), nullptr);
}

TEST(Transform, ReparentingUnderAFlattenedParentKeepsTheLocalScaleFinite) {
  testing_support::TestEngine t;
  engine::SceneObject& parent = t.scene().CreateObject("parent");
  parent.SetLocalScale({0, 2, 1});
  engine::SceneObject& child = t.scene().CreateObject("child");
  child.SetLocalPosition({1, 1, 1});
  child.SetLocalScale({3, 3, 3});
  child.SetParent(&parent);
  // The flattened axis maps to 0, as a point taken into the parent does; the others keep the world size.
  EXPECT_EQ(child.localScale(), glm::vec3(0, 1.5f, 3));
  EXPECT_EQ(child.localPosition(), glm::vec3(0, 0.5f, 1));
  parent.SetLocalScale({1, 2, 1});
  EXPECT_EQ(child.lossyScale(), glm::vec3(0, 3, 3));
}

}  // namespace
