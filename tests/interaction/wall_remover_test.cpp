#include "interaction/wall_remover.hpp"

#include <gtest/gtest.h>

#include "interaction/interaction_fixture.hpp"

namespace {

using vr::HandSide;

// A wall with three bricks, hidden while a hand is inside a 1 m box centred at (0, 1, 2).
class WallRemoverTest : public testkit::InteractionTest {
 protected:
  void SetUp() override {
    InteractionTest::SetUp();
    Load([](engine::Scene& s) {
      engine::SceneObject& zone = s.CreateObject("Zone");
      zone.SetLocalPosition({0, 1, 2});
      auto& box = zone.Add<engine::BoxCollider>();
      box.isTrigger = true;
      engine::SceneObject& wall = s.CreateObject("Wall");
      for (const char* brick : {"Brick 0", "Brick 1", "Brick 2"}) s.CreateObject(brick, &wall);
      wall.child(1)->SetActive(false);  // shown again like the others: each frame sets every child
      wall.Add<interaction::WallRemover>()._handBoxValidPos = &box;
    });
  }
  // Which bricks are active, as a string of 0 and 1.
  std::string Bricks() {
    std::string out;
    const engine::SceneObject* wall = engine.scene().Find("Wall");
    for (size_t i = 0; i < wall->childCount(); ++i) out += wall->child(i)->activeSelf() ? '1' : '0';
    return out;
  }
};

TEST_F(WallRemoverTest, AHandInsideTheBoxOrOnItsFaceHidesEveryChildInThatFrameAndLeavingShowsThem) {
  EXPECT_EQ(Bricks(), "111");
  const struct {
    const char* what;
    HandSide hand;
    glm::vec3 at;
    const char* bricks;
  } cases[] = {
      {"right hand at the centre", HandSide::Right, {0, 1, 2}, "000"},
      {"left hand on the near face", HandSide::Left, {0, 1, 1.5f}, "000"},
      {"left hand just outside", HandSide::Left, {0, 1, 1.499f}, "111"},
      {"right hand on a corner", HandSide::Right, {0.5f, 1.5f, 2.5f}, "000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    player.SetHandPosition(c.hand, c.at);
    Frames(1);
    EXPECT_EQ(Bricks(), c.bricks);
    Withdraw(c.hand);
    EXPECT_EQ(Bricks(), "111");
  }
}

}  // namespace
