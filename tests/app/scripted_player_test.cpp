/*
 * Runs short lists of scripted steps in the real scenes and compares the lines the player reports,
 * word for word and in order. A test loads a scene, builds its steps with the app helpers and
 * hands them to Play, which lets the scripted player act before each engine frame and collects
 * what it says. The scene has to be loaded before Play, because the steps look up their objects by
 * name in the running scene.
 */
#include "app/scripted_player.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "scenes/scene_fixture.hpp"
#include "vr/grabbable.hpp"

namespace {

// Scene 0 at its load, then scene 1 at its load: presses that do nothing are reported with why, and a
// press that acts is reported as done.
class ScriptedPlayerTest : public scenes_test::SceneTest {
 protected:
  // `seconds` is only an upper limit in play time: the loop ends as soon as the script is done.
  // That is asked after Step, so the frame following the last action is still simulated before a
  // test looks at the scene.
  std::vector<std::string> Play(std::vector<app::SceneVisit> run, double seconds) {
    app::ScriptedPlayer scripted(engine, std::move(run));
    std::vector<std::string> reports;
    for (double t = 0; t < seconds; t += kFrame * 1e-6) {
      scripted.BeforeFrame([&](const std::string& what) { reports.push_back(what); });
      engine.Step(kFrame);
      if (scripted.done()) break;
    }
    return reports;
  }
};

TEST_F(ScriptedPlayerTest, APressThatDoesNothingIsReportedWithWhyAndNeverAsDone) {
  using app::Append;
  using app::Steps;
  engine.LoadSceneNow(0);
  Steps tutorial = app::PressUI(0.1, "Tutorial Panel/Start", "presses \"Start\"");
  Append(tutorial, app::PressUI(0.1, "Tutorial Panel/Weiter", "presses \"Weiter\""));
  Append(tutorial, app::PressUI(0.1, "Tutorial Panel/Zurück", "presses \"Zurück\""));
  Append(tutorial, app::PressUI(0.1, "Tutorial Panel/Nowhere", "presses a button that is not there"));
  Append(tutorial, app::Carry(
                       0.1, [](engine::Scene&) { return nullptr; }, "Avatar Anchor", "carries nothing"));
  // A missing destination shows only after the take, so this one step gives two lines, the carry
  // and then what stopped it: six steps, seven reports.
  Append(tutorial, app::Carry(
                       0.1, [](engine::Scene& s) { return app::Named(s, "Boy"); }, "Nowhere",
                       "carries the boy nowhere"));
  EXPECT_EQ(Play({{0, tutorial}}, 5.0),
            (std::vector<std::string>{
                "presses \"Start\", but nothing happens: it takes no presses",
                "presses \"Weiter\"",
                "presses \"Zurück\", but nothing happens: it takes no presses",  // before the watch
                "presses a button that is not there, but nothing happens: there is no such button",
                "carries nothing, but nothing happens: there is nothing to take",
                "carries the boy nowhere",
                "can do nothing: there is no Nowhere",
            }));

  engine.LoadSceneNow(1);
  Steps story = app::PressUI(0.5, "Avatar/LeftHand/Watch/WatchCanvas/Pages/Page 2/A", "answers A");
  Append(story, app::Push(0.1, "StartButton", "starts the day"));
  Append(story, app::Push(0.1, "NoSuchButton", "presses a push button that is not there"));
  EXPECT_EQ(Play({{1, story}}, 5.0),
            (std::vector<std::string>{
                "answers A, but nothing happens: it is not shown",
                "starts the day, but nothing happens: it takes no presses",  // not before the story says so
                "presses a push button that is not there, but nothing happens: there is no such button",
            }));
  // Refused presses and missing names go to the report callback alone; the developer log has to
  // stay free of errors.
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(ScriptedPlayerTest, TheCrankTurnedAtTheWristSetsTheTurntableCoastingAndTheWristTurnsBack) {
  engine.LoadSceneNow(1);
  engine::SceneObject& turntable = *engine.scene().Find("Turntable");
  engine::SceneObject& wrist = *engine.scene().FindPath("Avatar/RightHand");
  const glm::quat table = turntable.rotation();
  const glm::quat hand = wrist.rotation();
  EXPECT_EQ(Play({{1, app::TurnAtTheWrist(0.5, "Crank", 90.0f, 9, "turns the crank")}}, 5.0),
            std::vector<std::string>{"turns the crank"});
  EXPECT_NEAR(engine.scene().Find("Crank")->eulerAngles().y, 90.0f, 1e-3f);
  // The dot product of two unit quaternions is the cosine of half the angle between them, and abs
  // is needed because q and -q are the same rotation. Below 0.99 means the table has turned by
  // more than about 16 degrees.
  EXPECT_LT(std::abs(glm::dot(turntable.rotation(), table)), 0.99f) << "it coasts on once let go";
  EXPECT_NEAR(std::abs(glm::dot(wrist.rotation(), hand)), 1.0f, 1e-6f);
  EXPECT_FALSE(engine.scene().Find("Crank")->Get<vr::Grabbable>()->IsHeld());
}

}  // namespace
