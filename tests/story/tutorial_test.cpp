/*
 * Tests the tutorial's step value and what hangs on it: slides, grabbable figures, watch, halos,
 * buttons and the start of the story. Most tests load scene 0 with the full room, act through
 * simulated hands or call the tutorial directly, then run frames before reading the result. A grab
 * leads to step 2, a placement on the avatar anchor to step 3 and opening the watch to step 4, so
 * checks within a test build on the ones before. The chosen voice and the watch switch are static,
 * so the fixtures reset them between tests. The last two tests use a smaller fixture to cover
 * unset references and a refused scene load.
 */
#include "story/tutorial.hpp"
#include "engine/process_wide.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/camera.hpp"
#include "interaction/rotate_self.hpp"
#include "scenes/tutorial/tutorial_room.hpp"
#include "story/tutorial_fixture.hpp"

namespace {

using interaction::HoloWatch;
using story::Tutorial;
using vr::HandSide;

class TutorialTest : public testkit::TutorialTest {
 protected:
  // The haptic log keeps growing during a test, so callers compare this count with one taken
  // earlier instead of expecting a fixed number.
  size_t LeftClicks() {
    return static_cast<size_t>(
        std::count_if(Haptics().begin(), Haptics().end(),
                      [](const vr::HapticClick& c) { return c.hand == HandSide::Left; }));
  }
  // Needs at least one active spinner object under the boy, since the first match is taken
  // unchecked. A stopped spinner is still found, which lets the tests read its active flag as
  // false.
  interaction::RotateSelf& BoySpinner() {
    return *room.boy->object().FindAllActiveInChildren<interaction::RotateSelf>()[0];
  }
};

// The first use: at load the tutorial shows slide 0 and lets the player only step forward.
TEST_F(TutorialTest, AtLoadOnlySlideZeroShowsAndOnlyForwardCanBePressed) {
  EXPECT_EQ(tutorial().tutorialStep, 0);
  EXPECT_TRUE(Shown("Slide 0"));
  for (const char* slide : {"Slide 1", "Slide 2", "Slide 3", "Slide 4", "Slide 5"})
    EXPECT_FALSE(Shown(slide));
  EXPECT_TRUE(room.forwardButton->interactable);
  EXPECT_FALSE(room.backButton->interactable);
  EXPECT_FALSE(room.startButton->interactable);
  EXPECT_FALSE(HoloWatch::enableWatch);
  EXPECT_FALSE(room.watchActivationButton->interactable);
  EXPECT_FALSE(room.boy->grabbable);
  EXPECT_FALSE(room.girl->grabbable);
  EXPECT_FALSE(tutorial().haloAnchorBoy->activeSelf());
  EXPECT_FALSE(tutorial().haloAnchorGirl->activeSelf());
  // The order counts as well as the text: the last frame must end with exactly these three lines
  // in this sequence.
  EXPECT_EQ(LastFrameLines(3),
            (std::vector<std::string>{"WATCH ACTIVE: False", "BAND ACTIVE: False", "Avatar Index = 0"}));
  EXPECT_TRUE(engine.log().lines().size() % 3 == 0) << "three lines a frame, nothing else";
  EXPECT_EQ(room.boy->currentAnchor(), room.startAnchorBoy.Get());
  EXPECT_EQ(room.girl->currentAnchor(), room.startAnchorGirl.Get());
}

// The whole choice of the narrator through real grab events.
TEST_F(TutorialTest, ChoosingTheBoyRunsTheStepsThroughRealGrabEvents) {
  Forward();
  ASSERT_EQ(tutorial().tutorialStep, 1);
  ASSERT_TRUE(room.boy->grabbable);

  SCOPED_TRACE("take the boy from his start anchor");
  Take(*room.boy);
  EXPECT_EQ(tutorial().tutorialStep, 2);
  EXPECT_EQ(room.boy->currentAnchor(), nullptr);
  // Take has already run one frame with the grab; the preview is read after one more.
  Frames(1);
  EXPECT_TRUE(tutorial().anchorBoy->activeSelf())
      << "his preview shows while he is held and no voice is chosen";
  EXPECT_FALSE(tutorial().anchorGirl->activeSelf());

  SCOPED_TRACE("drop him in free space: he glides back onto his start anchor");
  LetGoAt(kFreeSpace);
  EXPECT_EQ(tutorial().tutorialStep, 1);
  EXPECT_EQ(room.boy->currentAnchor(), room.startAnchorBoy.Get());
  // The anchor is assigned at once while the figure is still on its way, so currentAnchor alone
  // does not tell that he has arrived. The position matches only after the smooth placement time
  // has passed.
  EXPECT_NE(room.boy->object().position(), room.startAnchorBoy->object().position());
  Seconds(vr::GrabManager::kSmoothPlacementSeconds);
  EXPECT_EQ(room.boy->object().position(), room.startAnchorBoy->object().position());
  EXPECT_FALSE(tutorial().anchorBoy->activeSelf());

  SCOPED_TRACE("place him on the avatar anchor");
  // Taken before the placement so that the later checks count only the clicks the tutorial adds:
  // one per notice, giving +1 here and +2 after the second placement.
  const size_t hapticsBefore = LeftClicks();
  PlaceOnAvatarAnchor(*room.boy);
  EXPECT_EQ(tutorial().tutorialStep, 3);
  // Voice 1 stands for the boy and 2 for the girl; 0 means that no voice is chosen.
  EXPECT_EQ(Tutorial::voiceIndex, 1);
  EXPECT_EQ(room.boy->currentAnchor(), room.avatarAnchor.Get());
  EXPECT_TRUE(tutorial().notification->activeSelf());
  EXPECT_EQ(engine.audioLog().PlayedClips(), (std::vector<std::string>{"Notification"}));
  EXPECT_EQ(LeftClicks(), hapticsBefore + 1);
  EXPECT_TRUE(BoySpinner().active);
  EXPECT_TRUE(room.startButton->interactable);
  EXPECT_TRUE(HoloWatch::enableWatch);
  EXPECT_TRUE(room.watchActivationButton->interactable);
  EXPECT_TRUE(tutorial().anchorBoy->activeSelf());

  SCOPED_TRACE("take him off again");
  const glm::quat spinnerStart = room.startAnchorBoy->object().rotation();
  // The spinner must have left its start rotation first, otherwise the check after the take could
  // not tell a reset from a spinner that never moved.
  Frames(10);
  EXPECT_NE(BoySpinner().object().rotation(), spinnerStart) << "the propeller turns";
  Take(*room.boy);
  EXPECT_EQ(tutorial().tutorialStep, 2);
  EXPECT_EQ(Tutorial::voiceIndex, 0);
  EXPECT_FALSE(BoySpinner().active);
  EXPECT_EQ(BoySpinner().object().rotation(), spinnerStart);
  EXPECT_FALSE(tutorial().notification->activeSelf());
  EXPECT_FALSE(HoloWatch::enableWatch);
  EXPECT_FALSE(room.startButton->interactable);

  SCOPED_TRACE("back on the avatar anchor, then the watch activation");
  // The boy is still in the right hand from the take above, so only the release is needed;
  // PlaceOnAvatarAnchor would grab him a second time.
  LetGoAt(room.avatarAnchor->object().position());
  EXPECT_EQ(tutorial().tutorialStep, 3);
  EXPECT_EQ(LeftClicks(), hapticsBefore + 2) << "each placement before the activation notifies";
  EXPECT_EQ(engine.audioLog().PlayedClips().size(), 2u);
  PressWatchButton();
  EXPECT_TRUE(room.watch->IsOpen());
  EXPECT_FALSE(tutorial().notification->activeSelf()) << "the open watch hides the marker";
  // Opening the watch moves the step from 3 to 4 and from then on changes where a placement leads,
  // as the next section shows.
  EXPECT_EQ(tutorial().tutorialStep, 4);
  EXPECT_TRUE(room.backButton->interactable);
  EXPECT_TRUE(room.forwardButton->interactable);
  EXPECT_TRUE(Shown("Slide 4"));

  SCOPED_TRACE("a later placement leads to step 4 without a notice");
  Take(*room.boy);
  EXPECT_EQ(tutorial().tutorialStep, 2);
  LetGoAt(room.avatarAnchor->object().position());
  // The same placement gave step 3 before the watch was opened. Clip and click counts stay at
  // their earlier values, so the notice belongs to the time before the activation.
  EXPECT_EQ(tutorial().tutorialStep, 4);
  EXPECT_EQ(Tutorial::voiceIndex, 1);
  EXPECT_EQ(engine.audioLog().PlayedClips().size(), 2u);
  EXPECT_EQ(LeftClicks(), hapticsBefore + 2);
  EXPECT_FALSE(tutorial().notification->activeSelf());
}

// Uses a ball that is neither figure to separate what depends on the grab itself, on the anchor's
// tag and on which object is held.
TEST_F(TutorialTest, AnyGrabSetsStepTwoAndAnchorsWithOtherTagsChangeNothing) {
  engine::Scene& scene = engine.scene();
  engine::SceneObject& ball = scene.CreateObject("Ball");
  ball.SetPosition({0, 1.2f, 0.4f});
  auto& grabbable = ball.Add<vr::Grabbable>();
  engine::SceneObject& shelf = scene.CreateObject("Shelf");
  shelf.SetTag("Shelf");
  shelf.SetPosition({0.1f, 1.3f, 0.2f});
  shelf.Add<vr::PlacementAnchor>();
  Forward();
  Take(grabbable);
  EXPECT_EQ(tutorial().tutorialStep, 2);
  LetGoAt(shelf.position());
  ASSERT_NE(grabbable.currentAnchor(), nullptr);
  EXPECT_EQ(tutorial().tutorialStep, 2) << "a placement on another anchor changes nothing";
  Take(grabbable);
  LetGoAt(kFreeSpace);
  // Unlike the figures, which glide back to their start anchors, the ball stays without an anchor
  // after a release in free space.
  EXPECT_EQ(grabbable.currentAnchor(), nullptr);
  EXPECT_EQ(tutorial().tutorialStep, 1) << "a release of any object ends at step 1 with no figure placed";
  EXPECT_EQ(room.boy->currentAnchor(), room.startAnchorBoy.Get());

  // Placed on the avatar anchor by code, an object that is no figure chooses no voice.
  ASSERT_TRUE(rig.grabManager->PlaceOnAnchor(grabbable, *room.avatarAnchor));
  // The step follows from the anchor and the voice from the figure, so the ball reaches step 3
  // while the voice stays 0.
  EXPECT_EQ(tutorial().tutorialStep, 3);
  EXPECT_EQ(Tutorial::voiceIndex, 0);
}

// The grab happens while the tutorial is disabled, so step 1 does not become 2. The boy still
// returns to his start anchor, which shows that his return does not depend on the tutorial having
// heard the grab.
TEST_F(TutorialTest, ADisabledTutorialHearsNoGrabEvents) {
  Forward();
  tutorial().SetEnabled(false);
  Take(*room.boy);
  EXPECT_EQ(tutorial().tutorialStep, 1);
  tutorial().SetEnabled(true);
  LetGoAt(kFreeSpace);
  EXPECT_EQ(tutorial().tutorialStep, 1);
  EXPECT_EQ(room.boy->currentAnchor(), room.startAnchorBoy.Get());
}

// With the boy still placed, releasing the girl in free space ends at step 2, not at step 1 as it
// does when no figure is placed. His voice stays chosen throughout.
TEST_F(TutorialTest, TakingTheGirlWhileTheBoyStandsOnTheAvatarAnchorKeepsHerPreviewOff) {
  Forward();
  PlaceOnAvatarAnchor(*room.boy);
  ASSERT_EQ(tutorial().tutorialStep, 3);
  Take(*room.girl);
  Frames(1);
  EXPECT_EQ(tutorial().tutorialStep, 2);
  EXPECT_FALSE(HoloWatch::enableWatch);
  EXPECT_FALSE(tutorial().anchorGirl->activeSelf());
  LetGoAt(kFreeSpace);
  EXPECT_EQ(room.girl->currentAnchor(), room.startAnchorGirl.Get());
  EXPECT_EQ(tutorial().tutorialStep, 2);
  EXPECT_EQ(Tutorial::voiceIndex, 1);
}

TEST_F(TutorialTest, TheGirlOnTheAvatarAnchorChoosesVoiceTwo) {
  Forward();
  PlaceOnAvatarAnchor(*room.girl);
  EXPECT_EQ(Tutorial::voiceIndex, 2);
  EXPECT_TRUE(tutorial().anchorGirl->activeSelf());
  EXPECT_FALSE(tutorial().anchorBoy->activeSelf());
}

TEST_F(TutorialTest, AHaloShowsOnlyWhileAHandIsCloserThanItsReach) {
  Forward();
  const glm::vec3 halo = tutorial().haloAnchorBoy->position();
  struct Row {
    float distance;
    bool shown;
  };
  // The limit is exclusive: 0.39 shows the halo, while exactly 0.4 already hides it. The hand is
  // offset along one axis, so the row's number is the distance itself.
  for (const Row row : {Row{0.39f, true}, Row{0.4f, false}, Row{0.6f, false}}) {
    player.SetHandPosition(HandSide::Left, halo - glm::vec3(0, 0, row.distance));
    Frames(1);
    EXPECT_EQ(tutorial().haloAnchorBoy->activeSelf(), row.shown) << row.distance;
    EXPECT_FALSE(tutorial().haloAnchorGirl->activeSelf());
  }
}

// What the step value alone decides; a hand rests near both halos.
TEST_F(TutorialTest, TheStepDecidesSlidesFiguresWatchAndHalos) {
  // The rows include -1 and 6, which have no slide, to fix the behaviour outside 0 to 5. Figures
  // can be grabbed from step 1 to 4, the watch is on from 3 upwards and the halos from 1 upwards,
  // so at step 5 the halos still show although the figures are locked.
  struct Row {
    int step;
    int slide;  // -1: none
    bool figuresGrabbable;
    bool watch;
    bool halos;
  };
  const Row rows[] = {
      {-1, -1, false, false, false}, {0, 0, false, false, false}, {1, 1, true, false, true},
      {2, 2, true, false, true},     {3, 3, true, true, true},    {4, 4, true, true, true},
      {5, 5, false, true, true},     {6, -1, false, true, true},
  };
  // Both hands sit right on the halos, so distance never hides one and a difference between rows
  // comes from the step alone.
  player.SetHandPosition(HandSide::Left, tutorial().haloAnchorBoy->position());
  player.SetHandPosition(HandSide::Right, tutorial().haloAnchorGirl->position());
  Frames(1);
  for (const Row& row : rows) {
    tutorial().SetTutorialStep(row.step);
    Frames(1);
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(Shown("Slide " + std::to_string(k)), k == row.slide) << "step " << row.step << " slide " << k;
    }
    EXPECT_EQ(room.boy->grabbable, row.figuresGrabbable) << row.step;
    EXPECT_EQ(room.girl->grabbable, row.figuresGrabbable) << row.step;
    EXPECT_EQ(HoloWatch::enableWatch, row.watch) << row.step;
    EXPECT_EQ(room.watchActivationButton->interactable, row.watch) << row.step;
    EXPECT_EQ(tutorial().haloAnchorBoy->activeSelf(), row.halos) << row.step;
    EXPECT_EQ(tutorial().haloAnchorGirl->activeSelf(), row.halos) << row.step;
  }
}

