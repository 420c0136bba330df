/*
 * Checks point containment, trigger contacts, raycasts and rigid body motion against positions
 * worked out by hand. Each test registers a builder as scene 0, loads it at once, steps or runs
 * the engine, then finds objects by name and reads their state. Contacts arrive through a
 * recording script that writes them to a vector owned by the test. Physics advances in fixed steps
 * of 20 ms, so tests that count steps or name a frame use frames of exactly that length, while
 * those that wait for a body to settle simply run for some seconds.
 */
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

// One row of the table: a point, the margin by which the box is grown, and whether the point must
// then count as inside.
struct ContainsCase {
  const char* what;
  glm::vec3 point;
  float margin;
  bool inside;
};

// A box of size (2, 4, 6) centred at (10, 0, 0): half extents (1, 2, 3).
TEST(BoxCollider, ContainsPointCountsTheBoundaryAsInsideAndGrowsByTheMargin) {
  // The +x face lies at 10 + 1 = 11, and a margin of 0.5 moves it to 11.5. The last row lies 0.25
  // beyond the corner on each axis, about 0.43 away in a straight line, so it is inside only if
  // the margin moves each face outwards and leaves the corners square.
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
    // The thickness of 0.2 ends up along world x, so the box reaches 1 either way along z but just
    // 0.1 along x.
    box.size = {1, 1, 0.2f};  // world: 2 long along the box's x, which now points along world -z
  });
  e.LoadSceneNow(0);
  const auto* box = e.scene().Find("Box")->Get<BoxCollider>();
  // The same distance of 0.9 is inside along z and outside along x; a test that ignored the turn
  // would give the opposite answers.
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
    // The world radius is 0.5 * 2 = 1 in every direction, also along x, where the scale is 1. The
    // first two points below lie at exactly that distance from the centre.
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
  // Not owned. It has to be set before the first physics step and must outlive the scene.
  std::vector<std::string>* out = nullptr;

 protected:
  // Writes "own:other@frame", for example "Button:Tip@2". The script need not sit on the trigger:
  // the object on the other side of the pair is told as well.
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
  // A frame as long as one physics step, so frame number and step number agree in the entries.
  auto frame = [&] { e.Step(engine::Engine::kDefaultPhysicsStepMicros); };
  frame();                              // 1: apart
  // The button's near face is at 1 - 0.025 = 0.975 and the tip now reaches 0.97 + 0.01 = 0.98, an
  // overlap of 5 mm.
  tip.SetLocalPosition({0, 0, 0.97f});  // touches from the next physics step on
  frame();                              // 2: contact
  frame();                              // 3: still touching, nothing new
  // Leaving is not reported, but it has to be noticed in a step of its own; without frame 4 the
  // next touch would count as the same contact.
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
  // Moved into the box between frames. The overlap exists from here on, yet it is reported only
  // when a step looks for it.
  e.scene().Find("Tip")->SetLocalPosition({0, 0, 0});
  e.Step(15000);  // no physics step yet
  EXPECT_TRUE(contacts.empty());
  // The contact carries the number of the frame in which the step ran, 2, and 10 ms stay banked.
  e.Step(15000);  // 30 ms: one step
  EXPECT_EQ(contacts, (std::vector<std::string>{"Button:Tip@2"}));
}

}  // namespace

namespace {

// A box of size 1 on layer 3 at z = 5 turned 45 degrees about +Y, a sphere of radius 0.5 on layer 4 at z = 8.
struct RaycastFixture : testing::Test {
  // Each test gets a fresh fixture, and with it an engine whose scene is already loaded.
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
      // Being a trigger does not hide the ball from rays: the tests below expect to hit it.
      ball.Add<SphereCollider>().isTrigger = true;
    });
    e.LoadSceneNow(0);
  }
  engine::PhysicsWorld& physics() { return e.scene().physics(); }
};

