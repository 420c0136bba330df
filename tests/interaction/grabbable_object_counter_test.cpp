/*
 * Drives grabs, drops and anchor placements through the player and the grab manager, and checks
 * what GrabbableObjectCounter records of them. The lists of grabbed and placed objects and the two
 * hand flags are static and shared by all instances, while grabbedObjectsCounter belongs to one
 * instance, so the two can drift apart. Later tests undo grabs from inside event handlers, disable
 * parts during a hold, or spoil the static values by hand to see what the scene's Validate
 * reports. LoadCounterScene has to run before the handles or the rig are used.
 */
#include "interaction/grabbable_object_counter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/process_wide.hpp"
#include "interaction/interaction_fixture.hpp"
#include "vr/grabbable.hpp"
#include "vr/placement_anchor.hpp"

namespace {

using interaction::GrabbableObjectCounter;
using vr::HandSide;

// Shared by the anchor and MoveToAnchor, so a hand sent there is exactly at the anchor when it
// lets go.
constexpr glm::vec3 kAnchorPosition{0.0f, 1.0f, 1.5f};

// Names of the listed objects, comma separated ("?" for a destroyed one).
std::string Names(const std::vector<engine::Handle<vr::Grabbable>>& list) {
  std::string out;
  for (const auto& h : list) {
    if (!out.empty()) out += ",";
    // Missing() is asked before the handle is followed, since a listed object may already be
    // destroyed. Duplicates are kept, so an object held by two hands reads "B,B", and an empty
    // list gives an empty string.
    out += h.Missing() ? "?" : h->object().name();
  }
  return out;
}

// A counter on the avatar, a one-handed object "A", a two-handed object "B", an anchor the hands can reach
// and one for placements by code.
class GrabbableObjectCounterTest : public testkit::InteractionTest {
 protected:
  void LoadCounterScene() {
    Load([this](engine::Scene& scene) {
      // The counter is added while the scene is being built, so it listens before any test makes
      // its first grab.
      counter = &rig.root->Add<GrabbableObjectCounter>();
      auto grabbable = [&](const char* name, glm::vec3 at, bool twoHands) -> vr::Grabbable& {
        engine::SceneObject& o = scene.CreateObject(name);
        o.SetLocalPosition(at);
        auto& g = o.Add<vr::Grabbable>();
        g.allowTwoHands = twoHands;
        return g;
      };
      a = &grabbable("A", {0.2f, 1.0f, 0.8f}, false);
      b = &grabbable("B", {-0.2f, 1.0f, 0.8f}, true);
      engine::SceneObject& anchor = scene.CreateObject("Anchor");
      anchor.SetLocalPosition(kAnchorPosition);
      handAnchor = &anchor.Add<vr::PlacementAnchor>();
      engine::SceneObject& byCode = scene.CreateObject("CodeAnchor");
      byCode.SetLocalPosition({3, 0, 3});
      codeAnchor = &byCode.Add<vr::PlacementAnchor>();
    });
  }

  void Grab(HandSide hand, vr::Grabbable& g) {
    player.Grab(hand, g);
    // The frame lets the engine act on the hand's input; a check made directly after player.Grab
    // would come too early.
    Frames(1);
  }
  void LetGo(HandSide hand) {
    player.LetGo(hand);
    Frames(1);
  }
  void MoveToAnchor(HandSide hand) {
    player.SetHandPosition(hand, kAnchorPosition);
    Frames(1);
  }