// TutorialBack is called directly because the back button cannot be pressed at load. The step is
// not held at 0, so it is set back before the fade is tested.
TEST_F(TutorialTest, BackFromStepZeroGivesMinusOneAndForwardFadesThePanelOnlyOnce) {
  tutorial().TutorialBack();
  EXPECT_EQ(tutorial().tutorialStep, -1);
  tutorial().SetTutorialStep(0);
  Frames(1);
  auto* label = tutorial().setAvatarPosition->FindAllActiveInChildren<engine::TextLabel>()[0];
  auto* image = tutorial().setAvatarPosition->Get<engine::UIImage>();
  Forward();
  EXPECT_EQ(tutorial().tutorialStep, 1);
  Seconds(Tutorial::kPanelFadeSeconds);
  EXPECT_EQ(label->color.w, 0.0f);
  EXPECT_EQ(image->color.w, 0.0f);
  // The panel becomes transparent but stays active, so its alpha and not its active state tells
  // whether it can be seen.
  EXPECT_TRUE(tutorial().setAvatarPosition->activeSelf());
  // Serves as a marker: a second fade would pull the alpha down again, so an exact 1 after a
  // further second shows that none ran.
  label->color.w = 1.0f;
  tutorial().TutorialForward();
  Seconds(1.0);
  EXPECT_EQ(tutorial().tutorialStep, 2);
  EXPECT_EQ(label->color.w, 1.0f);
}