TEST_F(RaycastFixture, TheNearestColliderOnAMaskedLayerWithinReachIsHit) {
  // Half the diagonal of the unit square is about 0.707, so the ray meets the box at about 4.293
  // and not at 4.5.
  const float boxFace = 5.0f - std::sqrt(0.5f);  // the turned box's corner faces the ray
  // Distances are in world units whatever the length of the direction: {0, 0, 2} still gives 8 -
  // 0.5 = 7.5. The reach is inclusive, a start inside a collider gives 0, and a zero direction is
  // an ordinary miss.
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
    // Stops the test on a mismatch, because the lines below follow the hit's collider, which means
    // something only after a hit.
    ASSERT_EQ(any, c.hit != nullptr);
    if (c.hit == nullptr) continue;
    EXPECT_EQ(hit.collider.Get()->object().name(), c.hit);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    // Holds because each ray that hits in this table points along +z.
    EXPECT_NEAR(hit.point.z, c.origin.z + c.distance, 1e-4f);
  }
}

TEST_F(RaycastFixture, InactiveCollidersAreNotHit) {
  e.scene().Find("Box")->SetActive(false);
  engine::RaycastHit hit;
  // The ray of the first row above; with the box hidden it goes on to the ball behind.
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 10, ~0u, &hit));
  EXPECT_EQ(hit.collider.Get()->object().name(), "Ball");
}

using engine::RigidBody;

// A floor (top at y = 0) and a table (top at y = 0.75) beside each other, as fixed solid colliders.
void BuildRoom(engine::Scene& scene) {
  // Neither object gets a RigidBody, which is what keeps them in place. The table covers x from
  // -0.6 to 0.6 and z from -0.4 to 0.4, so a box at x = 0.2 is above it and one at x = 1.5 or 3 is
  // beside it.
  auto& floor = scene.CreateObject("Floor").Add<BoxCollider>();
  floor.size = {20, 1, 20};
  floor.object().SetLocalPosition({0, -0.5f, 0});
  auto& table = scene.CreateObject("Table").Add<BoxCollider>();
  table.size = {1.2f, 0.05f, 0.8f};
  table.object().SetLocalPosition({0, 0.725f, 0});
}

// Adds a cube with the given edge length and then its body, and returns the body so the caller can
// set its flags before the scene wakes.
RigidBody& AddFallingBox(engine::Scene& scene, const std::string& name, const glm::vec3& at, float size) {
  engine::SceneObject& o = scene.CreateObject(name);
  o.SetLocalPosition(at);
  o.Add<BoxCollider>().size = glm::vec3(size);
  return o.Add<RigidBody>();
}

TEST(RigidBody, AComponentDroppedOverTheTableComesToRestOnItAndOneBesideItOnTheFloor) {
  struct Case {
    const char* what;
    glm::vec3 from;
    float restY;  // centre height at rest
  };
  // The centre rests half an edge, 0.05, above the surface: 0.8 on the table and 0.05 on the
  // floor.
  const Case cases[] = {
      {"over the table", {0.2f, 1.3f, 0.1f}, 0.75f + 0.05f},
      {"beside the table", {1.5f, 1.3f, 0.0f}, 0.05f},
  };
  for (const auto& c : cases) {
    engine::Engine e;
    e.RegisterScene(0, [&](engine::Scene& scene) {
      BuildRoom(scene);
      AddFallingBox(scene, "Inverter", c.from, 0.1f);
    });
    e.LoadSceneNow(0);
    e.Run(3.0);
    const engine::SceneObject& o = *e.scene().Find("Inverter");
    EXPECT_NEAR(o.position().y, c.restY, 0.005f) << c.what;
    EXPECT_NEAR(o.position().x, c.from.x, 0.005f) << c.what;
    // Height alone could be right by chance while the box is still moving, so it must also have
    // come to a stop.
    EXPECT_NEAR(glm::length(o.Get<RigidBody>()->velocity), 0.0f, 1e-3f) << c.what;
  }
}

