// The scripts that turn their object after another: CameraSway, RotationCopier, MoveGrab.
#include <gtest/gtest.h>

#include "engine/expect_vec.hpp"
#include "engine/rotation.hpp"
#include "interaction/camera_sway.hpp"
#include "interaction/move_grab.hpp"
#include "interaction/rotation_copier.hpp"
#include "vr/avatar_fixture.hpp"

namespace {

using testing_support::ExpectNear;
using testing_support::SameRotation;

// A parent turned so that world and local angles differ.
engine::SceneObject& TurnedChild(engine::Scene& s, const char* name) {
  engine::SceneObject& parent = s.CreateObject(std::string(name) + " Parent");
  // Turned about all three axes, so a script that writes a world rotation as a local one gives a
  // wrong result on each of them.
  parent.SetLocalRotation(engine::EulerRotation({10, 20, 30}));
  return s.CreateObject(name, &parent);
}

class OrientationTest : public testkit::AvatarTest {};

TEST_F(OrientationTest, CameraSwayTurnsItsObjectTheWayTheMainCameraLooksEveryFrame) {
  Load([](engine::Scene& s) { TurnedChild(s, "Sign").Add<interaction::CameraSway>(); });
  // The second direction looks about 79 degrees down and the third slightly up, so copying the yaw
  // alone would fail.
  for (const glm::vec3& forward : {glm::vec3(1, 0, 1), glm::vec3(0, -1, 0.2f), glm::vec3(-1, 0.5f, -1)}) {
    player.Look(testkit::kHeadPosition, forward);
    Frames(1);
    EXPECT_TRUE(SameRotation(engine.scene().Find("Sign")->rotation(), rig.head->rotation()));
  }
}

TEST_F(OrientationTest, RotationCopierTakesOnlyTheChosenWorldAnglesAfterAnimation) {
  const struct {
    bool x, y, z;
    glm::vec3 expected;
  } cases[] = {
      {false, true, false, {5, 200, 15}},
      {true, false, true, {40, 10, 60}},
      {true, true, true, {40, 200, 60}},
  };
  // The expected angles mix both objects: with only y chosen, 200 comes from the source while 5
  // and 15 stay the copy's own.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << c.y << c.z);
    Load([&](engine::Scene& s) {
      engine::SceneObject& source = TurnedChild(s, "Source");
      source.SetEulerAngles({40, 200, 60});
      engine::SceneObject& copy = TurnedChild(s, "Copy");
      copy.SetEulerAngles({5, 10, 15});
      auto& copier = copy.Add<interaction::RotationCopier>();
      copier._copyX = c.x;
      copier._copyY = c.y;
      copier._copyZ = c.z;
      copier._copyTransform = &source;
    });
    // Read straight after Load, so the copy has to happen in what Load itself runs. The pitches of
    // 5, 10 and 40 stay clear of 90 degrees, where Euler angles stop being unique.
    ExpectNear(engine.scene().Find("Copy")->eulerAngles(), c.expected, 1e-3f);
  }
}

TEST_F(OrientationTest, MoveGrabFacesTheGrabberTurningOnlyAboutTheVertical) {
  Load([this](engine::Scene& s) {
    engine::SceneObject& lever = TurnedChild(s, "Lever");
    lever.SetPosition({0, 0, 2});
    lever.Add<interaction::MoveGrab>().handPos = rig.grabbers[static_cast<size_t>(vr::HandSide::Right)];
  });
  // The right hand rests at (0.4, 1, -0.2): behind and to the right, above.
  const engine::SceneObject& lever = *engine.scene().Find("Lever");
  // (0.4, 1, -0.2) - (0, 0, 2) = (0.4, 1, -2.2). The height of 1 is left out of the yaw, which is
  // atan2(0.4, -2.2), about 169.7 degrees; pitch and roll must be 0 in world space although the
  // parent is tilted.
  const glm::vec3 toHand = testkit::RestPosition(vr::HandSide::Right) - lever.position();
  const float yaw = glm::degrees(std::atan2(toHand.x, toHand.z));
  ExpectNear(lever.eulerAngles(), {0, engine::WrapDegrees(yaw), 0}, 1e-3f);
}

}  // namespace