TEST_F(TutorialTest, TheAvatarPositionPanelFacesAlongTheViewAndKeepsItsRoll) {
  engine::SceneObject& panel = *tutorial().setAvatarPosition;
  panel.SetEulerAngles({0, 0, 10});
  // Normalised because it is compared with the panel's forward direction, which has length 1.
  const glm::vec3 view = glm::normalize(glm::vec3(0.5f, -0.3f, 1.0f));
  player.Look(testkit::kHeadPosition, view);
  Frames(2);
  EXPECT_NEAR(glm::distance(panel.forward(), view), 0.0f, 1e-4f);
  EXPECT_NEAR(panel.eulerAngles().z, 10.0f, 1e-3f);
}

// The turn is kept for inputs seen before; each change of them turns the panel afresh, to the rotation the
// turn worked out on the spot gives.
TEST_F(TutorialTest, TheFacingPanelTurnsAfreshWhenTheViewItsParentOrItsOwnRotationChanges) {
  engine::SceneObject& panel = *tutorial().setAvatarPosition;
  engine::SceneObject& stand = engine.scene().CreateObject("Stand");
  stand.SetLocalPosition({-0.7f, 1.0f, 1.0f});
  panel.SetParent(&stand);
  engine::SceneObject& twin = engine.scene().CreateObject("Twin");
  // Sharing the panel's parent makes the two local rotations directly comparable, also after the
  // stand itself has turned.
  twin.SetParent(&stand, false);
  const engine::SceneObject& camera = engine.scene().MainCamera()->object();
  // The turn done by hand on a twin with the panel's pose.
  const auto turned = [&] {
    twin.SetLocalPosition(panel.localPosition());
    twin.SetLocalRotation(panel.localRotation());
    // The roll has to be read before LookAt, which sets the whole rotation. Pitch and yaw are then
    // taken from the new rotation and the old roll is put back: a panel with roll 10 ends with the
    // view's pitch and yaw and still 10.
    const glm::vec3 before = twin.eulerAngles();
    twin.LookAt(twin.position() + camera.forward(), camera.up());
    const glm::vec3 after = twin.eulerAngles();
    twin.SetEulerAngles({after.x, after.y, before.z});
    return twin.localRotation();
  };
  const glm::vec3 viewA = glm::normalize(glm::vec3(0.5f, -0.3f, 1.0f));
  const glm::vec3 viewB = glm::normalize(glm::vec3(-0.4f, 0.2f, 1.0f));
  struct Change {
    const char* what;
    std::function<void()> make;
    glm::vec3 view;
    float roll;
  };
  // The changes add up, since none is undone: viewB set by the second row still holds in the third
  // and fourth, and the roll stays 10 until the last row makes it 25.
  const Change changes[] = {
      {"nothing", [] {}, viewA, 10.0f},
      {"the view", [&] { player.Look(testkit::kHeadPosition, viewB); }, viewB, 10.0f},
      {"the parent",
       [&] {
         stand.SetLocalEulerAngles({0, 30, 0});
       },
       viewB, 10.0f},
      {"the panel's roll",
       [&] {
         // This clears pitch and yaw too, so the next turn has to restore the direction while
         // keeping the new roll of 25.
         panel.SetEulerAngles({0, 0, 25});
       },
       viewB, 25.0f},
  };
  panel.SetEulerAngles({0, 0, 10});
  player.Look(testkit::kHeadPosition, viewA);
  Frames(3);
  for (const Change& c : changes) {
    Frames(10);  // the panel's rotation settles: the same inputs in every frame
    c.make();
    Frames(1);  // the input stage sets the view before the panel turns
    for (int frame = 0; frame < 3; ++frame) {
      // Worked out before the frame runs, from the same pose the panel will start from; afterwards
      // the panel would already have turned.
      const glm::quat expected = turned();
      Frames(1);
      EXPECT_EQ(panel.localRotation(), expected) << c.what << ", frame " << frame;
    }
    EXPECT_NEAR(glm::distance(panel.forward(), c.view), 0.0f, 1e-4f) << c.what;
    EXPECT_NEAR(panel.eulerAngles().z, c.roll, 1e-3f) << c.what;
  }
}