TEST(RigidBody, ABodyAsleepOnTheTableFallsToTheFloorOnceTheTableIsGone) {
  struct Case {
    const char* what;
    // A plain function pointer, so the functions in the table cannot capture anything and get the
    // table as their argument.
    void (*takeAway)(engine::SceneObject& table);
  };
  // Four ways of losing support, none of which touches the sleeping body itself; the change to the
  // table has to wake it. The shrunk table is a 1 cm cube at x = 0, well clear of the box at x =
  // 0.2.
  const Case cases[] = {
      {"table hidden", [](engine::SceneObject& t) { t.SetActive(false); }},
      {"table moved aside",
       [](engine::SceneObject& t) {
         t.SetLocalPosition({5.0f, 0.725f, 0.0f});
       }},
      {"table collider disabled", [](engine::SceneObject& t) { t.Get<BoxCollider>()->SetEnabled(false); }},
      {"table shrunk", [](engine::SceneObject& t) { t.Get<BoxCollider>()->size = glm::vec3(0.01f); }},
  };
  for (const auto& c : cases) {
    engine::Engine e;
    e.RegisterScene(0, [&](engine::Scene& scene) {
      BuildRoom(scene);
      AddFallingBox(scene, "Inverter", {0.2f, 1.3f, 0.1f}, 0.1f);
    });
    e.LoadSceneNow(0);
    e.Run(5.0);  // long enough to fall asleep on the table
    const engine::SceneObject& o = *e.scene().Find("Inverter");
    // Without a box at rest on the table first, the fall checked below would prove nothing, so the
    // test stops here if it is missing.
    ASSERT_NEAR(o.position().y, 0.8f, 0.005f) << c.what;
    c.takeAway(*e.scene().Find("Table"));
    e.Run(2.0);
    EXPECT_NEAR(o.position().y, 0.05f, 0.005f) << c.what;
  }
}

TEST(RigidBody, ABodyWithCollidersOnItsChildrenLandsWithoutPushingItselfAway) {
  struct Case {
    const char* what;
    bool trigger;
  };
  // Solid child colliders could push the body they belong to, and trigger ones could report it as
  // a contact; both forms must leave it alone.
  for (const Case c : {Case{"solid handle", false}, Case{"trigger handle", true}}) {
    engine::Engine e;
    std::vector<std::string> contacts;
    e.RegisterScene(0, [&](engine::Scene& scene) {
      BuildRoom(scene);
      RigidBody& body = AddFallingBox(scene, "Box", {3, 0.5f, 0}, 0.2f);
      body.freezeRotation = true;
      // Inside the body's own box, on a child and a grandchild.
      engine::SceneObject& handle = scene.CreateObject("Handle", &body.object());
      handle.SetLocalPosition({0, 0.05f, 0});
      // Has no position of its own, so it lies exactly on the handle, and both lie wholly inside
      // the body's box.
      engine::SceneObject& grip = scene.CreateObject("Grip", &handle);
      for (engine::SceneObject* o : {&handle, &grip}) {
        auto& box = o->Add<BoxCollider>();
        box.size = glm::vec3(0.05f);
        box.isTrigger = c.trigger;
        o->Add<ContactRecorder>().out = &contacts;
      }
    });
    e.LoadSceneNow(0);
    e.Run(3.0);
    const engine::SceneObject& o = *e.scene().Find("Box");
    EXPECT_NEAR(o.position().y, 0.1f, 0.005f) << c.what;
    EXPECT_NEAR(o.position().x, 3.0f, 0.005f) << c.what;
    // The text ":Box@" appears only where the body's object is the other side of a contact.
    // Contacts between handle and grip, or with the floor, are not ruled out here.
    for (const std::string& contact : contacts)
      EXPECT_EQ(contact.find(":Box@"), std::string::npos) << contact;
  }
}

