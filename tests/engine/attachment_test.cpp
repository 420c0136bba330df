#include "engine/attachment.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/test_scene.hpp"

namespace {

using testing_support::TestEngine;

// Needs a target every frame and names itself as the story scripts do.
class Needy : public engine::Script {
 public:
  engine::Handle<engine::SceneObject> target;
  int reached = 0;
  std::string ErrorOwner() const override { return "Needy"; }

 protected:
  void OnFrame() override {
    if (Need(target, "target") != nullptr) ++reached;
    Need(static_cast<const int*>(nullptr), "count");
  }
};

std::vector<std::string> Errors(const engine::DevLog& log) {
  std::vector<std::string> out;
  for (const auto& line : log.lines()) {
    if (line.level == engine::DevLog::Level::Error) out.push_back(line.text);
  }
  return out;
}

TEST(Attachment, AMissingReferenceWritesOneErrorLinePerFieldOnceAndTheRestGoesOn) {
  TestEngine world;
  engine::SceneObject& o = world.scene().CreateObject("Owner");
  auto& needy = o.Add<Needy>();
  world.Frames(3);
  EXPECT_EQ(Errors(world.engine.log()),
            (std::vector<std::string>{"Needy: target is not set", "Needy: count is not set"}));

  // Once set it is reached; gone again it is not reported a second time by the same script.
  needy.target = &world.scene().CreateObject("Target");
  world.Frame();
  EXPECT_EQ(needy.reached, 1);
  world.scene().Destroy(*needy.target);
  world.Frames(2);
  EXPECT_EQ(Errors(world.engine.log()).size(), 2u);

  // A fresh script has its own record.
  o.Add<Needy>();
  world.Frame();
  EXPECT_EQ(Errors(world.engine.log()).size(), 4u);
}

TEST(Attachment, WithoutAnOwnerOfItsOwnTheLineNamesTheObject) {
  TestEngine world;
  auto& plain = world.scene().CreateObject("Lamp 3").Add<engine::Script>();
  plain.ReportOnce("has no renderer");
  plain.ReportOnce("has no renderer");
  plain.ReportMissing("light");
  EXPECT_EQ(Errors(world.engine.log()),
            (std::vector<std::string>{"'Lamp 3': has no renderer", "'Lamp 3': light is not set"}));
}

}  // namespace
