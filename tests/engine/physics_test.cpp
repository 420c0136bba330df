#include "engine/physics.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/script.hpp"

namespace {

using engine::BoxCollider;
using engine::SphereCollider;

struct ContainsCase {
  const char* what;
  glm::vec3 point;
  float margin;
  bool inside;
};

// A box of size (2, 4, 6) centred at (10, 0, 0): half extents (1, 2, 3).
TEST(BoxCollider, ContainsPointCountsTheBoundaryAsInsideAndGrowsByTheMargin) {
  const ContainsCase cases[] = {
      {"centre", {10, 0, 0}, 0.0f, true},
      {"on the +x face", {11, 0, 0}, 0.0f, true},
      {"on the -y face", {10, -2, 0}, 0.0f, true},
      {"on a corner", {11, 2, 3}, 0.0f, true},
      {"just past the +x face", {11.001f, 0, 0}, 0.0f, false},
      {"on the face grown by the margin", {11.5f, 0, 0}, 0.5f, true},
      {"past the face grown by the margin", {11.502f, 0, 0}, 0.5f, false},
      {"a corner grown by the margin", {11.25f, 2.25f, 3.25f}, 0.25f, true},
  };
  engine::Engine e;
  e.RegisterScene(0, [](engine::Scene& scene) {
    auto& box = scene.CreateObject("Box").Add<BoxCollider>();
    box.object().SetLocalPosition({10, 0, 0});
    box.size = {2, 4, 6};
  });
  e.LoadSceneNow(0);
  const auto* box = e.scene().Find("Box")->Get<BoxCollider>();
  for (const auto& c : cases) {
    EXPECT_EQ(box->ContainsPoint(c.point, c.margin), c.inside) << c.what;
  }
}

TEST(BoxCollider, ContainsPointWorksInTheBoxesOwnTurnedAndScaledAxes) {
  engine::Engine e;
  e.RegisterScene(0, [](engine::Scene& scene) {
    auto& box = scene.CreateObject("Box").Add<BoxCollider>();
    box.object().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    box.object().SetLocalScale({2, 1, 1});
    box.size = {1, 1, 0.2f};  // world: 2 long along the box's x, which now points along world -z
  });
  e.LoadSceneNow(0);
  const auto* box = e.scene().Find("Box")->Get<BoxCollider>();
  EXPECT_TRUE(box->ContainsPoint({0, 0, 0.9f}));
  EXPECT_TRUE(box->ContainsPoint({0, 0, -0.9f}));
  EXPECT_FALSE(box->ContainsPoint({0.9f, 0, 0}));
  EXPECT_TRUE(box->ContainsPoint({0.09f, 0, 0}));
}

TEST(SphereCollider, ContainsPointCountsTheScaledBoundaryAsInside) {
  engine::Engine e;
  e.RegisterScene(0, [](engine::Scene& scene) {
    auto& sphere = scene.CreateObject("Sphere").Add<SphereCollider>();
    sphere.object().SetLocalPosition({0, 1, 0});
    sphere.object().SetLocalScale({1, 2, 1});  // the largest axis scales the radius
    sphere.radius = 0.5f;
  });
  e.LoadSceneNow(0);
  const auto* sphere = e.scene().Find("Sphere")->Get<SphereCollider>();
  EXPECT_TRUE(sphere->ContainsPoint({1, 1, 0}));
  EXPECT_TRUE(sphere->ContainsPoint({0, 0, 0}));
  EXPECT_FALSE(sphere->ContainsPoint({1.001f, 1, 0}));
}

// Records every contact its object's trigger hears of.
class ContactRecorder final : public engine::Script {
 public:
  std::vector<std::string>* out = nullptr;

