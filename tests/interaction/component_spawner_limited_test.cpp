/*
 * Checks a spawner that keeps one copy waiting at its spawn point, counts takes against a quota
 * and flies back copies left too far away. Taking the waiting copy raises the count and puts out
 * the next one until the quota is used up, when a marker appears. A return runs as a flight of
 * small steps, after which the copy and the waiting one are destroyed, the count drops and a spawn
 * animation brings a new copy. Returns run one at a time, so a second copy queues until the spawn
 * after the first is done. The tests depend on frame counts, with the first flight step falling in
 * the let-go frame.
 */
#include "interaction/component_spawner_limited.hpp"

#include <gtest/gtest.h>

#include <utility>

#include "engine/engine.hpp"
#include "engine/expect_vec.hpp"
#include "interaction/spawner_fixture.hpp"

namespace {

using interaction::ComponentSpawnerLimited;
using testkit::kSpawnPoint;
using vr::HandSide;

constexpr HandSide R = HandSide::Right;
constexpr HandSide L = HandSide::Left;

// Starts a spawner's spawn animation as a routine of its own, as the story does when it raises a quota.
class QuotaRaiser : public engine::Script {
 public:
  // The used-up state is read before the quota changes, so it refers to the old quota. Only a
  // used-up spawner needs the animation, since otherwise a copy is already waiting. The routine is
  // started on this script, which makes this script its owner and not the spawner.
  void Raise(ComponentSpawnerLimited& spawner, int quota) {
    const bool usedUp = spawner.lastTaken();
    spawner.maxObjects = quota;
    if (usedUp) StartRoutine(spawner.AnimateSpawnIn());
  }
};

class LimitedSpawnerTest : public testkit::SpawnerTest {
 protected:
  ComponentSpawnerLimited& spawner() { return *limited_; }
  std::string Label() const { return label_->text; }
  // Two copies taken one after the other, one in each hand, let go far away in the same frame (run).
  std::pair<engine::Handle<vr::Grabbable>, engine::Handle<vr::Grabbable>> LetTwoCopiesGoFarTogether() {
    const engine::Handle<vr::Grabbable> first = spawner().waitingCopy();
    Take(R, *first);
    const engine::Handle<vr::Grabbable> second = spawner().waitingCopy();
    Take(L, *second);
    player.SetHandPosition(R, kSpawnPoint + glm::vec3(0.5f, 0, 1.5f));
    player.SetHandPosition(L, kSpawnPoint + glm::vec3(-0.5f, 0, 1.5f));
    Frames(1);
    player.LetGo(R);
    player.LetGo(L);
    Frames(1);
    return {first, second};
  }
  // The rest of a flight begun in the let-go frame, its last step, and a frame for the counter to show it.
  void FinishFlight() { Frames(11); }
  bool MarkerShown() { return limited_->outOfObjects->activeSelf(); }
  // Takes the waiting copy and lets go of it `offset` from the spawn point (offset of its measured child).
  engine::Handle<vr::Grabbable> TakeAndDropAt(glm::vec3 offset, HandSide hand = R) {
    engine::Handle<vr::Grabbable> copy = spawner().waitingCopy();
    EXPECT_FALSE(copy.Missing());
    // A fatal assertion cannot be used in a function that returns a value, so a missing copy is
    // reported and its handle handed back before anything dereferences it.
    if (copy.Missing()) return copy;
    Take(hand, *copy);
    // Distance is judged at a child that sits kMeasuredOffset away from the copy's origin.
    // Subtracting that offset puts the child, not the hand, at the wanted place.
    DropAt(hand, kSpawnPoint + offset - testkit::kMeasuredOffset);
    return copy;
  }
};

// The first use: a copy lies ready at the spawn point; taking it clicks the hand and puts out the next one.
TEST_F(LimitedSpawnerTest, ATakeOfTheWaitingCopyClicksTheHandCountsAndPutsOutTheNextCopy) {
  LoadLimited(5);
  vr::Grabbable* first = spawner().waitingCopy();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->object().name(), "Panel(Clone)");
  testing_support::ExpectNear(first->object().position(), kSpawnPoint);
  EXPECT_EQ(Label(), "0 / 5");
  EXPECT_TRUE(limited_->spawnedIndex->activeSelf()) << "the counter is shown when the spawner is enabled";
  Take(R, *first);
  ASSERT_EQ(Haptics().size(), 1u);
  EXPECT_EQ(Haptics()[0].hand, R);
  EXPECT_FLOAT_EQ(Haptics()[0].amplitude, 1.0f);
  EXPECT_FLOAT_EQ(Haptics()[0].duration, 0.05f);
  EXPECT_EQ(Label(), "1 / 5");
  ASSERT_NE(spawner().waitingCopy(), nullptr);
  EXPECT_NE(spawner().waitingCopy(), first);
  // The list holds the taken copy as well as the new waiting one.
  EXPECT_EQ(spawner().spawnedObjects.size(), 2u);
}

