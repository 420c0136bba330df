/*
 * Tests three kinds of lookup: objects by a slash-separated path of names, materials by name, and
 * an object's attachment through a KeptGet that is reused between calls. Each test builds a small
 * scene, then asks for things that are there, are not there, or have been replaced or freed since.
 * The shared rule is that an answer has to fit the scene as it is now, not as it was at an earlier
 * call.
 */
#include <gtest/gtest.h>

#include "engine/renderer.hpp"
#include "test_scene.hpp"

namespace {

using engine::SceneObject;

TEST(SceneLookup, APathFollowsNamesFromTheRootsThroughInactiveObjects) {
  testing_support::TestEngine t([](engine::Scene& s) {
    SceneObject& house = s.CreateObject("House");
    SceneObject& lamp = s.CreateObject("Lamp 3", &house);
    lamp.SetActive(false);
    s.CreateObject("Light", &lamp).SetTag("first");
    s.CreateObject("Light", &lamp).SetTag("second");
    s.CreateObject("Light");                  // a root of the same name
    s.CreateObject("", &s.CreateObject(""));  // unnamed objects are never a step of a path
    // If empty names were matched, "House/" would find this object and "/" the unnamed pair above.
    s.CreateObject("", &house);
  });
  engine::Scene& s = t.scene();
  struct Case {
    const char* path;
    const char* expectedName;  // nullptr: not found
  };
  // A path starts at a root and goes down one child per name: "Lamp 3" alone fails as it is no
  // root, and "House/Light" fails as the lamp between them is left out.
  for (const Case c :
       {Case{"House", "House"}, Case{"House/Lamp 3", "Lamp 3"}, Case{"House/Lamp 3/Light", "Light"},
        Case{"Light", "Light"}, Case{"House/Light", nullptr}, Case{"House/Lamp 3/Light/More", nullptr},
        Case{"Lamp 3", nullptr}, Case{"", nullptr}, Case{"House//Lamp 3", nullptr}, Case{"House/", nullptr},
        Case{"House/Lamp 3/", nullptr}, Case{"/", nullptr}, Case{"/House", nullptr}}) {
    SceneObject* found = s.FindPath(c.path);
    if (c.expectedName == nullptr) {
      EXPECT_EQ(found, nullptr) << c.path;
    } else {
      ASSERT_NE(found, nullptr) << c.path;
      EXPECT_EQ(found->name(), c.expectedName) << c.path;
    }
  }
  EXPECT_EQ(s.FindPath("House/Lamp 3/Light")->tag(), "first") << "the first child of a name is taken";
  EXPECT_EQ(s.FindPath("House/Lamp 3/Light")->parent()->parent(), s.Find("House"));
  EXPECT_EQ(s.Find("House")->FindPath("Lamp 3/Light"), s.FindPath("House/Lamp 3/Light"));
}

// Reads its renderer's shared material when destroyed: the material must still be there during an unload.
struct ReadsMaterialOnDestroy : engine::Script {
  glm::vec4* seen = nullptr;
  void OnDestroy() override { *seen = object().Get<engine::Renderer>()->sharedMaterial()->color(); }
};

TEST(SceneMaterials, SharedMaterialsAreTheScenesOwnAndOutliveItsRenderersAtUnload) {
  // Outside the engine and declared before it, so the script can still write here while its scene
  // is unloaded or the engine is destroyed.
  glm::vec4 seen{0.0f};
  engine::Engine e;
  e.RegisterScene(0, [&](engine::Scene& s) {
    engine::Material& idle = s.AddMaterial("Idle");
    idle.SetMainColor({0.25f, 0.5f, 0.75f, 1.0f});
    // The second call hands back the same material with its colour untouched, as the value read at
    // the unload shows.
    EXPECT_EQ(&s.AddMaterial("Idle"), &idle) << "one material per name";
    SceneObject& o = s.CreateObject("Device");
    o.Add<engine::Renderer>().SetSharedMaterials({&idle, s.FindMaterial("Idle")});
    o.Add<ReadsMaterialOnDestroy>().seen = &seen;
  });
  e.RegisterScene(1, [](engine::Scene&) {});
  e.LoadSceneNow(0);
  EXPECT_EQ(e.scene().FindMaterial("Glass"), nullptr);
  e.LoadSceneNow(1);
  EXPECT_EQ(seen, glm::vec4(0.25f, 0.5f, 0.75f, 1.0f));
  EXPECT_EQ(e.scene().FindMaterial("Idle"), nullptr) << "freed with the scene that owned it";
  e.LoadSceneNow(0);
  EXPECT_NE(e.scene().FindMaterial("Idle"), nullptr);
}

}  // namespace

namespace {

struct Part final : engine::Attachment {
  explicit Part(int n) : number(n) {}
  int number;
};

// A kept lookup gives what Get finds, whatever happened to the object's attachments since the last call.
TEST(SceneLookup, AKeptGetFindsWhatGetFindsAfterAddsAndDestroys) {
  testing_support::TestEngine t([](engine::Scene& s) { s.CreateObject("o"); });
  engine::SceneObject& o = *t.scene().Find("o");
  engine::SceneObject& other = t.scene().CreateObject("other");
  other.Add<Part>(9);
  engine::KeptGet<Part> kept;
  auto same = [&](const char* when) {
    // The first call may have to search again; the second is asked with nothing changed in between
    // and must give the same.
    EXPECT_EQ(kept.Of(o), o.Get<Part>()) << when;
    EXPECT_EQ(kept.Of(o), o.Get<Part>()) << when << ", asked again";
  };
  same("none yet");
  Part& first = o.Add<Part>(1);
  same("one added");
  o.Add<Part>(2);
  same("a second added behind it");
  t.scene().Destroy(first);
  // Between the request and the frame that carries it out, only agreement with Get is checked, not
  // which part is found.
  same("the first being destroyed");
  t.Frame();
  same("the first destroyed");
  EXPECT_EQ(kept.Of(o)->number, 2);
  EXPECT_EQ(kept.Of(other)->number, 9) << "asked for another object";
  same("back on the first object");
}

}  // namespace
