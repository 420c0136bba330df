/*
 * Checks the world poses of objects in a parent chain and the camera frustum, both of which the
 * engine keeps between reads. Small cases with hand-worked numbers cover reparenting, local turns,
 * a flattened parent and what the frustum lets through. The last test takes another way: the Chain
 * functions recompute pose, matrix and stamp without the kept values, and each table row changes a
 * fresh tree after reading some of it, so a kept value that was not renewed shows up as a
 * difference.
 */
#include <gtest/gtest.h>

#include "engine/expect_vec.hpp"

#include <algorithm>
#include <cstring>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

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
  // Under the parent's turn the child's (0, 0, 1) becomes (1, 0, 0); adding the parent's position
  // (1, 0, 0) gives (2, 0, 0).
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
  // Own Z is (0, -1, 0) and stays put under a roll about itself, while own X moves to where own Y
  // was, (0, 0, 1). A turn about the world's Z would have taken forward to (1, 0, 0) instead.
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
  // Boxes are 0.2 wide. The expected results fit a view that opens 45 degrees to each side and so
  // reaches 2 at depth 2: the box at 1.9 is inside, the one at 3 starts at 2.9 and is out.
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

// The planes are kept between calls: they must follow a move of the camera's parent and a field change.
TEST(Camera, KeptFrustumFollowsAMovedParentAndAWiderView) {
  testing_support::TestEngine t;
  engine::SceneObject& rig = t.scene().CreateObject("rig");
  engine::SceneObject& head = t.scene().CreateObject("head", &rig);
  auto& camera = head.Add<engine::Camera>();
  camera.fieldOfView = 60.0f;
  const engine::Bounds aside{{1.9f, -0.1f, 1.9f}, {2.1f, 0.1f, 2.1f}};  // 45 degrees to the right
  EXPECT_FALSE(engine::TestPlanesBounds(camera.FrustumPlanes(), aside));
  // fieldOfView is written directly, with no setter call to announce the change, so the kept
  // planes have to be checked against its value. Half the angle goes from 30 to 60 degrees, past
  // the box's 45.
  camera.fieldOfView = 120.0f;
  EXPECT_TRUE(engine::TestPlanesBounds(camera.FrustumPlanes(), aside));
  rig.SetLocalPosition({0, 0, 3});  // the box is behind now
  EXPECT_FALSE(engine::TestPlanesBounds(camera.FrustumPlanes(), aside));
  // Back at the origin first, so that the half turn alone puts the box behind.
  rig.SetLocalPosition({0, 0, 0});
  rig.SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
  EXPECT_FALSE(engine::TestPlanesBounds(camera.FrustumPlanes(), aside));
}

TEST(Transform, ReparentingUnderAFlattenedParentKeepsTheLocalScaleFinite) {
  testing_support::TestEngine t;
  engine::SceneObject& parent = t.scene().CreateObject("parent");
  parent.SetLocalScale({0, 2, 1});
  engine::SceneObject& child = t.scene().CreateObject("child");
  child.SetLocalPosition({1, 1, 1});
  child.SetLocalScale({3, 3, 3});
  // World scale 3 over the parent's 2 gives 1.5, and position 1 gives 0.5. On x a division by 0
  // would give infinity, so 0 is stored, and the child stays flat there even when the parent's x
  // scale becomes 1 below.
  child.SetParent(&parent);
  // The flattened axis maps to 0, as a point taken into the parent does; the others keep the world size.
  EXPECT_EQ(child.localScale(), glm::vec3(0, 1.5f, 3));
  EXPECT_EQ(child.localPosition(), glm::vec3(0, 0.5f, 1));
  parent.SetLocalScale({1, 2, 1});
  EXPECT_EQ(child.lossyScale(), glm::vec3(0, 3, 3));
}

// The world values as the chain gives them now, computed here without the kept ones.
engine::SceneObject::WorldPose ChainPose(const engine::SceneObject& o) {
  engine::SceneObject::WorldPose pose{o.localPosition(), o.localRotation(), o.localScale()};
  // Walks from the object to its root, at each parent scaling, then rotating, then moving the
  // position. The grouping matters as well as the order: results are compared bit by bit, and
  // regrouping floating-point products can change the last bits.
  for (const engine::SceneObject* p = o.parent(); p != nullptr; p = p->parent()) {
    pose.position = p->localPosition() + p->localRotation() * (p->localScale() * pose.position);
    pose.rotation = p->localRotation() * pose.rotation;
    pose.scale = p->localScale() * pose.scale;
  }
  return pose;
}
glm::mat4 ChainMatrix(const engine::SceneObject& o) {
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), o.localPosition()) *
                          glm::toMat4(o.localRotation()) * glm::scale(glm::mat4(1.0f), o.localScale());
  // Unlike the pose's per-axis scale, the matrix keeps the skew that a rotation under an uneven
  // scale produces. Products are grouped from the root down.
  return o.parent() != nullptr ? ChainMatrix(*o.parent()) * local : local;
}
std::uint64_t ChainStamp(const engine::SceneObject& o) {
  std::uint64_t stamp = 0;
  // A change of any ancestor can move the object in the world, so the largest stamp on the way up
  // speaks for the whole chain.
  for (const engine::SceneObject* p = &o; p != nullptr; p = p->parent())
    stamp = std::max(stamp, p->poseStamp());
  return stamp;
}