TEST_F(LimitedSpawnerTest,
       TheQuotaCycleRunsFromFiveToNineToThirteenWithTheAnimationRestartedByAnotherScript) {
  LoadLimited(5);
  auto& raiser = scene().CreateObject("Story").Add<QuotaRaiser>();
  const struct {
    int quota;
    size_t firstTake;
  } rounds[] = {{5, 1}, {9, 6}, {13, 10}};
  for (const auto& round : rounds) {
    // The first round uses the quota the spawner was loaded with; later rounds raise it only after
    // the previous one was used up.
    if (round.quota != 5) {
      raiser.Raise(spawner(), round.quota);
      EXPECT_EQ(engine.routines().CountOwnedBy(raiser), 1u) << "the raiser owns the spawn routine";
      Frames(1);
      EXPECT_FALSE(MarkerShown()) << "quota " << round.quota;
      EXPECT_EQ(spawner().waitingCopy(), nullptr);
      // Runs 18 frames, enough for the spawn animation to end and the copy to appear.
      Seconds(0.36);
    }
    // The count carries on across rounds: quota 5 covers takes 1 to 5, quota 9 takes 6 to 9 and
    // quota 13 takes 10 to 13.
    for (size_t take = round.firstTake; take <= static_cast<size_t>(round.quota); ++take) {
      EXPECT_FALSE(MarkerShown()) << "before take " << take;
      TakeAndKeep(spawner().waitingCopy());
      EXPECT_EQ(Label(), std::to_string(take) + " / " + std::to_string(round.quota));
    }
    EXPECT_TRUE(MarkerShown()) << "quota " << round.quota;
    EXPECT_EQ(spawner().waitingCopy(), nullptr);
    EXPECT_EQ(spawner().spawnedObjects.size(), static_cast<size_t>(round.quota));
    Seconds(1.0);
    EXPECT_EQ(spawner().waitingCopy(), nullptr) << "no copy follows a used-up quota";
  }
}

TEST_F(LimitedSpawnerTest, ASpawnRoutineStartedElsewhereStopsWhenItsSpawnerIsGoneOrHidden) {
  for (bool destroy : {true, false}) {
    SCOPED_TRACE(destroy ? "destroyed" : "hidden");
    LoadLimited(1);
    // Uses up the quota of 1, since Raise starts a routine only in that state.
    TakeAndKeep(spawner().waitingCopy());
    auto& raiser = scene().CreateObject("Story").Add<QuotaRaiser>();
    raiser.Raise(spawner(), 2);
    // The spawner disappears while the routine belongs to another, still active script, so nothing
    // but the routine's own check of its spawner can end it.
    if (destroy) {
      scene().Destroy(spawner().object());
    } else {
      spawner().object().SetActive(false);
    }
    Seconds(0.5);
    EXPECT_EQ(engine.routines().CountOwnedBy(raiser), 0u);
    EXPECT_EQ(limited_.Missing(), destroy);
    // A destroyed spawner must not be dereferenced, so the list is read only in the hidden case.
    if (!destroy) {
      EXPECT_EQ(spawner().spawnedObjects.size(), 1u) << "a hidden spawner puts out nothing";
    }
  }
}

TEST_F(LimitedSpawnerTest, ACopyDestroyedInFlightStillEndsItsReturn) {
  LoadLimited(5);
  const engine::Handle<vr::Grabbable> copy = TakeAndDropAt({0, 0, 2.0f});
  // With the step in the let-go frame this is four of ten steps, so the copy vanishes in
  // mid-flight.
  Frames(3);
  scene().Destroy(copy->object());
  FinishFlight();
  EXPECT_EQ(Label(), "0 / 5");
  Seconds(0.36);
  EXPECT_FALSE(spawner().returning());
  ASSERT_NE(spawner().waitingCopy(), nullptr);
  // A second return only starts if the first one was closed properly, even though its copy had
  // gone.
  TakeAndDropAt({0, 0, 2.0f});
  FinishFlight();
  EXPECT_EQ(Label(), "0 / 5") << "the next return runs";
}

