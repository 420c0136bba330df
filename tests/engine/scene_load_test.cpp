#include <gtest/gtest.h>

#include "test_scene.hpp"

namespace {

using testing_support::Recorder;

struct Survivor {
  static inline int value = 0;  // a process-wide value: survives every load
};

class LoadProbe : public engine::Script {
 public:
  std::vector<std::string>* log = nullptr;
  engine::Routine Forever() {
    for (;;) co_await engine::NextFrame();
  }

 protected:
  void OnStart() override { StartRoutine(Forever()); }
  void OnDisable() override { log->push_back(object().name() + ":Disable"); }
};

TEST(SceneLoad, TheLastRequestOfAFrameWinsAndHappensAtItsEnd) {
  std::vector<std::string> log;
  engine::Engine e;
  std::vector<int> built;
  for (int index : {0, 1, 2}) {
    e.RegisterScene(index, [&, index](engine::Scene& s) {
      built.push_back(index);
      s.CreateObject("scene" + std::to_string(index)).Add<LoadProbe>().log = &log;
    });
  }
  e.LoadSceneNow(0);
  e.Step(20000);
  Survivor::value = 42;

  e.LoadScene(1);
  e.LoadScene(2);
  EXPECT_EQ(e.scene().buildIndex(), 0) << "a load waits for the end of the frame";
  e.Step(20000);

  EXPECT_EQ(e.scene().buildIndex(), 2);
  EXPECT_EQ(built, (std::vector<int>{0, 2}));
  EXPECT_EQ(log, (std::vector<std::string>{"scene0:Disable"}));
  EXPECT_EQ(e.routines().size(), 0u) << "unloading ends the routines of the old scene";
  EXPECT_EQ(Survivor::value, 42);
  EXPECT_NE(e.scene().Find("scene2"), nullptr);
  EXPECT_EQ(e.scene().Find("scene0"), nullptr);
}

TEST(SceneLoad, AnUnknownBuildIndexIsAnErrorLineAndKeepsTheScene) {
  engine::Engine e;
  e.RegisterScene(0, [](engine::Scene& s) { s.CreateObject("only"); });
  e.LoadSceneNow(0);
  e.LoadScene(7);
  e.Step(20000);
  EXPECT_EQ(e.scene().buildIndex(), 0);
  EXPECT_EQ(e.log().lines().back().level, engine::DevLog::Level::Error);
}

TEST(SceneLoad, InstantiateNamesTheCopyAndWakesItAfterItsBuild) {
  std::vector<std::string> log;
  testing_support::TestEngine t;
  const engine::ObjectTemplate panel{"Panel", [&](engine::SceneObject& o) {
                                       o.Add<Recorder>(log, "copy");
                                       EXPECT_TRUE(log.empty());
                                     }};
  engine::SceneObject& copy = t.scene().Instantiate(panel);
  EXPECT_EQ(copy.name(), "Panel(Clone)");
  EXPECT_EQ(log, (std::vector<std::string>{"copy:Create", "copy:Enable"}));
}

}  // namespace
