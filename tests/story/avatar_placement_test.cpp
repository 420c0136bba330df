/*
 * Drives the avatar's stick movement frame by frame and compares where the head ends up. The
 * parameterised suite first waits out the settle time and takes a known start pose, then plays a
 * list of presses per frame and checks the offset from that pose. The other suite covers the
 * settle time itself, a settle routine that is stopped, and the space in which the start pose is
 * read.
 */
#include "story/avatar_placement.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "case_name.hpp"
#include "story/tutorial_fixture.hpp"

namespace {

using B = vr::ControllerButton;
using vr::HandSide;
constexpr HandSide R = HandSide::Right;
constexpr HandSide L = HandSide::Left;

struct Press {
  HandSide hand;
  B button;
};

// An empty list of presses would be a frame without input. The sideways position has no field
// because no case may change it.
struct StickCase {
  const char* what;
  std::vector<std::vector<Press>> frames;  // the presses of each frame
  float height;                            // expected offset from the start position
  float forward;
};

void PrintTo(const StickCase& c, std::ostream* os) { *os << c.what; }

class AvatarSticks : public testkit::TutorialTest, public ::testing::WithParamInterface<StickCase> {
 protected:
  static constexpr glm::vec3 kStart{0.2f, 0.0f, 0.0f};

  // The head's position dropped to the height of the rig's root, so a height step shows through
  // the root while the forward steps show through the head.
  glm::vec3 FloorPoint() const {
    const glm::vec3 camera = rig.head->position();
    return {camera.x, rig.root->position().y, camera.z};
  }
  void Play(const std::vector<Press>& presses) {
    for (const Press& p : presses) player.Press(p.hand, p.button);
    Frames(1);
  }
  // Past the settle time, with the start pose of kStart taken by a press of the primary button.
  void Settle() {
    Seconds(story::AvatarPlacement::kSettleSeconds + 0.1);
    // The new start has to be stored before the primary button is pressed, since the press is what
    // moves the avatar there. The check after it keeps a failed reset from being taken for a wrong
    // step.
    tutorial().avatarStartPosition = kStart;
    Play({{R, B::Primary}});
    ASSERT_NEAR(glm::distance(FloorPoint(), kStart), 0.0f, 1e-6f);
  }
};

TEST_P(AvatarSticks, MoveTheAvatarInStepsWithinTheLimitsAroundTheStart) {
  const StickCase& c = GetParam();
  Settle();
  for (const auto& frame : c.frames) Play(frame);
  // Height goes to y and forward to z; x stays that of the start, so a sideways drift fails the
  // distance check too.
  const glm::vec3 expected = kStart + glm::vec3(0, c.height, c.forward);
  EXPECT_NEAR(glm::distance(FloorPoint(), expected), 0.0f, 1e-5f)
      << c.what << ": at " << FloorPoint().y << ", " << FloorPoint().z;
}

std::vector<std::vector<Press>> Repeat(int times, std::vector<Press> frame) {
  return std::vector<std::vector<Press>>(static_cast<size_t>(times), frame);
}

std::vector<std::vector<Press>> Then(std::vector<std::vector<Press>> frames, std::vector<Press> last) {
  frames.push_back(std::move(last));
  return frames;
}

INSTANTIATE_TEST_SUITE_P(
    Limits, AvatarSticks,
    ::testing::Values(
        StickCase{"one forward step", {{{R, B::StickUp}}}, 0, 0.1f},
        StickCase{"five forward steps reach the limit, a sixth is refused", Repeat(6, {{R, B::StickUp}}), 0,
                  0.5f},
        StickCase{"five back steps reach the limit, a sixth is refused", Repeat(6, {{L, B::StickDown}}), 0,
                  -0.5f},
        StickCase{"three steps up reach the height limit", Repeat(4, {{R, B::StickRight}}), 0.3f, 0},
        StickCase{"three steps down reach the height limit", Repeat(4, {{L, B::StickLeft}}), -0.3f, 0},
        StickCase{"up and right in one frame on two controllers",
                  {{{L, B::StickUp}, {R, B::StickRight}}},
                  0.1f,
                  0.1f},
        StickCase{"both sticks up at 0.4 take both steps, to 0.6",
                  Then(Repeat(4, {{R, B::StickUp}}), {{R, B::StickUp}, {L, B::StickUp}}), 0, 0.6f},
        StickCase{"a step and the primary button in one frame end on the start",
                  {{{R, B::StickUp}}, {{R, B::StickUp}, {R, B::Primary}}},
                  0,
                  0},
        StickCase{"after a reset by the right primary the left compares the values from before it (refused)",
                  Then(Repeat(5, {{R, B::StickUp}}), {{R, B::Primary}, {L, B::StickUp}}), 0, 0},
        StickCase{"after a reset by the right primary the left compares the values from before it (taken)",
                  Then(Repeat(4, {{R, B::StickUp}}), {{R, B::Primary}, {L, B::StickUp}}), 0, 0.1f}),
    [](const auto& info) { return testkit::CaseName(info.param.what); });

class AvatarSettle : public testkit::TutorialTest {
 protected:
  float Forward() const { return rig.head->position().z - Start().z; }
  glm::vec3 Start() const { return room.tutorial->avatarStartPosition; }
};

// The second frame is the one that shows the undoing. After the half second has passed, the same
// two frames leave the step in place, so the 0.1 remains.
TEST_F(AvatarSettle, DuringTheFirstHalfSecondEveryStepIsUndoneInTheNextFrame) {
  player.Press(R, B::StickUp);
  Frames(1);
  EXPECT_NEAR(Forward(), 0.1f, 1e-6f) << "the step itself is taken";
  Frames(1);
  EXPECT_NEAR(Forward(), 0.0f, 1e-6f);
  Seconds(0.5);
  player.Press(R, B::StickUp);
  Frames(2);
  EXPECT_NEAR(Forward(), 0.1f, 1e-6f);
}

// The routine is what ends the settling. Stopped early, it leaves the holding on for good: two
// seconds later, well past the normal end, a step is still gone after the second frame.
TEST_F(AvatarSettle, AStoppedSettleRoutineHoldsTheAvatarOnTheStartPoseForTheRestOfTheScene) {
  tutorial().StopAllRoutines();
  Seconds(2.0);
  player.Press(L, B::StickUp);
  Frames(2);
  EXPECT_NEAR(Forward(), 0.0f, 1e-6f);
}

// With the object at (1, 0, 2) and the start at (1, 0, 2.5), the avatar goes to the difference,
// (0, 0, 0.5), and the head keeps its own height above that.
TEST_F(AvatarSettle, TheStartPoseIsTakenInTheSpaceOfTheScriptsObject) {
  Seconds(0.6);
  tutorial().object().SetPosition({1, 0, 2});
  tutorial().avatarStartPosition = {1, 0, 2.5f};
  player.Press(R, B::Primary);
  Frames(1);
  EXPECT_NEAR(glm::distance(rig.head->position(), glm::vec3(0, testkit::kHeadPosition.y, 0.5f)), 0.0f, 1e-6f);
}

}  // namespace