struct ReturnCase {
  const char* what;
  glm::vec3 offset;  // of the measured child from the spawn point, where the copy is let go
  bool returns;
  bool cable = false;  // the cable's spawner
};

TEST_F(LimitedSpawnerTest, ACopyLetGoMoreThan0_75AwayFliesBackAndIsDestroyedWithTheWaitingCopy) {
  // The limit is strict: 0.75 stays and 0.7501 returns. Only the cable rows ignore distance, down
  // to an offset of zero.
  const ReturnCase cases[] = {
      {"exactly 0.75 away", {0.75f, 0, 0}, false},
      {"just inside", {0, 0, -0.7f}, false},
      {"just beyond 0.75", {0.7501f, 0, 0}, true},
      {"far ahead", {0, 0, 2.0f}, true},
      // A dropped cable can never be taken again: its spawner flies every taken copy back.
      {"cable's spawner, just inside", {0, 0, -0.7f}, true, true},
      {"cable's spawner, at the spawn point", {0, 0, 0}, true, true},
  };
  for (const ReturnCase& c : cases) {
    SCOPED_TRACE(c.what);
    LoadLimited(5);
    spawner().cable = c.cable;
    const engine::Handle<vr::Grabbable> copy = TakeAndDropAt(c.offset);
    ASSERT_FALSE(copy.Missing());
    const engine::Handle<vr::Grabbable> waiting = spawner().waitingCopy();
    // A returning copy cannot be grabbed from the first flight step on, which makes this flag the
    // earliest sign of a return.
    EXPECT_EQ(copy->grabbable, !c.returns);
    if (!c.returns) {
      Seconds(1.0);
      EXPECT_FALSE(copy.Missing());
      EXPECT_EQ(Label(), "1 / 5");
      continue;
    }
    // The flight began in the frame of the let-go: a tenth of the way per 20 ms frame, shrinking.
    const glm::vec3 start = kSpawnPoint + c.offset - testkit::kMeasuredOffset;
    testing_support::ExpectNear(copy->object().position(), glm::mix(start, kSpawnPoint, 0.1f));
    testing_support::ExpectNear(copy->object().localScale(), glm::vec3(0.9f));
    // Nine more steps make ten in all, so the position reaches the spawn point and the scale falls
    // from 0.9 to 0.
    Frames(9);
    testing_support::ExpectNear(copy->object().position(), kSpawnPoint);
    EXPECT_EQ(copy->object().localScale(), glm::vec3(0.0f));
    EXPECT_FALSE(copy.Missing()) << "the step after reaching the spawn point ends the return";
    // The eleventh step does the clearing: it destroys the returned copy and the waiting one,
    // empties the list and starts the animation.
    Frames(1);
    EXPECT_TRUE(copy.Missing());
    EXPECT_TRUE(waiting.Missing());
    EXPECT_TRUE(spawner().spawnedObjects.empty());
    EXPECT_EQ(spawner().takenCount(), 0.0f);
    EXPECT_TRUE(animation_->activeSelf()) << "the spawn animation plays";
    // The new copy appears in the 18th frame after the clearing: 0.34 s is still too early, 0.36 s
    // is enough.
    Frames(17);  // 0.34 s
    EXPECT_EQ(spawner().waitingCopy(), nullptr);
    Frames(1);
    ASSERT_NE(spawner().waitingCopy(), nullptr);
    EXPECT_FALSE(animation_->activeSelf());
    EXPECT_FALSE(spawner().returning());
    EXPECT_EQ(Label(), "0 / 5");
  }
}