 protected:
  void OnTriggerContact(engine::Collider& other) override {
    out->push_back(object().name() + ":" + other.object().name() + "@" +
                   std::to_string(engine().frameCount()));
  }
};

TEST(PhysicsWorld, ATriggerHearsOfAColliderOnceWhenItStartsTouchingAndAgainAfterItLeft) {
  engine::Engine e;
  std::vector<std::string> contacts;
  e.RegisterScene(0, [&](engine::Scene& scene) {
    engine::SceneObject& button = scene.CreateObject("Button");
    button.SetLocalPosition({0, 0, 1});
    auto& box = button.Add<BoxCollider>();
    box.size = glm::vec3(0.05f);
    box.isTrigger = true;
    button.Add<ContactRecorder>().out = &contacts;
    engine::SceneObject& tip = scene.CreateObject("Tip");
    tip.Add<SphereCollider>().radius = 0.01f;
  });
  e.LoadSceneNow(0);
  engine::SceneObject& tip = *e.scene().Find("Tip");
  auto frame = [&] { e.Step(engine::Engine::kDefaultPhysicsStepMicros); };
  frame();                              // 1: apart
  tip.SetLocalPosition({0, 0, 0.97f});  // touches from the next physics step on
  frame();                              // 2: contact
  frame();                              // 3: still touching, nothing new
  tip.SetLocalPosition({0, 0, 0});
  frame();  // 4: apart
  tip.SetLocalPosition({0.02f, 0, 1});
  frame();  // 5: contact again
  EXPECT_EQ(contacts, (std::vector<std::string>{"Button:Tip@2", "Button:Tip@5"}));
}

TEST(PhysicsWorld, AFrameShorterThanThePhysicsStepReportsNoContactUntilAStepRuns) {
  engine::Engine e;
  std::vector<std::string> contacts;
  e.RegisterScene(0, [&](engine::Scene& scene) {
    auto& box = scene.CreateObject("Button").Add<BoxCollider>();
    box.isTrigger = true;
    box.object().Add<ContactRecorder>().out = &contacts;
    scene.CreateObject("Tip").Add<SphereCollider>().object().SetLocalPosition({5, 0, 0});
  });
  e.LoadSceneNow(0);
  e.scene().Find("Tip")->SetLocalPosition({0, 0, 0});
  e.Step(15000);  // no physics step yet
  EXPECT_TRUE(contacts.empty());
  e.Step(15000);  // 30 ms: one step
  EXPECT_EQ(contacts, (std::vector<std::string>{"Button:Tip@2"}));
}

}  // namespace

namespace {

// A box of size 1 on layer 3 at z = 5 turned 45 degrees about +Y, a sphere of radius 0.5 on layer 4 at z = 8.
struct RaycastFixture : testing::Test {
  engine::Engine e;
  RaycastFixture() {
    e.RegisterScene(0, [](engine::Scene& scene) {
      engine::SceneObject& box = scene.CreateObject("Box");
      box.SetLayer(3);
      box.SetPosition({0, 0, 5});
      box.SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
      box.Add<BoxCollider>();
      engine::SceneObject& ball = scene.CreateObject("Ball");
      ball.SetLayer(4);
      ball.SetPosition({0, 0, 8});
      ball.Add<SphereCollider>().isTrigger = true;
    });
    e.LoadSceneNow(0);
  }
  engine::PhysicsWorld& physics() { return e.scene().physics(); }
};

TEST_F(RaycastFixture, TheNearestColliderOnAMaskedLayerWithinReachIsHit) {
  const float boxFace = 5.0f - std::sqrt(0.5f);  // the turned box's corner faces the ray
  const struct {
    const char* what;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    std::uint32_t mask;
    const char* hit;  // nullptr: no hit
    float distance;
  } cases[] = {
      {"both layers: the box is nearer", {0, 0, 0}, {0, 0, 1}, 10, (1u << 3) | (1u << 4), "Box", boxFace},
      {"the box's layer masked out", {0, 0, 0}, {0, 0, 2}, 10, 1u << 4, "Ball", 7.5f},
      {"too short to reach the box", {0, 0, 0}, {0, 0, 1}, 4.0f, ~0u, nullptr, 0},
      {"exactly reaching the sphere", {0, 0, 6}, {0, 0, 1}, 1.5f, 1u << 4, "Ball", 1.5f},
      {"starting inside the sphere", {0, 0, 8}, {0, 0, 1}, 1.0f, ~0u, "Ball", 0.0f},
      {"pointing away", {0, 0, 0}, {0, 0, -1}, 100, ~0u, nullptr, 0},
      {"passing beside both", {2, 0, 0}, {0, 0, 1}, 100, ~0u, nullptr, 0},
      {"no direction", {0, 0, 0}, {0, 0, 0}, 100, ~0u, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::RaycastHit hit;
    const bool any = physics().Raycast(c.origin, c.direction, c.maxDistance, c.mask, &hit);
    ASSERT_EQ(any, c.hit != nullptr);
    if (c.hit == nullptr) continue;
    EXPECT_EQ(hit.collider.Get()->object().name(), c.hit);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit.point.z, c.origin.z + c.distance, 1e-4f);
  }
}

TEST_F(RaycastFixture, InactiveCollidersAreNotHit) {
  e.scene().Find("Box")->SetActive(false);
  engine::RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 10, ~0u, &hit));
  EXPECT_EQ(hit.collider.Get()->object().name(), "Ball");
}

}  // namespace
