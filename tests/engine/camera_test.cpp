/*
 * Checks how the scene picks its main camera and how a camera's frustum keeps or rejects boxes.
 * Each test registers a builder for scene 0, loads it at once and then queries the scene the
 * builder filled. The frustum tests pass the loaded camera's planes with world-space boxes to
 * TestPlanesBounds, so pose, field of view and aspect are checked through the outcome rather than
 * plane by plane.
 */
#include "engine/camera.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.hpp"

namespace {

using engine::Bounds;

TEST(Scene, MainCameraIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
  engine::Engine e;
  e.RegisterScene(0, [](engine::Scene& scene) {
    // Each of the three objects before Main misses one condition: the tag, an enabled camera or an
    // active object. They come first, so a search that ignored a condition would return the wrong
    // one.
    scene.CreateObject("Untagged").Add<engine::Camera>();
    engine::SceneObject& off = scene.CreateObject("Disabled");
    off.SetTag("MainCamera");
    off.Add<engine::Camera>().SetEnabled(false);
    engine::SceneObject& inactive = scene.CreateObject("Inactive");
    inactive.SetTag("MainCamera");
    inactive.Add<engine::Camera>();
    inactive.SetActive(false);
    engine::SceneObject& main = scene.CreateObject("Main");
    main.SetTag("MainCamera");
    main.Add<engine::Camera>();
  });
  e.LoadSceneNow(0);
  ASSERT_NE(e.scene().MainCamera(), nullptr);
  EXPECT_EQ(e.scene().MainCamera()->object().name(), "Main");
  e.scene().Find("Main")->SetTag("Untagged");
  EXPECT_EQ(e.scene().MainCamera(), nullptr);
}

struct FrustumCase {
  const char* what;
  Bounds box;
  bool visible;
};

// A camera at the origin looking along +Z, 90 degrees wide both ways, near 0.1, far 100.
TEST(Camera, FrustumPlanesKeepABoxUnlessItLiesWhollyOutsideOnePlane) {
  // At 90 degrees the view reaches as far sideways as it does ahead. The box off to the right
  // starts at x = 5.2, beyond its greatest depth of 5.1, so it is out; the straddling one starts
  // at 4.9 and stays in.
  const FrustumCase cases[] = {
      {"ahead", {{-0.1f, -0.1f, 4.9f}, {0.1f, 0.1f, 5.1f}}, true},
      {"behind", {{-0.1f, -0.1f, -5.1f}, {0.1f, 0.1f, -4.9f}}, false},
      {"off to the right", {{5.2f, -0.1f, 4.9f}, {5.4f, 0.1f, 5.1f}}, false},
      {"off to the left", {{-5.4f, -0.1f, 4.9f}, {-5.2f, 0.1f, 5.1f}}, false},
      {"above", {{-0.1f, 5.2f, 4.9f}, {0.1f, 5.4f, 5.1f}}, false},
      {"straddling the right plane", {{4.9f, -0.1f, 4.9f}, {5.3f, 0.1f, 5.1f}}, true},
      {"beyond the far plane", {{-0.1f, -0.1f, 100.5f}, {0.1f, 0.1f, 101.0f}}, false},
      {"between the eye and the near plane", {{-0.01f, -0.01f, 0.01f}, {0.01f, 0.01f, 0.05f}}, false},
      {"around the camera", {{-1, -1, -1}, {1, 1, 1}}, true},
  };
  engine::Engine e;
  e.RegisterScene(0, [](engine::Scene& scene) {
    auto& camera = scene.CreateObject("Camera").Add<engine::Camera>();
    camera.fieldOfView = 90.0f;
    camera.nearPlane = 0.1f;
    camera.farPlane = 100.0f;
  });
  e.LoadSceneNow(0);
  const auto planes = e.scene().Find("Camera")->Get<engine::Camera>()->FrustumPlanes();
  for (const auto& c : cases) EXPECT_EQ(engine::TestPlanesBounds(planes, c.box), c.visible) << c.what;
}

TEST(Camera, FrustumPlanesFollowTheCamerasPoseAndAspect) {
  engine::Engine e;
  e.RegisterScene(0, [](engine::Scene& scene) {
    auto& camera = scene.CreateObject("Camera").Add<engine::Camera>();
    camera.object().SetLocalPosition({0, 0, 10});
    camera.object().SetLocalRotation(
        glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));  // looks along -Z
    camera.fieldOfView = 60.0f;
    camera.aspect = 2.0f;  // wider than high
  });
  e.LoadSceneNow(0);
  const auto planes = e.scene().Find("Camera")->Get<engine::Camera>()->FrustumPlanes();
  auto at = [](glm::vec3 p) { return Bounds{p - glm::vec3(0.01f), p + glm::vec3(0.01f)}; };
  EXPECT_TRUE(engine::TestPlanesBounds(planes, at({0, 0, 5})));
  // The camera stands at z = 10 and faces -Z, so z = 15 lies behind it.
  EXPECT_FALSE(engine::TestPlanesBounds(planes, at({0, 0, 15})));
  // 5 ahead the view reaches 2.89 up and down and 5.77 to each side.
  EXPECT_TRUE(engine::TestPlanesBounds(planes, at({4.5f, 0, 5})));
  // The same 4.5 that passed sideways fails upwards: the height is 5 * tan(30 degrees) = 2.89, and
  // the aspect of 2 widens only the sides.
  EXPECT_FALSE(engine::TestPlanesBounds(planes, at({0, 4.5f, 5})));
}

}  // namespace