TEST_F(LimitedSpawnerTest, AReturningCopyWithJointsLosesJointsAndBodiesOneWithoutKeepsItsBodies) {
  for (bool limbs : {true, false}) {
    SCOPED_TRACE(limbs ? "with joints" : "without joints");
    LoadLimited(5, limbs);
    if (!limbs) {
      // A body of its own, but no joint.
      spawner().waitingCopy()->object().Add<engine::RigidBody>().useGravity = false;
    }
    const engine::Handle<vr::Grabbable> copy = TakeAndDropAt({0, 0, 2.0f});
    ASSERT_FALSE(copy.Missing());
    EXPECT_TRUE(copy->object().GetAllIncludingInactive<engine::RagdollJoint>().empty());
    // Bodies are removed only together with joints: the list is empty when limbs is true and still
    // holds the added body when it is false.
    EXPECT_EQ(copy->object().GetAllIncludingInactive<engine::RigidBody>().empty(), limbs);
    Frames(1);
    // With joints only the grabbable is left; without them the grabbable and the added body make
    // two.
    EXPECT_EQ(copy->object().attachments().size(), limbs ? 1u : 2u) << "the grabbable stays";
  }
}

TEST_F(LimitedSpawnerTest, ACopyOnAnAnchorIsNeverReturnedButTakenOffAndDroppedFarItIs) {
  LoadLimited(5);
  const engine::Handle<vr::Grabbable> copy = spawner().waitingCopy();
  Take(R, *copy);
  DropAt(R, testkit::kRoof);
  ASSERT_EQ(copy->currentAnchor(), anchors_[0].Get());
  // One second is far longer than a whole flight, so a wrongly started return would have destroyed
  // the copy by now.
  Seconds(1.0);
  EXPECT_FALSE(copy.Missing());
  EXPECT_TRUE(copy->grabbable);
  Take(R, *copy);
  DropAt(R, kSpawnPoint + glm::vec3(0, 0, 2.0f));
  EXPECT_FALSE(copy->grabbable) << "flying back";
  FinishFlight();
  EXPECT_TRUE(copy.Missing());
  EXPECT_EQ(Label(), "0 / 5");
}

TEST_F(LimitedSpawnerTest, AReturnAfterTheQuotaWasUsedUpHidesTheMarkerAndPutsOutANewCopy) {
  LoadLimited(2);
  TakeAndKeep(spawner().waitingCopy());
  // The count is lowered at the end of the flight and not at the let-go, so the label still reads
  // "2 / 2" and the marker stays up while the copy is under way.
  TakeAndDropAt({0, 0, 2.0f});
  EXPECT_EQ(Label(), "2 / 2");
  EXPECT_TRUE(MarkerShown());
  FinishFlight();
  EXPECT_EQ(Label(), "1 / 2");
  EXPECT_FALSE(MarkerShown());
  Seconds(0.36);
  ASSERT_NE(spawner().waitingCopy(), nullptr);
  TakeAndKeep(spawner().waitingCopy());
  EXPECT_EQ(Label(), "2 / 2");
  EXPECT_TRUE(MarkerShown()) << "label and marker agree";
}

TEST_F(LimitedSpawnerTest, ATakeAtAnotherGrabPointCountsWithoutAClick) {
  LoadLimited(1);
  // The last argument picks grab point 1. The quota of 1 makes this single take also the one that
  // brings up the marker.
  Take(L, *spawner().waitingCopy(), 1);
  EXPECT_EQ(Label(), "1 / 1");
  EXPECT_TRUE(MarkerShown());
  EXPECT_TRUE(Haptics().empty()) << "the click is for a take at grab point 0";
  DropAt(L, kSpawnPoint + glm::vec3(0, 0, 2.0f));
  FinishFlight();
  EXPECT_EQ(Label(), "0 / 1") << "its return uncounts it";
  EXPECT_FALSE(MarkerShown());
}

TEST_F(LimitedSpawnerTest, AWaitingCopyKnockedAwayIsReturnedWithoutLoweringTheCount) {
  LoadLimited(3);
  TakeAndKeep(spawner().waitingCopy());
  const engine::Handle<vr::Grabbable> knocked = spawner().waitingCopy();
  knocked->object().SetPosition(kSpawnPoint + glm::vec3(0, -0.9f, 0));  // fell off the table
  // Stands in for the let-go frame: the spawner notices the distance of 0.9 and makes the first
  // step, which FinishFlight takes as already done.
  Frames(1);
  FinishFlight();
  EXPECT_TRUE(knocked.Missing());
  EXPECT_EQ(Label(), "1 / 3");
  // The knocked copy was never taken, so the count still stands for the one copy kept earlier.
  EXPECT_EQ(spawner().takenCount(), 1.0f);
  Seconds(0.36);
  ASSERT_NE(spawner().waitingCopy(), nullptr);
  EXPECT_EQ(spawner().spawnedObjects.size(), 2u);
}