TEST(RigidBody, ABodyWithRotationFrozenKeepsItsRotationWhereAFreeOneTurnsFlat) {
  // A box turned 30 degrees about z lands on a corner: a free one tips over, a frozen one keeps its turn.
  const glm::quat tilted = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
  for (const bool frozen : {true, false}) {
    engine::Engine e;
    e.RegisterScene(0, [&](engine::Scene& scene) {
      BuildRoom(scene);
      RigidBody& body = AddFallingBox(scene, "Box", {3, 0.5f, 0}, 0.2f);
      body.freezeRotation = frozen;
      body.object().SetLocalRotation(tilted);
    });
    e.LoadSceneNow(0);
    e.Run(3.0);
    const engine::SceneObject& o = *e.scene().Find("Box");
    // The angle between the starting turn and the present one, in whatever direction the box went.
    const float turned = glm::degrees(glm::angle(o.rotation() * glm::inverse(tilted)));
    if (frozen) {
      EXPECT_NEAR(turned, 0.0f, 1e-3f);
      // A box of edge 0.2 held at 30 degrees rests with its centre at 0.1 * (cos 30 + sin 30),
      // about 0.137, so the limit of 0.2 is met only after falling from 0.5.
      EXPECT_LT(o.position().y, 0.2f);  // it still fell
    } else {
      // Lying flat means 30 degrees back or 60 degrees on, so both outcomes clear this limit.
      EXPECT_GT(turned, 10.0f);
    }
  }
}

TEST(RigidBody, AKinematicBodyIgnoresGravityAndADisabledOneStaysWhereItIs) {
  for (const bool kinematic : {true, false}) {
    engine::Engine e;
    e.RegisterScene(0, [&](engine::Scene& scene) {
      RigidBody& a = AddFallingBox(scene, "A", {0, 5, 0}, 0.1f);
      a.isKinematic = kinematic;
      // The body is disabled, not its collider, and before the scene wakes. The height is compared
      // exactly below, so it must not be moved at all.
      AddFallingBox(scene, "B", {2, 5, 0}, 0.1f).SetEnabled(false);
    });
    e.LoadSceneNow(0);
    e.Run(0.5);
    // One check for both runs: a free body must drop more than 1 m in the half second, a kinematic
    // one must not.
    EXPECT_EQ(e.scene().Find("A")->position().y < 4.0f, !kinematic) << "kinematic " << kinematic;
    EXPECT_EQ(e.scene().Find("B")->position().y, 5.0f);
  }
}

// Adds a rope-like node at run time: the body first, then its sphere, as the cable's nodes are built.
class NodeSpawner final : public engine::Script {
 public:
  // One node is made for each position, named "Node 0", "Node 1" and so on.
  std::vector<glm::vec3> at;
  // The defaults let a node collide with everything; the test replaces them in the builder, before
  // OnStart reads them.
  std::uint32_t group = 1, mask = ~0u;

 protected:
  // Runs in the first frame, when the scene is already live. Each body therefore exists for a
  // moment without a collider, and the radius and filter are set after the sphere was added, so
  // the physics has to take them up from there.
  void OnStart() override {
    for (size_t i = 0; i < at.size(); ++i) {
      engine::SceneObject& node = scene().CreateObject("Node " + std::to_string(i));
      node.SetLocalPosition(at[i]);
      auto& body = node.Add<RigidBody>();
      body.freezeRotation = true;
      auto& sphere = node.Add<SphereCollider>();
      sphere.radius = 0.05f;
      sphere.collisionGroup = group;
      sphere.collisionMask = mask;
    }
  }
};

TEST(RigidBody, NodesAddedAtRunTimeLandOnTheFloorAndAFilterKeepsThemFromMeetingEachOther) {
  struct Case {
    const char* what;
    std::uint32_t group, mask;
    float upperRestY;
  };
  // The rope case uses this bit as its group and clears it from the mask, so nodes ignore each
  // other but still meet the floor.
  constexpr std::uint32_t kRope = 2;
  const Case cases[] = {
      {"nodes that meet stack up", 1, ~0u, 0.15f},
      {"rope nodes pass through each other", kRope, ~kRope, 0.05f},
  };
  for (const auto& c : cases) {
    engine::Engine e;
    e.RegisterScene(0, [&](engine::Scene& scene) {
      BuildRoom(scene);
      auto& spawner = scene.CreateObject("Spawner").Add<NodeSpawner>();
      // The centres are 0.12 apart, more than two radii, so the nodes do not overlap at the start.
      // Stacked, the upper one rests at 0.05 + 0.1 = 0.15.
      spawner.at = {{3, 0.3f, 0}, {3, 0.42f, 0}};
      spawner.group = c.group;
      spawner.mask = c.mask;
    });
    e.LoadSceneNow(0);
    e.Run(3.0);
    EXPECT_NEAR(e.scene().Find("Node 0")->position().y, 0.05f, 0.005f) << c.what;
    EXPECT_NEAR(e.scene().Find("Node 1")->position().y, c.upperRestY, 0.005f) << c.what;
  }
}

