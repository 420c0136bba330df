#include "interaction/wrist_display.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/animator.hpp"
#include "engine/rotation.hpp"
#include "engine/test_scene.hpp"
#include "interaction/interaction_fixture.hpp"
#include "interaction/view_facing.hpp"

namespace {

using interaction::WristDisplay;
using vr::HandSide;

constexpr int kCanvasLayer = 5;
constexpr glm::vec3 kAhead{0.0f, 0.0f, 1.0f};  // the view of the fixture's avatar

struct PanelDef {
  float tilt = 0.0f;  // degrees between the panel's up and the view
  float openAngle = 30.0f;
  float gazeDistance = 1.0f;  // from the camera to the collider's centre
  int colliderLayer = kCanvasLayer;
};

// The panel's object with its up along the view (tilted about Y), and a 0.2 box on the canvas layer ahead.
class WristDisplayTest : public testkit::InteractionTest {
 protected:
  void LoadPanel(const PanelDef& def) {
    Load([this, def](engine::Scene& scene) {
      engine::SceneObject& target = scene.CreateObject("WristCollider");
      target.SetLocalPosition(testkit::kHeadPosition + kAhead * def.gazeDistance);
      target.SetLayer(def.colliderLayer);
      auto& box = target.Add<engine::BoxCollider>();
      box.size = glm::vec3(0.2f);
      engine::SceneObject& canvas = scene.CreateObject("WristCanvas");
      canvas.SetLocalPosition(testkit::kHeadPosition + kAhead);
      engine::SceneObject& panel = scene.CreateObject("WristPanel");
      panel.SetLocalRotation(
          engine::EulerRotation({90, def.tilt, 0}));  // up turned onto the view, then tilted
      auto& d = panel.Add<WristDisplay>();
      d.openAngle = def.openAngle;
      d.infoCanvas = &canvas;
      d.wristCanvasAnimator = &canvas.Add<engine::Animator>();
      d.canvasLayer = 1u << kCanvasLayer;
      d.canvasCollider = &box;
      display_ = &d;
    });
  }
  bool Shown() const { return display_->wristCanvasAnimator->GetBool("CanvasActive?"); }
  engine::SceneObject& panel() { return display_->object(); }

  engine::Handle<WristDisplay> display_;
};

struct PanelCase {
  const char* what;
  PanelDef def;
  const char* leftPose;
  bool shown;
};

TEST_F(WristDisplayTest, ThePanelShowsOnlyWithinTheAngleOnAGazeHitAndWithTheLeftHandInItsDefaultPose) {
  const PanelCase cases[] = {
      {"view along the up axis", {}, "Default", true},
      {"29 degrees off", {.tilt = 29}, "Default", true},
      {"31 degrees off", {.tilt = 31}, "Default", false},
      {"an angle equal to openAngle", {.openAngle = 0}, "Default", false},
      {"collider 9.9 ahead", {.gazeDistance = 9.9f}, "Default", true},
      {"collider beyond 10", {.gazeDistance = 10.2f}, "Default", false},
      {"collider on another layer", {.colliderLayer = 3}, "Default", false},
      {"left hand pointing", {}, "Pointing", false},
  };
  for (const PanelCase& c : cases) {
    SCOPED_TRACE(c.what);
    LoadPanel(c.def);
    rig.controller->SetDefaultPoseOverride(HandSide::Left, c.leftPose);
    Frames(2);  // the late frame update reads the pose for the next frame update
    EXPECT_EQ(Shown(), c.shown);
  }
}

// Seen straight along the panel's up axis the cosine may round just above 1; the angle must still read 0.
TEST_F(WristDisplayTest, AViewStraightAlongTheUpAxisOpensTheWristPanelFromAnyDirection) {
  LoadPanel({.openAngle = 1.0f, .gazeDistance = 0.05f});  // the box around the camera: every ray hits it
  int overOne = 0;
  for (int yaw = 0; yaw < 360; yaw += 7) {
    for (int pitch = -80; pitch <= 80; pitch += 9) {
      const glm::quat view =
          engine::EulerRotation({static_cast<float>(pitch), static_cast<float>(yaw), 0.0f});
      rig.head->SetRotation(view);
      // The panel's up along the head's forward: a quarter turn about its own X.
      panel().SetRotation(view * engine::EulerRotation({90, 0, 0}));
      const glm::vec3 f = rig.head->forward();
      if (glm::dot(f / glm::length(f), panel().up()) > 1.0f) ++overOne;
      Frames(1);
      ASSERT_TRUE(Shown()) << "yaw " << yaw << ", pitch " << pitch;
    }
  }
  EXPECT_GT(overOne, 0) << "the table no longer holds a view whose cosine rounds above 1";
  EXPECT_EQ(interaction::ViewAngle({0, 1, 0}, {0, 1, 0}), 0.0f);
  EXPECT_FLOAT_EQ(interaction::ViewAngle({0, -1, 0}, {0, 1, 0}), 180.0f);
  EXPECT_FLOAT_EQ(interaction::ViewAngle({0, 0, 0}, {0, 1, 0}), 90.0f) << "no view direction";
}

TEST_F(WristDisplayTest, LeavingThePanelClearsTheFlagAndLogsAUS0_35SecondsLaterWithThePoseEveryFrame) {
  LoadPanel({});
  Frames(1);
  ASSERT_TRUE(Shown());
  engine.log().Clear();
  rig.head->SetRotation(engine::EulerRotation({0, 90, 0}));  // looking away
  Frames(1);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(engine.log().Texts(), std::vector<std::string>{"HandPoseName: Default"});
  Frames(17);
  EXPECT_FALSE(engine.log().Contains("AUS"));
  Frames(1);
  EXPECT_TRUE(engine.log().Contains("AUS"));
}

TEST_F(WristDisplayTest, CanvasAndColliderTurnToLookTheWayTheCameraLooks) {
  LoadPanel({});
  const glm::quat view = engine::EulerRotation({10, 20, 30});
  rig.head->SetRotation(view);
  Frames(1);
  const glm::vec3 collider = display_->canvasCollider->object().position();
  const glm::vec3 canvas = display_->infoCanvas->position();
  const glm::vec3 expected = glm::normalize(canvas + view * glm::vec3(0, 0, 1) - collider);
  const glm::vec3 actual = display_->canvasCollider->object().forward();
  EXPECT_NEAR(glm::dot(actual, expected), 1.0f, 1e-5f);
}

TEST(WristDisplayWithoutAvatar, DoesNothingAndLogsNothing) {
  testing_support::TestEngine t(
      [](engine::Scene& scene) { scene.CreateObject("WristPanel").Add<WristDisplay>().openAngle = 180.0f; });
  t.Frames(30);
  EXPECT_TRUE(t.engine.log().lines().empty());
}

}  // namespace