// Kept world values stand in for the fold up the chain, bit for bit, whatever was read before a change: each
// row changes poses or parents of a small tree, after reading some of its objects (which keeps their values).
TEST(Transform, KeptWorldValuesAreExactlyWhatTheParentChainGivesAfterEveryChange) {
  struct Tree {
    engine::SceneObject *root, *arm, *hand, *tip, *other;
  };
  using Change = std::function<void(Tree&)>;
  const glm::quat turn = glm::angleAxis(0.7f, glm::normalize(glm::vec3(0.3f, 1.0f, -0.2f)));
  struct Row {
    const char* what;
    // Objects are named by pointers to Tree members because the tree itself is built anew for each
    // row, after the table.
    std::vector<engine::SceneObject * Tree::*> readFirst;
    Change change;
  };
  const std::vector<Row> rows = {
      {"the root moves after the tip was read",
       {&Tree::tip},
       [](Tree& t) {
         t.root->SetLocalPosition({1.1f, 2, 3});
       }},
      {"the root turns twice, only the tip read between",
       {&Tree::tip},
       [&](Tree& t) {
         t.root->SetLocalRotation(turn);
         (void)t.tip->position();  // kept under a root changed again below
         t.root->SetLocalRotation(turn * turn);
       }},
      {"the arm is scaled",
       {&Tree::hand, &Tree::arm},
       [](Tree& t) {
         t.arm->SetLocalScale({0.5f, 2, 3});
       }},
      {"the hand is placed in the world",
       {&Tree::tip},
       [](Tree& t) {
         t.hand->SetPosition({-3, 0.25f, 9});
       }},
      {"the hand goes under the other root, keeping its world pose",
       {&Tree::tip, &Tree::other},
       [](Tree& t) { t.hand->SetParent(t.other); }},
      {"the hand goes under the other root as it stands locally",
       {&Tree::tip},
       [](Tree& t) { t.hand->SetParent(t.other, false); }},
      {"the tip becomes a root", {&Tree::tip}, [](Tree& t) { t.tip->SetParent(nullptr); }},
      {"the root is set to the rotation it has (the stamps move, the poses stay)",
       {&Tree::tip, &Tree::hand},
       [](Tree& t) { t.root->SetLocalRotation(t.root->localRotation()); }},
      {"the hand keeps its position, then the arm is scaled",
       {&Tree::tip},
       [](Tree& t) {
         t.hand->SetLocalPosition(t.hand->localPosition());
         (void)t.tip->poseStampInHierarchy();
         t.arm->SetLocalScale({2, 1, 1});
       }},
      {"the tip turns in the world, then the arm moves",
       {&Tree::tip},
       [&](Tree& t) {
         // Moving the arm afterwards shifts the tip but must leave this world rotation as it is.
         t.tip->SetRotation(turn);
         t.arm->SetLocalPosition({0, -1, 0.3f});
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    testing_support::TestEngine t;
    engine::Scene& scene = t.scene();
    Tree tree{&scene.CreateObject("root"), nullptr, nullptr, nullptr, &scene.CreateObject("other")};
    tree.arm = &scene.CreateObject("arm", tree.root);
    tree.hand = &scene.CreateObject("hand", tree.arm);
    tree.tip = &scene.CreateObject("tip", tree.hand);
    tree.root->SetLocalRotation(glm::angleAxis(0.3f, glm::vec3(0, 0, 1)));
    tree.arm->SetLocalPosition({0.1f, 0.7f, 0.2f});
    tree.arm->SetLocalScale({1.5f, 1.5f, 1.5f});
    tree.hand->SetLocalRotation(turn);
    tree.tip->SetLocalPosition({0, 0, 0.33f});
    tree.other->SetLocalPosition({4, 0, -1});
    tree.other->SetLocalRotation(glm::inverse(turn));
    // Reading a pose makes the engine keep it; without these reads the change would meet no older
    // value that has to be renewed.
    for (auto member : row.readFirst) (void)(tree.*member)->worldPose();
    row.change(tree);
    for (const engine::SceneObject* o : {tree.root, tree.arm, tree.hand, tree.tip, tree.other}) {
      SCOPED_TRACE(o->name());
      const engine::SceneObject::WorldPose expected = ChainPose(*o);
      const engine::SceneObject::WorldPose& kept = o->worldPose();
      // memcmp is stricter than ==, as it tells -0.0 from 0.0. It needs a WorldPose without
      // padding bytes, since those have no set value.
      EXPECT_EQ(std::memcmp(&expected, &kept, sizeof expected), 0);
      EXPECT_EQ(o->position(), expected.position);
      EXPECT_EQ(o->LocalToWorld(), ChainMatrix(*o));
      EXPECT_EQ(o->poseStampInHierarchy(), ChainStamp(*o));
    }
    EXPECT_EQ(scene.Validate(), "");
  }
}

}  // namespace