// Sets its body's velocity, or its object's position, before every physics step.
class Driver final : public engine::Script {
 public:
  // Chooses which of the two is written, so each run tests one of them alone.
  bool setPosition = false;

 protected:
  void OnPhysicsStep() override {
    if (setPosition) {
      object().SetPosition({0, 10, 0});
    } else {
      object().Get<RigidBody>()->velocity = {1, 0, 0};
    }
  }
};

TEST(RigidBody, PositionAndVelocitySetInAPhysicsStepCallbackTakeEffectInThatStep) {
  for (const bool setPosition : {false, true}) {
    engine::Engine e;
    e.RegisterScene(0, [&](engine::Scene& scene) {
      RigidBody& body = AddFallingBox(scene, "Body", {0, 10, 0}, 0.1f);
      body.useGravity = false;
      body.object().Add<Driver>().setPosition = setPosition;
      // Set once, while the position is reset before each step; the body must keep this velocity
      // through those resets for the last step to move it.
      if (setPosition) body.velocity = {0, -1, 0};
    });
    e.LoadSceneNow(0);
    e.Run(1.0, engine::Engine::kDefaultPhysicsStepMicros);  // 50 steps
    const glm::vec3 p = e.scene().Find("Body")->position();
    if (setPosition) {
      EXPECT_NEAR(p.y, 10.0f - 0.02f, 1e-4f);  // put back before each step, then one step of fall
    } else {
      // Fifty steps of 0.02 s at 1 m/s make 1 m. A velocity that took effect one step late would
      // leave the body 0.02 short.
      EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    }
  }
}

// Drag takes `drag * dt` of the velocity in each step, with the drag the body has at that step.
TEST(RigidBody, DragSlowsABodyByItsShareInEachStepAndAChangedDragTakesEffectAtTheNextStep) {
  engine::Engine e;
  e.RegisterScene(0, [&](engine::Scene& scene) {
    RigidBody& body = AddFallingBox(scene, "Body", {0, 10, 0}, 0.1f);
    body.useGravity = false;
    body.velocity = {100, 0, 0};  // far above the speed under which the library lets a body fall asleep
  });
  e.LoadSceneNow(0);
  RigidBody& body = *e.scene().Find("Body")->Get<RigidBody>();
  float expected = 100.0f;
  for (const float drag : {0.5f, 0.0f, 2.0f, 0.5f}) {
    body.drag = drag;
    e.Run(1.0, engine::Engine::kDefaultPhysicsStepMicros);  // 50 steps
    // With drag 0.5 each step keeps 0.99 of the speed, so 100 falls to about 60.5 in 50 steps.
    // Drag 0 leaves it there, drag 2 keeps 0.96 a step and brings it to about 7.9, and the last
    // second ends near 4.75.
    expected *= std::pow(1.0f - drag * 0.02f, 50.0f);
    EXPECT_NEAR(body.velocity.x, expected, 1e-3f) << "drag " << drag;
  }
}

