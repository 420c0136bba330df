/*
 * Checks that turning an object along a camera's view gives the same rotation with a memo as
 * without one. A single memo lives through a list of changes to the camera, the display and its
 * parents, so a stale result shows up at the step whose input the memo missed. Each step makes one
 * change, turns with the memo, puts the starting rotation back and turns again without it.
 */
#include "interaction/view_facing.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <glm/gtc/constants.hpp>

#include "engine/test_scene.hpp"

namespace {

using testing_support::TestEngine;

struct FacingChange {
  const char* what;
  std::function<void()> change;
};

// A display two levels under the root, turned along a camera's view with a memo; after every change its
// rotation must be the one a fresh turn from the same starting rotation gives, bit for bit.
TEST(ViewFacing, AKeptTurnEqualsAFreshTurnAfterEveryChangeOfItsInputs) {
  engine::SceneObject *stand = nullptr, *arm = nullptr, *display = nullptr, *other = nullptr,
                      *camera = nullptr;
  TestEngine t([&](engine::Scene& s) {
    stand = &s.CreateObject("Stand");
    arm = &s.CreateObject("Arm", stand);
    arm->SetLocalPosition({0.3f, 1.2f, 0.1f});
    display = &s.CreateObject("Display", arm);
    display->SetLocalPosition({0, 0.1f, 0.05f});
    other = &s.CreateObject("Other");
    // This object is turned so that moving the display under it brings in a parent rotation
    // different from the arm's.
    other->SetRotation(glm::angleAxis(0.4f, glm::vec3(1, 0, 0)));
    camera = &s.CreateObject("Camera");
    camera->SetPosition({0, 1.6f, -1});
  });
  auto turnBy = [](const glm::vec3& axis, float radians) {
    // angleAxis needs a unit axis, and axes such as (1, 1, 0) are passed in unnormalized.
    return glm::angleAxis(radians, glm::normalize(axis));
  };
  // The changes add up: none is undone before the next, so the order of the entries matters.
  const FacingChange changes[] = {
      {"nothing", [] {}},
      {"nothing again", [] {}},
      {"the camera turns",
       [&] {
         camera->SetRotation(turnBy({0, 1, 0.2f}, 0.7f));
       }},
      {"the camera rolls",
       [&] {
         camera->SetRotation(turnBy({0, 0.1f, 1}, 0.3f) * camera->rotation());
       }},
      {"the parent turns",
       [&] {
         arm->SetLocalRotation(turnBy({1, 1, 0}, 0.5f));
       }},
      {"the grandparent turns",
       [&] {
         stand->SetLocalRotation(turnBy({0, 1, 0}, -1.1f));
       }},
      {"the display moves",
       [&] {
         display->SetLocalPosition({0.2f, -0.1f, 0.4f});
       }},
      {"the display is turned by hand",
       [&] {
         display->SetLocalRotation(turnBy({1, 0, 1}, 2.0f));
       }},
      {"the display goes under another parent", [&] { display->SetParent(other, false); }},
      {"the camera turns back",
       [&] {
         // This repeats the rotation of the first camera turn, but the display now has another
         // parent and local rotation, so a result remembered for that camera rotation alone would
         // be wrong.
         camera->SetRotation(turnBy({0, 1, 0.2f}, 0.7f));
       }},
  };
  interaction::ViewFacingMemo memo;
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    // Frames at rest first, so that only the change itself can tell the memo to turn afresh.
    for (int rest = 0; rest < 2; ++rest) interaction::FaceAlongView(*display, *camera, memo);
    c.change();
    // Read after the change, because one of the changes sets this very rotation.
    const glm::quat before = display->localRotation();
    interaction::FaceAlongView(*display, *camera, memo);
    const glm::quat kept = display->localRotation();
    // Without this the second turn would start from the already turned display, not from the same
    // rotation as the first.
    display->SetLocalRotation(before);
    interaction::FaceAlongView(*display, *camera);
    const glm::quat fresh = display->localRotation();
    // Comparing bytes is stricter than comparing values: 0.0 and -0.0 differ here, and so do q and
    // -q, though they describe the same rotation.
    EXPECT_EQ(std::memcmp(&kept, &fresh, sizeof kept), 0)
        << "kept " << kept.w << " " << kept.x << " " << kept.y << " " << kept.z << ", fresh " << fresh.w
        << " " << fresh.x << " " << fresh.y << " " << fresh.z;
  }
}

}  // namespace