TEST_F(LimitedSpawnerTest, TwoCopiesFoundTooFarTogetherFlyOneAfterTheOtherWithTheSpawnBetween) {
  LoadLimited(5);
  const auto [a, b] = LetTwoCopiesGoFarTogether();
  EXPECT_FALSE(a->grabbable) << "the first flies at once";
  EXPECT_TRUE(b->grabbable) << "the second waits";
  // The first copy made one step in the let-go frame, so these ten finish its flight and clear it.
  Frames(10);
  EXPECT_TRUE(a.Missing());
  EXPECT_EQ(spawner().takenCount(), 1.0f);
  // The new copy is put out in the 18th frame after the clearing, and the queued copy starts in
  // the 19th.
  Frames(18);
  EXPECT_TRUE(b->grabbable) << "not before the spawn routine has run its second step";
  Frames(1);
  EXPECT_FALSE(b->grabbable);
  FinishFlight();
  EXPECT_TRUE(b.Missing());
  EXPECT_EQ(Label(), "0 / 5");
}

TEST_F(LimitedSpawnerTest, AQueuedCopyTakenOrPlacedBeforeItsTurnIsNeverFlownBack) {
  for (bool place : {false, true}) {
    SCOPED_TRACE(place ? "placed" : "taken");
    LoadLimited(5);
    const auto [a, b] = LetTwoCopiesGoFarTogether();
    Frames(2);  // a flies, b waits in the queue
    if (place) {
      ASSERT_TRUE(rig.grabManager->PlaceOnAnchor(*b, *anchors_[1]));
    } else {
      Take(L, *b);
    }
    // Runs 75 frames, well past the first flight and the spawn after it, so the queued copy's turn
    // has come and been passed over.
    Seconds(1.5);
    EXPECT_TRUE(a.Missing());
    ASSERT_FALSE(b.Missing());
    EXPECT_TRUE(b->grabbable);
    EXPECT_EQ(b->IsHeld(), !place);
    // The first copy's return lowered the count from 2 to 1; the other one is still in use and
    // stays counted.
    EXPECT_EQ(Label(), "1 / 5");
    if (!place) {
      DropAt(L, kSpawnPoint + glm::vec3(0, 0, 2.0f));  // lying free and far again: now it returns
      FinishFlight();
      EXPECT_TRUE(b.Missing());
      EXPECT_EQ(Label(), "0 / 5");
    }
  }
}

TEST_F(LimitedSpawnerTest, AQuotaOfZeroPutsOutNoCopy) {
  LoadLimited(0);
  EXPECT_EQ(spawner().waitingCopy(), nullptr);
  EXPECT_TRUE(spawner().spawnedObjects.empty());
  EXPECT_EQ(Label(), "0 / 0");
  // The count equals the quota here as well, yet the marker needs an actual take to appear.
  EXPECT_FALSE(MarkerShown()) << "nothing was taken";
}

TEST_F(LimitedSpawnerTest, ASpawnerEnabledAgainPutsOutOneMoreCopyAndTheOldOneNoLongerCounts) {
  LoadLimited(5);
  const engine::Handle<vr::Grabbable> old = spawner().waitingCopy();
  // Switching the spawner off and on starts a new spawn, while the copy already lying there stays
  // in the list but loses its place as the waiting one.
  spawner().object().SetActive(false);
  spawner().object().SetActive(true);
  Seconds(0.36);
  ASSERT_NE(spawner().waitingCopy(), old.Get());
  EXPECT_EQ(spawner().spawnedObjects.size(), 2u);
  Take(R, *old);
  EXPECT_EQ(Label(), "0 / 5") << "only the waiting copy counts";
  DropAt(R, kSpawnPoint + glm::vec3(0, 0, 2.0f));
  FinishFlight();
  EXPECT_TRUE(old.Missing());
  // The old copy was never counted, so its return must leave the count at 0 and not bring it to
  // -1.
  EXPECT_EQ(Label(), "0 / 5") << "its return does not go below 0";
  // The return also removed the waiting copy, so a fresh one has to appear before the next take.
  Seconds(0.36);
  TakeAndKeep(spawner().waitingCopy());
  EXPECT_EQ(Label(), "1 / 5") << "a take heard once, however often the spawner was enabled";
}

}  // namespace
