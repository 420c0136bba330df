#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "engine/script.hpp"

namespace {

using engine::PhysicsWorld;
using engine::RigidBody;

// Moves its object sideways by `shake` before every physics step, one way and back, as rounding does to a
// body that a script places in every step; `push` is added once at the next step.
// With `turn`, it turns the object about its up axis the same way instead.
class Shaker final : public engine::Script {
 public:
  float shake = 0.0f;  // metres
  float turn = 0.0f;   // radians
  glm::vec3 push{0.0f};

 protected:
  void OnPhysicsStep() override {
    shake = -shake;
    turn = -turn;
    object().SetPosition(object().position() + glm::vec3(shake, 0, 0) + push);
    if (turn != 0.0f) object().SetRotation(glm::angleAxis(turn, glm::vec3(0, 1, 0)) * object().rotation());
    push = glm::vec3(0.0f);
  }
};

struct ShakenBody {
  engine::Engine engine;
  engine::Handle<Shaker> shaker;

  ShakenBody(float shake, const glm::vec3& velocity, float turn = 0.0f) {
    engine.RegisterScene(0, [&](engine::Scene& scene) {
      engine::SceneObject& o = scene.CreateObject("Body");
      o.SetLocalPosition({11.1f, 0.8f, 5.0f});
      o.Add<engine::SphereCollider>().radius = 0.02f;
      auto& body = o.Add<RigidBody>();
      body.useGravity = false;
      body.velocity = velocity;
      shaker = &o.Add<Shaker>();
      shaker->shake = shake;
      shaker->turn = turn;
    });
    engine.LoadSceneNow(0);
  }
  engine::SceneObject& body() { return shaker->object(); }
  // The farthest the body got from where it was at the start, over `seconds` of steps.
  float Wander(double seconds) {
    const glm::vec3 from = body().position();
    float farthest = 0.0f;
    for (double t = 0; t < seconds; t += 0.02) {
      engine.Step(engine::Engine::kDefaultPhysicsStepMicros);
      farthest = std::max(farthest, glm::distance(body().position(), from));
    }
    return farthest;
  }
  // The largest angle the body turned from its rotation at the start, over `seconds` of steps.
  float Sway(double seconds) {
    const glm::quat from = body().rotation();
    float farthest = 0.0f;
    for (double t = 0; t < seconds; t += 0.02) {
      engine.Step(engine::Engine::kDefaultPhysicsStepMicros);
      const float w = std::min(1.0f, std::abs(glm::dot(body().rotation(), from)));
      farthest = std::max(farthest, 2.0f * std::acos(w));
    }
    return farthest;
  }
};

TEST(RigidBodyRest, ABodyThatStepsKeepWithinTheRestDistanceComesToRestExactly) {
  struct Case {
    const char* what;
    float shake;
    glm::vec3 velocity;
    bool rests;
  };
  const Case cases[] = {
      {"shaken by 0.05 mm", 0.5f * PhysicsWorld::kRestDistance, {0, 0, 0}, true},
      {"shaken by 0.5 mm", 5.0f * PhysicsWorld::kRestDistance, {0, 0, 0}, false},
      {"shaken by 0.05 mm while it moves at 1 mm/s",
       0.5f * PhysicsWorld::kRestDistance,
       {0, 0, 1e-3f},
       false},
  };
  for (const Case& c : cases) {
    ShakenBody s(c.shake, c.velocity);
    s.Wander(PhysicsWorld::kRestSeconds + 0.5);
    const float wander = s.Wander(10.0);
    if (c.rests) {
      EXPECT_EQ(wander, 0.0f) << c.what;
    } else {
      EXPECT_GT(wander, 0.9f * c.shake) << c.what;
    }
  }
}

// A turn that keeps the rotation's bits from one step to the next takes the answer kept with the rest
// pose; every other turn is measured afresh.
TEST(RigidBodyRest, ABodyTurnedBackAndForthWithinTheRestAngleComesToRestExactly) {
  struct Case {
    const char* what;
    float turn;
    bool rests;
  };
  const Case cases[] = {
      {"turned by 0.25 mrad", 0.25f * PhysicsWorld::kRestAngle, true},
      {"turned by 5 mrad", 5.0f * PhysicsWorld::kRestAngle, false},
  };
  for (const Case& c : cases) {
    ShakenBody s(0.0f, {0, 0, 0}, c.turn);
    s.Sway(PhysicsWorld::kRestSeconds + 0.5);
    const float sway = s.Sway(10.0);
    if (c.rests) {
      EXPECT_EQ(sway, 0.0f) << c.what;
    } else {
      EXPECT_GT(sway, 0.9f * c.turn) << c.what;
    }
  }
}

TEST(RigidBodyRest, ARestingBodyMovesOnAnyChangeBeyondTheRestDistance) {
  struct Case {
    const char* what;
    glm::vec3 push;      // once, by the script
    glm::vec3 velocity;  // set from outside
    glm::vec3 moved;     // after 1 s
  };
  constexpr float kPush = 3.0f * PhysicsWorld::kRestDistance;
  const Case cases[] = {
      {"pushed by 0.3 mm", {0, 0, kPush}, {0, 0, 0}, {0, 0, kPush}},
      {"given 0.1 m/s", {0, 0, 0}, {0, 0.1f, 0}, {0, 0.1f, 0}},
  };
  for (const Case& c : cases) {
    ShakenBody s(0.5f * PhysicsWorld::kRestDistance, {0, 0, 0});
    s.Wander(PhysicsWorld::kRestSeconds + 0.5);
    const glm::vec3 rest = s.body().position();
    s.shaker->push = c.push;
    if (c.velocity != glm::vec3(0.0f)) s.body().Get<RigidBody>()->velocity = c.velocity;
    s.Wander(1.0);
    const glm::vec3 moved = s.body().position() - rest;
    EXPECT_NEAR(moved.y, c.moved.y, 1e-5f) << c.what;
    EXPECT_NEAR(moved.z, c.moved.z, 1e-5f) << c.what;
  }
}

}  // namespace