TEST_F(TutorialTest, StartingTheStoryDarkensTheViewShowsTheBlackScreenAndLoadsSceneOneOnce) {
  Forward();
  PlaceOnAvatarAnchor(*room.boy);
  ASSERT_TRUE(room.startButton->interactable);
  engine::Camera& camera = *engine.scene().MainCamera();
  const float fieldOfView = camera.fieldOfView;
  vr::CameraFade& fade = *rig.root->Get<vr::CameraFade>();
  // Two presses in a row: each starts its own pair of routines, the first load ends them all.
  player.PressUI(HandSide::Right, *room.startButton);
  Frames(1);
  EXPECT_TRUE(engine.log().Contains("Lade den Dachboden"));
  player.PressUI(HandSide::Right, *room.startButton);
  // An even fade over 1 s stands near 0.24 by now, while one over 0.5 s would be near 0.48, so the
  // value tells which request is running.
  Seconds(0.24);
  // The second request (1 s) replaced the first (0.5 s).
  EXPECT_NEAR(fade.overlay().w, 0.24f, 0.021f);
  EXPECT_FALSE(Find("Black Screen").activeSelf());
  EXPECT_EQ(camera.fieldOfView, fieldOfView);
  Seconds(0.24);
  // Still scene 0 just before the half second is up, which pins the load to the frame that
  // follows.
  ASSERT_EQ(engine.scene().buildIndex(), 0);
  Frames(1);  // 0.5 s after the first press
  EXPECT_EQ(engine.scene().buildIndex(), 1);
  EXPECT_EQ(storyLoads, 1);
  EXPECT_EQ(Tutorial::voiceIndex, 1);
  // Runs well past the time at which the second press would have loaded the scene, so the count
  // also covers its routine.
  Seconds(1.0);
  EXPECT_EQ(storyLoads, 1);
}