  engine::Handle<GrabbableObjectCounter> counter;
  engine::Handle<vr::Grabbable> a;
  engine::Handle<vr::Grabbable> b;
  engine::Handle<vr::PlacementAnchor> handAnchor;
  engine::Handle<vr::PlacementAnchor> codeAnchor;
};

// The first use: a hand takes an object and the bookkeeping lists it.
TEST_F(GrabbableObjectCounterTest, AGrabListsTheObjectAndMarksTheHand) {
  LoadCounterScene();
  Grab(HandSide::Right, *a);
  EXPECT_EQ(Names(GrabbableObjectCounter::grabbedObjects), "A");
  EXPECT_TRUE(GrabbableObjectCounter::grabbingRight);
  EXPECT_FALSE(GrabbableObjectCounter::grabbingLeft);
  EXPECT_EQ(counter->grabbedObjectsCounter, 1);
}

enum class Act { GrabA, GrabB, LetGo, MoveToAnchor, PlaceAByCode, PlaceBByCode };
struct Action {
  Act act;
  // Placements by code ignore the hand, so their rows can leave it out.
  HandSide hand = HandSide::Right;
};
// One row of the table: the actions in order, then the state expected after the last one. The
// strings grabbed and placed are compared with the output of Names, so the order of entries and
// duplicates count.
struct SequenceCase {
  const char* what;
  std::vector<Action> actions;
  const char* grabbed;
  const char* placed;
  bool right;
  bool left;
  int counter;
};

constexpr HandSide R = HandSide::Right;
constexpr HandSide L = HandSide::Left;

TEST_F(GrabbableObjectCounterTest, GrabActionSequencesLeaveTheListsFlagsAndCounterAsTheEventsSay) {
  // An entry stands for one hand's hold, not for one object. With B in both hands the list is
  // "B,B" and the counter 2; when the left hand lets go, one entry and the left flag go, leaving
  // "B", the right flag and 1. A hand that takes B while holding A gives up A first, so the
  // counter ends at 1 and not 2.
  const SequenceCase cases[] = {
      {"free grab", {{Act::GrabA, R}}, "A", "", true, false, 1},
      {"drop in free space", {{Act::GrabA, R}, {Act::LetGo, R}}, "", "", false, false, 0},
      {"drop on anchor",
       {{Act::GrabA, R}, {Act::MoveToAnchor, R}, {Act::LetGo, R}},
       "",
       "A",
       false,
       false,
       0},
      {"take back from the anchor",
       {{Act::GrabA, R}, {Act::MoveToAnchor, R}, {Act::LetGo, R}, {Act::GrabA, L}},
       "A",
       "",
       false,
       true,
       1},
      {"hand to hand", {{Act::GrabA, R}, {Act::GrabA, L}}, "A", "", false, true, 1},
      {"two hands on a two-handed object", {{Act::GrabB, R}, {Act::GrabB, L}}, "B,B", "", true, true, 2},
      {"two hands, then one lets go",
       {{Act::GrabB, R}, {Act::GrabB, L}, {Act::LetGo, L}},
       "B",
       "",
       true,
       false,
       1},
      {"one object in each hand", {{Act::GrabA, R}, {Act::GrabB, L}}, "A,B", "", true, true, 2},
      {"a hand takes another object", {{Act::GrabA, R}, {Act::GrabB, R}}, "B", "", true, false, 1},
      {"placement by code of a held object",
       {{Act::GrabA, R}, {Act::PlaceAByCode}},
       "",
       "A",
       false,
       false,
       0},
      // The counter goes down only for an entry really removed: it stays at 0, and at 1 for B.
      {"placement by code of a free object", {{Act::PlaceAByCode}}, "", "A", false, false, 0},
      {"placement by code of an object in both hands",
       {{Act::GrabB, R}, {Act::GrabB, L}, {Act::PlaceBByCode}},
       "",
       "B",
       false,
       false,
       0},
      {"placement by code while the other hand holds",
       {{Act::GrabB, L}, {Act::PlaceAByCode}},
       "B",
       "A",
       false,
       true,
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The lists and flags are static and outlive a scene load, so each row starts from a reset;
    // otherwise entries of the row before would show up in its result.
    ResetInteraction();
    LoadCounterScene();
    for (const Action& step : c.actions) {
      switch (step.act) {
        case Act::GrabA:
          Grab(step.hand, *a);
          break;
        case Act::GrabB:
          Grab(step.hand, *b);
          break;
        case Act::LetGo:
          LetGo(step.hand);
          break;
        case Act::MoveToAnchor:
          MoveToAnchor(step.hand);
          break;
        case Act::PlaceAByCode:
          // No frame is run after a placement, and these rows end with it, so the bookkeeping has
          // to be up to date by the time PlaceOnAnchor returns.
          rig.grabManager->PlaceOnAnchor(*a, *codeAnchor);
          break;
        case Act::PlaceBByCode:
          rig.grabManager->PlaceOnAnchor(*b, *codeAnchor);
          break;
      }
    }
    EXPECT_EQ(Names(GrabbableObjectCounter::grabbedObjects), c.grabbed);
    EXPECT_EQ(Names(GrabbableObjectCounter::placedObjects), c.placed);
    EXPECT_EQ(GrabbableObjectCounter::grabbingRight, c.right);
    EXPECT_EQ(GrabbableObjectCounter::grabbingLeft, c.left);
    EXPECT_EQ(counter->grabbedObjectsCounter, c.counter);
  }
}

TEST_F(GrabbableObjectCounterTest, ACounterThatMissedTheGrabDoesNotFallBelowZeroWhenTheObjectIsLetGo) {
  LoadCounterScene();
  Grab(HandSide::Right, *a);
  counter->SetEnabled(false);
  // This instance starts counting at 0 although the static list already holds A, recorded by the
  // counter that is now disabled.
  auto& late = engine.scene().CreateObject("LateCounter").Add<GrabbableObjectCounter>();
  // The release removes A from the shared list, but this instance never counted the grab, so
  // lowering its counter as well would give -1.
  LetGo(HandSide::Right);
  EXPECT_EQ(Names(GrabbableObjectCounter::grabbedObjects), "");
  EXPECT_EQ(late.grabbedObjectsCounter, 0);
  Grab(HandSide::Left, *b);
  EXPECT_EQ(late.grabbedObjectsCounter, 1);
}

TEST_F(GrabbableObjectCounterTest, ADisabledCounterRecordsNothingAndListensOnceAfterItIsEnabledAgain) {
  LoadCounterScene();
  counter->SetEnabled(false);
  // A disabled counter leaves this grab out for good: enabling it again does not look up what the
  // hands already hold, so A is missing from the list below.
  Grab(HandSide::Right, *a);
  EXPECT_EQ(Names(GrabbableObjectCounter::grabbedObjects), "");
  EXPECT_FALSE(GrabbableObjectCounter::grabbingRight);
  counter->SetEnabled(true);
  Grab(HandSide::Left, *b);
  EXPECT_EQ(Names(GrabbableObjectCounter::grabbedObjects), "B");
  // If enabling had subscribed a second time, one grab would have been listed twice and counted as
  // 2.
  EXPECT_EQ(counter->grabbedObjectsCounter, 1);
}

TEST_F(GrabbableObjectCounterTest, ClearingTheProcessWideValuesEmptiesBothListsAndFlagsButKeepsTheCounter) {
  LoadCounterScene();
  Grab(HandSide::Right, *a);
  MoveToAnchor(HandSide::Right);
  LetGo(HandSide::Right);
  Grab(HandSide::Left, *b);
  // The second hand on the two-handed B adds a second entry, which brings the counter to 2 while A
  // stays in the placed list.
  Grab(HandSide::Right, *b);
  ASSERT_EQ(Names(GrabbableObjectCounter::placedObjects), "A");
  ASSERT_EQ(counter->grabbedObjectsCounter, 2);

  // The reset reaches the static values only. The hands go on holding B, and the instance keeps
  // its count of 2.
  engine::ProcessWide::ResetRun();
  EXPECT_TRUE(GrabbableObjectCounter::grabbedObjects.empty());
  EXPECT_TRUE(GrabbableObjectCounter::placedObjects.empty());
  EXPECT_FALSE(GrabbableObjectCounter::grabbingRight);
  EXPECT_FALSE(GrabbableObjectCounter::grabbingLeft);
  EXPECT_EQ(counter->grabbedObjectsCounter, 2);

  // Letting go of objects no longer listed changes no counter; new grabs are recorded as before.
  LetGo(HandSide::Left);
  LetGo(HandSide::Right);
  EXPECT_EQ(counter->grabbedObjectsCounter, 2);
  Grab(HandSide::Right, *b);
  EXPECT_EQ(Names(GrabbableObjectCounter::grabbedObjects), "B");
  // The count goes on from the 2 that was kept, so it reads 3 with a single object listed. The gap
  // of two comes from the releases that found no entry to remove.
  EXPECT_EQ(counter->grabbedObjectsCounter, 3);
}

TEST_F(GrabbableObjectCounterTest, TheListsSurviveASceneLoadWhoseUnloadLetsGoOfWhatTheHandsHeld) {
  LoadCounterScene();
  ASSERT_TRUE(rig.grabManager->PlaceOnAnchor(*a, *codeAnchor));
  Grab(HandSide::Right, *b);
  engine.RegisterScene(1, [this](engine::Scene& scene) {
    // The new scene needs its own avatar and counter, and rig and counter are pointed at them here
    // because the old ones leave with their scene.
    rig = testkit::BuildAvatar(scene);
    counter = &rig.root->Add<GrabbableObjectCounter>();
  });
  engine.LoadSceneNow(1);
  // The entry itself survives the load; only the object behind its handle is gone, so code that
  // walks this list must expect missing handles.
  ASSERT_EQ(GrabbableObjectCounter::placedObjects.size(), 1u);
  EXPECT_TRUE(GrabbableObjectCounter::placedObjects[0].Missing());  // the object left with its scene
  // The unload disables the grab manager, which lets go of B while the bookkeeping still listens: a flag
  // left set would refuse that hand's presses for the rest of the run.
  EXPECT_TRUE(GrabbableObjectCounter::grabbedObjects.empty());
  EXPECT_FALSE(GrabbableObjectCounter::grabbingRight);
  // This is the new scene's counter, which has seen no grab; the old instance left with its scene.
  EXPECT_EQ(counter->grabbedObjectsCounter, 0);
}

TEST_F(GrabbableObjectCounterTest,
       AGrabFromAnAnchorThatAGrabbedHandlerUndoesLeavesNoEmptyHandListedOrFlagged) {
  LoadCounterScene();
  ASSERT_TRUE(rig.grabManager->PlaceOnAnchor(*a, *handAnchor));
  // Index 1 of rig.grabbers is the right hand, the one that makes the grab below.
  vr::Grabber& right = *rig.grabbers[1];
  // The counter subscribed when the scene was loaded, so it hears the grab before this handler
  // does. Disabling the grabber then makes the hand let go in the middle of the same event, and
  // that release has to take back what was just recorded.
  rig.grabManager->objectGrabbed.Subscribe(
      [&right](vr::GrabManager&, const vr::GrabEvent&) { right.SetEnabled(false); });
  Grab(HandSide::Right, *a);
  EXPECT_EQ(Names(GrabbableObjectCounter::grabbedObjects), "");
  // The grab took A off the anchor and undoing it does not put A back, so A ends up in neither
  // list.
  EXPECT_EQ(Names(GrabbableObjectCounter::placedObjects), "");
  EXPECT_FALSE(GrabbableObjectCounter::grabbingRight);
  EXPECT_EQ(counter->grabbedObjectsCounter, 0);
}

TEST_F(GrabbableObjectCounterTest, AGrabUndoneByAGrabbedHandlerHeardBeforeTheCounterLeavesNoEmptyHandListed) {
  // A grab from an anchor also has to leave the placed list, so both starting points are run with
  // the handlers in the reverse order of the test above.
  for (const bool fromAnchor : {false, true}) {
    SCOPED_TRACE(fromAnchor ? "from an anchor" : "a free object");
    ResetInteraction();
    LoadCounterScene();
    if (fromAnchor) {
      ASSERT_TRUE(rig.grabManager->PlaceOnAnchor(*a, *handAnchor));
    }
    vr::Grabber& right = *rig.grabbers[1];
    rig.grabManager->objectGrabbed.Subscribe(
        [&right](vr::GrabManager&, const vr::GrabEvent&) { right.SetEnabled(false); });
    counter->SetEnabled(false);  // subscribes again behind the undoing handler
    counter->SetEnabled(true);
    // The undoing handler now runs first, so the hand is already empty when the counter hears of
    // the grab. An entry or flag set at that point would stand for a hand that holds nothing.
    Grab(HandSide::Right, *a);
    EXPECT_FALSE(a->IsHeld());
    EXPECT_EQ(Names(GrabbableObjectCounter::grabbedObjects), "");
    EXPECT_FALSE(GrabbableObjectCounter::grabbingRight);
    EXPECT_EQ(counter->grabbedObjectsCounter, 0);
    // Validate returns an empty string when it has nothing to report, so this also compares the
    // lists and flags with the real hands.
    EXPECT_EQ(engine.scene().Validate(), "");
  }
}

TEST_F(GrabbableObjectCounterTest, AHoldingGrabberDisabledByAnyPathLetsGoAndTheBookkeepingHearsOfIt) {
  struct Case {
    const char* path;
    // The lambdas capture this and look into rig when they are called, so they act on the avatar
    // built for the current case and not on one from an earlier load.
    std::function<void()> disable;
    std::function<void()> restore;  // afterwards, so the hand can grab again
  };
  const Case cases[] = {
      {"the grabber disabled", [this] { rig.grabbers[1]->SetEnabled(false); },
       [this] { rig.grabbers[1]->SetEnabled(true); }},
      {"the hand deactivated", [this] { rig.hands[1]->SetActive(false); },
       [this] { rig.hands[1]->SetActive(true); }},
      {"the avatar with the grab manager and the bookkeeping deactivated",
       [this] { rig.root->SetActive(false); }, [this] { rig.root->SetActive(true); }},
      {"the grab manager disabled", [this] { rig.grabManager->SetEnabled(false); },
       [this] { rig.grabManager->SetEnabled(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ResetInteraction();
    LoadCounterScene();
    Grab(HandSide::Right, *a);
    // When the whole avatar is deactivated, the counter goes inactive together with the hand and
    // the grab manager. The release still has to be recorded, whichever of them is switched off
    // first.
    c.disable();
    Frames(1);
    c.restore();
    Frames(1);
    EXPECT_FALSE(a->IsHeld());
    EXPECT_EQ(Names(GrabbableObjectCounter::grabbedObjects), "");
    EXPECT_FALSE(GrabbableObjectCounter::grabbingRight);
    EXPECT_EQ(counter->grabbedObjectsCounter, 0);
    // The closing grab shows that the hand works again: a right flag left behind would make its
    // presses be refused.
    Grab(HandSide::Right, *a);
    EXPECT_EQ(Names(GrabbableObjectCounter::grabbedObjects), "A");
  }
}

TEST_F(GrabbableObjectCounterTest,
       TheBookkeepingCheckNamesAListedGrabNoFlaggedHandHoldsAndAFlaggedEmptyHand) {
  LoadCounterScene();
  Grab(HandSide::Right, *a);
  ASSERT_EQ(engine.scene().Validate(), "");
  struct Case {
    const char* what;
    // Each spoil changes one static value directly, without an event, so the hands and the lists
    // disagree in exactly one way.
    std::function<void()> spoil;
    const char* problem;
  };
  // The check counts the entries of an object and the flagged hands that hold it, and the two must
  // match. Listing A twice gives 2 against 1. Clearing the right flag gives 1 against 0, although
  // the hand still holds A, because a hand without its flag is not counted.
  const Case cases[] = {
      {"an object listed that no hand holds", [this] { GrabbableObjectCounter::grabbedObjects.push_back(b); },
       "GrabbableObjectCounter: 'B' is listed 1 time(s) as grabbed but held by 0 flagged hand(s)"},
      {"an object listed twice for one hand", [this] { GrabbableObjectCounter::grabbedObjects.push_back(a); },
       "GrabbableObjectCounter: 'A' is listed 2 time(s) as grabbed but held by 1 flagged hand(s)"},
      {"the holding hand not flagged", [] { GrabbableObjectCounter::grabbingRight = false; },
       "GrabbableObjectCounter: 'A' is listed 1 time(s) as grabbed but held by 0 flagged hand(s)"},
      {"an empty hand flagged", [] { GrabbableObjectCounter::grabbingLeft = true; },
       "GrabbableObjectCounter: the left hand is flagged as grabbing but holds nothing listed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The static values are saved and put back around each case; otherwise the next message would
    // be mixed with the damage of the one before.
    const auto list = GrabbableObjectCounter::grabbedObjects;
    const bool right = GrabbableObjectCounter::grabbingRight;
    const bool left = GrabbableObjectCounter::grabbingLeft;
    c.spoil();
    EXPECT_EQ(engine.scene().Validate(), c.problem);
    GrabbableObjectCounter::grabbedObjects = list;
    GrabbableObjectCounter::grabbingRight = right;
    GrabbableObjectCounter::grabbingLeft = left;
  }
  EXPECT_EQ(engine.scene().Validate(), "");
}

TEST_F(GrabbableObjectCounterTest, TheBookkeepingCheckNamesATwoHandedGrabListedOnceForTwoFlaggedHands) {
  LoadCounterScene();
  Grab(HandSide::Right, *b);
  Grab(HandSide::Left, *b);
  ASSERT_EQ(engine.scene().Validate(), "");
  // Two hands hold B and both are flagged, so B needs two entries; removing one leaves 1 against
  // 2.
  GrabbableObjectCounter::grabbedObjects.pop_back();
  EXPECT_EQ(engine.scene().Validate(),
            "GrabbableObjectCounter: 'B' is listed 1 time(s) as grabbed but held by 2 flagged hand(s)");
  GrabbableObjectCounter::grabbedObjects.push_back(b);
}

// Grabs the bookkeeping never heard leave lists that no later event can put right; the check waits until
// they agree with the hands again.
TEST_F(GrabbableObjectCounterTest, TheBookkeepingCheckWaitsAfterGrabsItNeverHeardUntilTheHandsAreEmpty) {
  struct Case {
    const char* missed;
    std::function<void()> miss;
  };
  const Case cases[] = {
      {"the lists cleared during a grab", [] { engine::ProcessWide::ResetRun(); }},
      {"a grab while no counter listened",
       [this] {
         counter->SetEnabled(false);
         LetGo(HandSide::Right);
         Grab(HandSide::Right, *b);
         counter->SetEnabled(true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missed);
    ResetInteraction();
    LoadCounterScene();
    Grab(HandSide::Right, *b);
    c.miss();
    Grab(HandSide::Left, *b);  // heard: listed once, for the left hand
    LetGo(HandSide::Right);    // heard: takes that one entry out
    // With the lists cleared, B ends up unlisted while the left hand still holds it. That mismatch
    // comes from a grab that was never recorded, so Validate has to stay silent about it.
    EXPECT_EQ(engine.scene().Validate(), "");
    LetGo(HandSide::Left);
    Grab(HandSide::Left, *a);  // the hands were empty: checked again from here
    // A flag is spoiled on purpose to show that the check is active again; if it were still
    // waiting, Validate would return an empty string here too.
    GrabbableObjectCounter::grabbingLeft = false;
    EXPECT_NE(engine.scene().Validate(), "");
    GrabbableObjectCounter::grabbingLeft = true;
  }
}

TEST_F(GrabbableObjectCounterTest, ACounterThatMissedAReleaseWhileDisabledIsNotCheckedOnceItListensAgain) {
  LoadCounterScene();
  Grab(HandSide::Right, *a);
  counter->SetEnabled(false);
  LetGo(HandSide::Right);  // unrecorded: A stays listed and the right hand flagged
  counter->SetEnabled(true);
  Frames(1);
  // BookkeepingProblem compares the lists with the hands regardless of how they came apart,
  // whereas Validate holds back a mismatch that was there before this instance started to listen.
  EXPECT_NE(counter->BookkeepingProblem(), "");
  EXPECT_EQ(engine.scene().Validate(), "") << "out of step before it listened: nothing this instance broke";
}

}  // namespace
