/*
 * Checks a bar that grows with the panels put on the charge anchors, together with its number and
 * its log lines. SetUp adds two such anchors, the bar and its label to the energy scene and runs
 * one frame; the tests then place and take off panels and read the text, the scale and the
 * filtered log.
 */
#include "energy/charge_battery_fill.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "energy_scene.hpp"

namespace energy_test {
namespace {

using ::testing::ElementsAre;

class ChargeBatteryFillScene : public EnergyScene {
 protected:
  void SetUp() override {
    EnergyScene::SetUp();
    SceneOptions options;
    options.extra = [this](engine::Scene& scene) {
      AddAnchor(scene, "SolarPanelAnchor", 0, {20.0f, 0.0f, 5.0f});
      AddAnchor(scene, "SolarPanelAnchor", 1, {20.0f, 0.0f, 6.0f});
      SceneObject& bar = scene.CreateObject("Fill");
      // The height of 4 must be gone after the load, where the tests expect 0; the width and depth
      // of 0.5 must stay.
      bar.SetLocalScale({0.5f, 4.0f, 0.5f});
      auto& fill = bar.Add<energy::ChargeBatteryFill>();
      // The text counts charge and the bar counts panels: two panels read "6" but give a height of
      // 2.
      fill.solarCharge = 3;
      fill.chargeText = &scene.CreateObject("FillText").Add<engine::TextLabel>();
      fill_ = &fill;
    };
    Load(options);
    Frame();
  }
  glm::vec3 FillScale() { return engine_.scene().Find("Fill")->localScale(); }
  std::vector<std::string> FillLog() {
    std::vector<std::string> out;
    for (const auto& l : engine_.log().lines()) {
      // Keeps the anchor messages and the lines made only of digits and minus signs, which are the
      // charge values written after them.
      if (l.text.find("CHARGE ANCHOR") != std::string::npos ||
          l.text.find_first_not_of("-0123456789") == std::string::npos)
        out.push_back(l.text);
    }
    return out;
  }

  engine::Handle<energy::ChargeBatteryFill> fill_;
};

TEST_F(ChargeBatteryFillScene, CountsPanelsOnItsAnchorsAndGrowsOneUnitEach) {
  EXPECT_EQ(FillScale(), glm::vec3(0.5f, 0.0f, 0.5f));
  EXPECT_EQ(Text("FillText"), "0");

  Place(Panel(0), Anchor("SolarPanelAnchor", 0));
  Place(Panel(1), Anchor("SolarPanelAnchor", 1));
  EXPECT_EQ(Text("FillText"), "6");
  EXPECT_EQ(FillScale(), glm::vec3(0.5f, 2.0f, 0.5f));

  TakeOff(Panel(0));
  EXPECT_EQ(Text("FillText"), "3");
  EXPECT_EQ(FillScale(), glm::vec3(0.5f, 1.0f, 0.5f));
  EXPECT_THAT(FillLog(), ElementsAre("PLACED IN CHARGE ANCHOR - PLUS CHARGE", "3",
                                     "PLACED IN CHARGE ANCHOR - PLUS CHARGE", "6",
                                     "REMOVED FROM CHARGE ANCHOR - MINUS CHARGE", "3"));
  // One panel is still on a charge anchor here, yet the house's balance counts none.
  EXPECT_EQ(Em().placedModules, 0.0f);
}

TEST_F(ChargeBatteryFillScene, IgnoresOtherAnchors) {
  Place(Panel(0), Anchor("SolarSouth"));
  TakeOff(Panel(0));
  EXPECT_EQ(Text("FillText"), "0");
  EXPECT_EQ(FillScale().y, 0.0f);
  EXPECT_THAT(FillLog(), ::testing::IsEmpty());
}

// Kept as designed: a removal at 0 takes the count below 0, and from then on the fill stands still.
TEST_F(ChargeBatteryFillScene, ARemovalAtZeroGoesBelowZeroAndStopsTheFill) {
  // While disabled the script misses the placement, so the later removal is subtracted from 0: 0 -
  // 3 gives "-3" and a height of -1.
  fill_->SetEnabled(false);
  Place(Panel(0), Anchor("SolarPanelAnchor", 0));
  fill_->SetEnabled(true);
  TakeOff(Panel(0));
  EXPECT_EQ(Text("FillText"), "-3");
  EXPECT_EQ(FillScale().y, -1.0f);

  Place(Panel(1), Anchor("SolarPanelAnchor", 1));
  EXPECT_EQ(Text("FillText"), "-3");
  EXPECT_EQ(FillScale().y, -1.0f);
}

}  // namespace
}  // namespace energy_test