// Notes the play time at which its object is shown.
class ShownAt final : public engine::Script {
 public:
  // Must point to a living double before the object is shown, because OnEnable writes through it
  // without a check.
  double* at = nullptr;

 protected:
  void OnEnable() override { *at = engine().time(); }
};

TEST_F(TutorialTest, TheBlackScreenShowsInTheFrameOfTheLoadHalfASecondAfterTheStart) {
  // A negative start value makes the check fail if the black screen is never shown.
  double shownAt = -1;
  Find("Black Screen").Add<ShownAt>().at = &shownAt;
  const double start = engine.time();
  tutorial().StartTav();
  while (engine.scene().buildIndex() == 0 && engine.time() < start + 2) Frames(1);
  // The tolerance is far below the length of a frame, so the showing and the load must fall on the
  // same frame time.
  EXPECT_NEAR(shownAt, start + Tutorial::kSwitchSceneSeconds, 1e-9);
  EXPECT_NEAR(engine.time(), start + Tutorial::kSwitchSceneSeconds, 1e-9);
}

// Loads no tutorial room by itself, so each test decides what its scene holds. The static values
// are cleared afterwards because both tests start the tutorial for real.
class BareTutorialTest : public testkit::AvatarTest {
 protected:
  void TearDown() override { engine::ProcessWide::ResetForTests(); }
};