TEST(PhysicsWorld, AFingerTipTouchesASmallButtonExactlyAtTheTouchingDistance) {
  // A 3 cm push button and a finger tip of 8 mm radius: the margin must not make them touch early or late.
  struct Case {
    const char* what;
    glm::vec3 tip;
    bool touches;
  };
  // Half the button's edge plus the tip's radius, 0.023, is the centre distance at which they
  // touch face to face.
  const float reach = 0.015f + 0.008f;
  // In the last row the tip's centre is 0.006 beyond the edge on both axes, about 0.0085 away in a
  // straight line. That is more than the 0.008 radius, although the two bounding boxes overlap.
  const Case cases[] = {
      {"face to face at the touching distance", {reach - 1e-5f, 0, 0}, true},
      {"half a millimetre short of the face", {reach + 5e-4f, 0, 0}, false},
      {"pressing into the top", {0, reach - 0.003f, 0}, true},
      {"beside an edge, within the bounds' reach", {reach - 0.002f, reach - 0.002f, 0}, false},
  };
  for (const auto& c : cases) {
    engine::Engine e;
    std::vector<std::string> contacts;
    e.RegisterScene(0, [&](engine::Scene& scene) {
      auto& button = scene.CreateObject("Button").Add<BoxCollider>();
      button.size = glm::vec3(0.03f);
      button.isTrigger = true;
      button.object().Add<ContactRecorder>().out = &contacts;
      auto& tip = scene.CreateObject("Tip").Add<SphereCollider>();
      tip.radius = 0.008f;
      tip.object().SetLocalPosition(c.tip);
    });
    e.LoadSceneNow(0);
    // A single step is enough: an overlap present from the start is reported as a new contact.
    e.Step(engine::Engine::kDefaultPhysicsStepMicros);
    EXPECT_EQ(!contacts.empty(), c.touches) << c.what;
  }
}

TEST(PhysicsWorld, TriggerBeginsComeOncePerPairAndStepInCreationOrder) {
  // T1 and T2 are triggers; A touches both, B touches T1; T1 is also touched by two colliders of one object.
  engine::Engine e;
  std::vector<std::string> contacts;
  e.RegisterScene(0, [&](engine::Scene& scene) {
    // Makes a named sphere with its own recorder, so both sides of a contact write an entry. The
    // creation order B, T2, T1, A differs from the order of the names.
    auto sphere = [&](const char* name, glm::vec3 at, bool trigger) -> engine::SceneObject& {
      engine::SceneObject& o = scene.CreateObject(name);
      o.SetLocalPosition(at);
      auto& s = o.Add<SphereCollider>();
      s.radius = 0.5f;
      s.isTrigger = trigger;
      o.Add<ContactRecorder>().out = &contacts;
      return o;
    };
    sphere("B", {-0.8f, 0, 0}, false);
    sphere("T2", {0.8f, 0, 5}, true);
    sphere("T1", {0, 0, 0}, true);
    engine::SceneObject& a = sphere("A", {0.8f, 0, 4.5f}, false);
    // The centre is an offset from A's position, which puts this box at the origin, in the middle
    // of T1; A's sphere is far from it. B overlaps the box as well, but neither is a trigger, so
    // no entry is expected.
    a.Add<BoxCollider>().center = {-0.8f, 0, -4.5f};  // a second collider of A, inside T1
  });
  e.LoadSceneNow(0);
  // The later two steps must add nothing, which is why each expected entry carries frame 1.
  for (int i = 0; i < 3; ++i) e.Step(engine::Engine::kDefaultPhysicsStepMicros);
  // Pairs by the creation order of their earlier collider, then of the later: (B,T1), (T2,A), (T1,A box).
  const std::vector<std::string> expected = {"B:T1@1", "T1:B@1", "T2:A@1", "A:T2@1", "T1:A@1", "A:T1@1"};
  EXPECT_EQ(contacts, expected);
}

TEST(PhysicsWorld, ARaycastSeesAnObjectMovedSinceTheLastStep) {
  engine::Engine e;
  e.RegisterScene(0, [](engine::Scene& scene) { scene.CreateObject("Ball").Add<SphereCollider>(); });
  e.LoadSceneNow(0);
  e.Step(engine::Engine::kDefaultPhysicsStepMicros);
  // No step follows the move. With the ball's old place at the origin the ray would start inside
  // it and report 0 instead of 10 - 0.5 = 9.5.
  e.scene().Find("Ball")->SetLocalPosition({0, 0, 10});
  engine::RaycastHit hit;
  ASSERT_TRUE(e.scene().physics().Raycast({0, 0, 0}, {0, 0, 1}, 20, ~0u, &hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
}

}  // namespace
