/*
 * Takes copies from an unlimited ComponentSpawner with simulated hands and checks which copies
 * stay in its list, which are destroyed and when a new one appears. A test loads the scene with
 * LoadUnlimited, asks spawner() for the waiting copy and hands it to Take or TakeAndKeep. Copies
 * are kept as engine::Handle because a handle can still be asked, through Missing(), after its
 * object was destroyed.
 */
#include "interaction/component_spawner.hpp"

#include <gtest/gtest.h>

#include "engine/expect_vec.hpp"
#include "interaction/spawner_fixture.hpp"

namespace {

using interaction::ComponentSpawner;
using testkit::kSpawnPoint;
using vr::HandSide;

constexpr HandSide R = HandSide::Right;
constexpr HandSide L = HandSide::Left;

class UnlimitedSpawnerTest : public testkit::SpawnerTest {
 protected:
  ComponentSpawner& spawner() { return *unlimited_; }
  // Takes `count` waiting copies one after the other and leaves them lying by the spawn point.
  std::vector<engine::Handle<vr::Grabbable>> TakeCopies(int count) {
    std::vector<engine::Handle<vr::Grabbable>> taken;
    // The waiting copy is asked for on each pass, because a take puts out a new one and an earlier
    // pointer would name the copy already taken.
    for (int i = 0; i < count; ++i) taken.push_back(TakeAndKeep(spawner().waitingCopy()));
    return taken;
  }
};

TEST_F(UnlimitedSpawnerTest, ATakeClicksTheHandAndPutsOutTheNextCopyAtTheSpawnPoint) {
  LoadUnlimited();
  EXPECT_EQ(animator_->TriggerCount("ScaleUp"), 1);
  const engine::Handle<vr::Grabbable> first = spawner().waitingCopy();
  ASSERT_FALSE(first.Missing());
  EXPECT_EQ(first->object().name(), "Panel(Clone)");
  Take(L, *first);
  ASSERT_EQ(Haptics().size(), 1u);
  EXPECT_EQ(Haptics()[0].hand, L);
  const vr::Grabbable* next = spawner().waitingCopy();
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, first.Get());
  testing_support::ExpectNear(next->object().position(), kSpawnPoint);
  EXPECT_EQ(spawner().spawnedObjects.size(), 2u);
  EXPECT_EQ(spawner().spawnedObjects.back().Get(), next);
}

TEST_F(UnlimitedSpawnerTest, TheTakeThatBringsTheListToEightDestroysTheOldestFreeCopy) {
  LoadUnlimited();
  // The list starts with one waiting copy and each take adds another, so the seventh take makes 1
  // + 7 = 8. Destroying taken[0] leaves seven: taken[1] to taken[6] and the new waiting copy.
  const auto taken = TakeCopies(7);
  EXPECT_TRUE(taken[0].Missing());
  EXPECT_FALSE(taken[1].Missing());
  EXPECT_EQ(spawner().spawnedObjects.size(), 7u);
  EXPECT_EQ(spawner().spawnedObjects.front(), taken[1]);
}

// The cap never destroys a copy in a hand or on an anchor; the oldest one that lies free goes instead.
TEST_F(UnlimitedSpawnerTest, TheListCapSkipsCopiesThatAreHeldOrOnAnAnchor) {
  LoadUnlimited();
  spawner().objectTag = "Wechselrichter";  // placed copies stay listed
  const engine::Handle<vr::Grabbable> held = spawner().waitingCopy();
  Take(L, *held);
  const engine::Handle<vr::Grabbable> elsewhere = spawner().waitingCopy();
  Take(R, *elsewhere);
  DropAt(R, testkit::kOther);
  ASSERT_NE(elsewhere->currentAnchor(), nullptr);
  ASSERT_EQ(spawner().spawnedObjects[1], elsewhere);
  // The list holds held, elsewhere and the waiting copy, so five takes bring it from 3 to 8. The
  // first two entries are spared and taken[0], the third, is destroyed.
  const auto taken = TakeCopies(5);
  EXPECT_FALSE(held.Missing());
  EXPECT_TRUE(held->IsHeld());
  EXPECT_FALSE(elsewhere.Missing());
  EXPECT_TRUE(taken[0].Missing()) << "the oldest free copy went";
  EXPECT_EQ(spawner().spawnedObjects.size(), 7u);
}

TEST_F(UnlimitedSpawnerTest, ACopyPlacedWithTheSpawnersTagLeavesTheListAndStaysInTheScene) {
  LoadUnlimited();
  const engine::Handle<vr::Grabbable> copy = spawner().waitingCopy();
  Take(R, *copy);
  DropAt(R, testkit::kRoof);
  ASSERT_NE(copy->currentAnchor(), nullptr);
  EXPECT_EQ(spawner().spawnedObjects.size(), 1u);
  EXPECT_NE(spawner().spawnedObjects.front(), copy);
  // Eight takes bring the list to the cap twice, so a placed copy that was still counted would be
  // at risk.
  TakeCopies(8);
  EXPECT_FALSE(copy.Missing()) << "a copy placed for good is no longer the spawner's";
}

TEST_F(UnlimitedSpawnerTest, AFirstCopyMadeUngrabbableHoldsBackTheSecondUntilAnotherScriptFreesIt) {
  LoadUnlimited(true);
  const engine::Handle<vr::Grabbable> first = spawner().waitingCopy();
  ASSERT_FALSE(first.Missing());
  EXPECT_FALSE(first->grabbable);
  player.Grab(R, *first);
  // A refused grab is not a take: after two frames the list still has its single entry.
  Frames(2);
  EXPECT_FALSE(first->IsHeld());
  EXPECT_EQ(spawner().spawnedObjects.size(), 1u);
  spawner().spawnedObjects.front()->grabbable = true;  // the story does this
  Take(R, *first);
  EXPECT_TRUE(first->IsHeld());
  EXPECT_EQ(spawner().spawnedObjects.size(), 2u);
  EXPECT_TRUE(spawner().waitingCopy()->grabbable);
}

TEST_F(UnlimitedSpawnerTest, AGrabOfAnyOtherObjectIsIgnored) {
  LoadUnlimited();
  // One take leaves two listed copies and one haptic click, and grabbing the taken copy again must
  // change neither number.
  const auto taken = TakeCopies(1);
  Take(R, *taken[0]);
  EXPECT_EQ(spawner().spawnedObjects.size(), 2u);
  EXPECT_EQ(Haptics().size(), 1u) << "only the take of the waiting copy clicks";
}

}  // namespace