// A tutorial whose scene sets no references writes one error line per missing reference and goes on.
TEST_F(BareTutorialTest, MissingSceneReferencesWriteOneErrorLineEachAndNothingElse) {
  engine.RegisterScene(1, [](engine::Scene& scene) { scene.CreateObject("Story"); });
  Tutorial* tutorial = nullptr;
  Load([&](engine::Scene& scene) {
    // The avatar brings its own camera fade; removing it makes that reference missing as well.
    if (vr::CameraFade* fade = rig.fade.Get()) scene.Destroy(*fade);
    tutorial = &scene.CreateObject("Tutorial").Add<Tutorial>();
  });
  tutorial->TutorialForward();
  tutorial->ActivateWatch();
  Frames(3);
  EXPECT_TRUE(HoloWatch::enableWatch);
  tutorial->StartTav();
  // Longer than the half second before the switch, so the load has happened when the log is read.
  // The tutorial pointer is not used after this.
  Seconds(0.6);
  std::vector<std::string> errors;
  for (const auto& line : engine.log().lines()) {
    if (line.level == engine::DevLog::Level::Error) errors.push_back(line.text);
  }
  // The comparison covers order and count: several frames have run, yet each reference appears
  // once, so the error is not repeated per frame.
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "Tutorial: forwardButton is not set", "Tutorial: backButton is not set",
                        "Tutorial: startButton is not set", "Tutorial: watchActivationButton is not set",
                        "Tutorial: boyAvatar is not set", "Tutorial: girlAvatar is not set",
                        "Tutorial: anchorBoy is not set", "Tutorial: anchorGirl is not set",
                        "Tutorial: haloAnchorBoy is not set", "Tutorial: haloAnchorGirl is not set",
                        "Tutorial: setAvatarPosition is not set", "Tutorial: camera fade is not set",
                        "Tutorial: blackScreen is not set"}));
  EXPECT_EQ(engine.scene().buildIndex(), 1);
}

// The refused load leaves scene 0 and its routines alive, which lets the black screen routine
// reach its end; in the normal course the switch after half a second cuts it off.
TEST_F(BareTutorialTest, WhileTheTutorialStaysLoadedTheBlackScreenRoutineZeroesTheFieldOfViewAfterASecond) {
  scenes::tutorial::TutorialRoom room;
  Load([&](engine::Scene& scene) { room = scenes::tutorial::BuildTutorialRoom(scene, rig); });
  const float fieldOfView = rig.camera->fieldOfView;
  room.tutorial->StartTav();  // no story scene is registered: the load is refused
  // The two waits lie on either side of one second: at 0.98 s the field of view is untouched, at
  // 1.02 s it is 0.
  Seconds(0.98);
  EXPECT_TRUE(engine.scene().Find("Black Screen")->activeSelf());
  EXPECT_EQ(rig.camera->fieldOfView, fieldOfView);
  Seconds(0.04);
  EXPECT_EQ(rig.camera->fieldOfView, 0.0f);
  EXPECT_TRUE(engine.log().Contains("Scene with build index 1 is not registered"));
}

}  // namespace
