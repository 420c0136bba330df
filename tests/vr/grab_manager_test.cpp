/*
 * Drives grabs, releases and placements on an anchor and checks the events raised, their order and
 * the state seen at each one. A request on the driver is carried out by the next frame, so tests
 * make it, run the frame and then compare log.lines; PlaceOnAnchor, ReleaseAllGrabs and switching
 * off a grabber or the avatar raise their events inside the call. GrabFixture gives each test a
 * fresh world, and tables that need a clean start build another GrabWorld per case. The later
 * tests add a rigid body to the panel, hold nested objects, and repeat takes and placements.
 */
#include <gtest/gtest.h>

#include "vr_scene.hpp"

namespace {

using testing_support::VrScene;
using vr::HandSide;

// Writes every grab event as "event object anchor hand" with the state seen at that moment.
struct EventLog {
  // One list for the manager's events and the object's own, so a comparison also checks how the
  // two interleave.
  std::vector<std::string> lines;

  void Listen(vr::GrabManager& m, vr::Grabbable& own) {
    // Makes one handler per event kind. The handlers keep a pointer to this log, so it has to stay
    // alive and in place as long as the manager can raise events.
    auto note = [this](const char* kind) {
      return [this, kind](vr::GrabManager&, const vr::GrabEvent& e) {
        // Read without a check: an event has to name a live object even while that object is being
        // destroyed.
        const vr::Grabbable* g = e.grabbable.Get();
        std::string line = std::string(kind) + " " + g->object().name();
        // A dash stands for no anchor and, further on, for no hand: "released Panel - left free"
        // has a hand and no anchor, "removed Panel SolarSouth - free" an anchor and no hand.
        line += " " + (e.anchor.Missing() ? std::string("-") : e.anchor->tag());
        line += e.grabber.Missing() ? " -" : std::string(" ") + vr::HandName(e.grabber->side);
        // Asked of the object and not of the event, so the line shows how far the manager had got:
        // "removing Panel SolarSouth left held" without "on-anchor" means the hand already has the
        // object and the object no longer names the anchor.
        line += g->IsHeld() ? " held" : " free";
        line += g->currentAnchor() != nullptr ? " on-anchor" : "";
        lines.push_back(line);
      };
    };
    m.objectGrabbed.Subscribe(note("grabbed"));
    m.objectReleased.Subscribe(note("released"));
    m.objectPlaced.Subscribe(note("placed"));
    m.objectRemoving.Subscribe(note("removing"));
    m.objectRemoved.Subscribe(note("removed"));
    ListenOwn(own);
  }
  // Apart from Listen because the manager's signals cover a second object already, which then
  // needs only its own three. These lines carry no name, so their place after a named line tells
  // whose they are.
  void ListenOwn(vr::Grabbable& own) {
    own.grabbed.Subscribe([this](vr::Grabbable&, const vr::GrabEvent&) { lines.push_back("own grabbed"); });
    own.released.Subscribe([this](vr::Grabbable&, const vr::GrabEvent&) { lines.push_back("own released"); });
    own.placed.Subscribe([this](vr::Grabbable&, const vr::GrabEvent&) { lines.push_back("own placed"); });
  }
};

// A panel, a roof anchor with a marker it shows while occupied, and the events they raise.
struct GrabWorld {
  EventLog log;  // outlives the scene, whose unload still raises events
  vr::Grabbable* panel = nullptr;
  vr::PlacementAnchor* roof = nullptr;
  engine::SceneObject* roofMarker = nullptr;
  // The builder fills panel, roof and roofMarker while vr is being constructed, so these members
  // are declared before it; declared after it, their initialisers would set them back to null.
  VrScene vr{[this](engine::Scene& s) {
    engine::SceneObject& p = s.CreateObject("Panel");
    p.SetPosition({0, 1, 0.5f});
    panel = &p.Add<vr::Grabbable>();
    panel->placementTag = "Solar";
    engine::SceneObject& a = s.CreateObject("RoofAnchor");
    a.SetTag("SolarSouth");
    a.SetPosition({1, 2, 1});
    roof = &a.Add<vr::PlacementAnchor>();
    // Matched against the panel's placementTag. The anchor's own tag, SolarSouth, is what the log
    // prints.
    roof->compatibleTags = {"Solar"};
    roofMarker = &s.CreateObject("Marker", &a);
    roofMarker->SetActive(false);
    roof->activateWhileOccupied = {roofMarker};
  }};
  GrabWorld() { log.Listen(*vr.grabs, *panel); }

  // Ends with a frame, so a held object has come along before the caller makes the next request.
  void MoveHand(HandSide hand, glm::vec3 to) {
    vr.driver.SetHandPosition(hand, to);
    vr.Frame();
  }
};

struct GrabFixture : ::testing::Test, GrabWorld {};

// One story, not separate cases: each step starts from the holds and the placement the step before
// it left, so their order matters.
TEST_F(GrabFixture, EventOrdersOfTheHandActions) {
  struct Step {
    const char* what;
    std::function<void(GrabWorld&)> act;
    std::vector<std::string> events;
  };
  const std::vector<Step> steps = {
      {"a free grab",
       [](GrabWorld& f) { f.vr.driver.Grab(HandSide::Right, *f.panel); },
       {"grabbed Panel - right held", "own grabbed"}},
      {"let go in free space",
       [](GrabWorld& f) { f.vr.driver.LetGo(HandSide::Right); },
       {"released Panel - right free", "own released"}},
      {"grab again and let go over the anchor",
       [](GrabWorld& f) {
         f.vr.driver.Grab(HandSide::Right, *f.panel);
         f.vr.Frame();
         // Drops the lines of the grab, which only sets up this step, so that the list holds just
         // the placement.
         f.log.lines.clear();
         f.MoveHand(HandSide::Right, f.roof->object().position() + glm::vec3(0, 0.05f, 0));
         f.vr.driver.LetGo(HandSide::Right);
       },
       {"placed Panel SolarSouth right free on-anchor", "own placed"}},
      {"take it back from the anchor",
       [](GrabWorld& f) { f.vr.driver.Grab(HandSide::Left, *f.panel); },
       {"removing Panel SolarSouth left held", "grabbed Panel SolarSouth left held", "own grabbed",
        "removed Panel SolarSouth left held"}},
      {"pass it to the other hand",
       [](GrabWorld& f) { f.vr.driver.Grab(HandSide::Right, *f.panel); },
       {"released Panel - left free", "own released", "grabbed Panel - right held", "own grabbed"}},
  };
  for (const auto& step : steps) {
    log.lines.clear();
    step.act(*this);
    // Carries out the request the step made last; a step that needs more frames runs them inside
    // act.
    vr.Frame();
    EXPECT_EQ(log.lines, step.events) << step.what;
  }
  EXPECT_EQ(vr.grabber(HandSide::Right).held(), panel);
  EXPECT_EQ(vr.grabber(HandSide::Left).held(), nullptr);
}

// A refused anchor turns the let-go into a plain release, with the same two events as in free
// space.
TEST_F(GrabFixture, LettingGoOverAnIncompatibleOrOccupiedAnchorReleases) {
  struct Case {
    const char* what;
    std::function<void(GrabWorld&)> arrange;
  };
  const std::vector<Case> cases = {
      {"incompatible", [](GrabWorld& f) { f.panel->placementTag = "Battery"; }},
      {"occupied",
       [](GrabWorld& f) {
         engine::SceneObject& other = f.vr.scene().CreateObject("Other");
         auto& g = other.Add<vr::Grabbable>();
         g.placementTag = "Solar";
         ASSERT_TRUE(f.vr.grabs->PlaceOnAnchor(g, *f.roof));
       }},
  };
  for (const auto& c : cases) {
    GrabWorld f;
    c.arrange(f);
    f.vr.driver.Grab(HandSide::Right, *f.panel);
    f.vr.Frame();
    // Right on the anchor, so distance cannot be what refuses the panel.
    f.MoveHand(HandSide::Right, f.roof->object().position());
    f.log.lines.clear();
    f.vr.driver.LetGo(HandSide::Right);
    f.vr.Frame();
    EXPECT_EQ(f.log.lines, (std::vector<std::string>{"released Panel - right free", "own released"}))
        << c.what;
  }
}

TEST_F(GrabFixture, AHandHoldingOneObjectThatTakesAnotherLetsTheFirstGo) {
  engine::SceneObject& other = vr.scene().CreateObject("Other");
  other.SetPosition({0, 1, 0.9f});
  auto& second = other.Add<vr::Grabbable>();
  log.ListenOwn(second);
  vr.driver.Grab(HandSide::Right, *panel);
  vr.Frame();
  log.lines.clear();
  // No let-go is asked for: the hand can hold one object, so taking the second releases the first
  // before the new grab is reported.
  vr.driver.Grab(HandSide::Right, second);
  vr.Frame();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"released Panel - right free", "own released",
                                                 "grabbed Other - right held", "own grabbed"}));
}

TEST_F(GrabFixture, PlacingShowsTheAnchorsObjectsAndTakingHidesThem) {
  vr.driver.Grab(HandSide::Right, *panel);
  vr.Frame();
  // Placing works inside the call, marker and occupant included, while the taking below needs a
  // frame.
  EXPECT_TRUE(vr.grabs->PlaceOnAnchor(*panel, *roof));
  EXPECT_TRUE(roofMarker->activeSelf());
  EXPECT_EQ(roof->occupant(), panel);
  EXPECT_EQ(panel->object().position(), roof->object().position());
  vr.driver.Grab(HandSide::Left, *panel);
  vr.Frame();
  EXPECT_FALSE(roofMarker->activeSelf());
  EXPECT_EQ(roof->occupant(), nullptr);
}

TEST_F(GrabFixture, PlacementByCodeLetsTheHandGoWithoutAReleasedEvent) {
  vr.driver.Grab(HandSide::Right, *panel);
  vr.Frame();
  log.lines.clear();
  EXPECT_TRUE(vr.grabs->PlaceOnAnchor(*panel, *roof));
  // The event still names the right hand, which has just let go, yet the panel already reads as
  // free.
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"placed Panel SolarSouth right free on-anchor", "own placed"}));
  EXPECT_EQ(vr.grabber(HandSide::Right).held(), nullptr);
}

TEST_F(GrabFixture, ASmoothPlacementRaisesItsEventsInsideTheCallAndGlidesOntoTheAnchor) {
  vr.driver.Grab(HandSide::Right, *panel);
  vr.Frame();
  log.lines.clear();
  const glm::vec3 from = panel->object().position();
  const glm::vec3 to = roof->object().position();
  ASSERT_TRUE(vr.grabs->PlaceOnAnchor(*panel, *roof, true));
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"placed Panel SolarSouth right free on-anchor", "own placed"}));
  EXPECT_EQ(roof->occupant(), panel);
  EXPECT_EQ(panel->object().position(), from);  // the glide starts in the next avatar stage
  // Frames of 20 ms: half of the 0.25 s glide after 0.12 s, at rest on the anchor from 0.25 s on.
  vr.Frames(6);
  // Six frames are 0.12 s, and 0.12 / 0.25 = 0.48 of a straight, even glide.
  EXPECT_NEAR(glm::distance(panel->object().position(), glm::mix(from, to, 0.48f)), 0.0f, 1e-4f);
  // Thirteen frames in all, 0.26 s: the first count past the end of the glide.
  vr.Frames(7);
  EXPECT_EQ(panel->object().position(), to);
  roof->object().SetPosition(to + glm::vec3(1, 0, 0));
  vr.Frame();
  EXPECT_EQ(panel->object().position(), to);  // the glide is over: the panel no longer follows
}

TEST_F(GrabFixture, TakingAGlidingObjectEndsItsGlide) {
  ASSERT_TRUE(vr.grabs->PlaceOnAnchor(*panel, *roof, true));
  vr.Frame();
  vr.driver.Grab(HandSide::Right, *panel);
  vr.Frames(3);
  ASSERT_TRUE(vr.grabs->IsBeingGrabbed(*panel));
  const glm::vec3 hand = vr.avatar->HandPosition(HandSide::Right);
  vr.driver.SetHandPosition(HandSide::Right, hand + glm::vec3(0, 0.5f, 0));
  // 0.4 s, longer than a whole glide: one still running would have put the panel on the anchor by
  // now.
  vr.Frames(20);
  EXPECT_NEAR(glm::distance(panel->object().position(), hand + glm::vec3(0, 0.5f, 0)), 0.0f, 1e-5f);
}

TEST_F(GrabFixture, ADisabledOrOccupiedAnchorAcceptsNothingButKeepsItsOccupant) {
  roof->SetEnabled(false);
  EXPECT_FALSE(vr.grabs->PlaceOnAnchor(*panel, *roof));
  vr.driver.Grab(HandSide::Right, *panel);
  vr.Frame();
  MoveHand(HandSide::Right, roof->object().position());
  vr.driver.LetGo(HandSide::Right);
  vr.Frame();
  EXPECT_EQ(panel->currentAnchor(), nullptr);
  // Not "own placed": the disabled anchor was passed over and the panel simply released.
  EXPECT_EQ(log.lines.back(), "own released");

  roof->SetEnabled(true);
  ASSERT_TRUE(vr.grabs->PlaceOnAnchor(*panel, *roof));
  // Switching off bars new placements only; the occupant and the link back to the anchor stay.
  roof->SetEnabled(false);
  EXPECT_EQ(roof->occupant(), panel);
  EXPECT_EQ(panel->currentAnchor(), roof);
}

TEST_F(GrabFixture, AnUngrabbableObjectOrADisabledGrabberRefusesNewGrabs) {
  panel->grabbable = false;
  vr.driver.Grab(HandSide::Right, *panel);
  vr.Frame();
  EXPECT_FALSE(vr.grabs->IsBeingGrabbed(*panel));
  // Set back, so that the disabled grabber alone accounts for the second refusal.
  panel->grabbable = true;
  vr.grabber(HandSide::Right).SetEnabled(false);
  vr.driver.Grab(HandSide::Right, *panel);
  vr.Frame();
  EXPECT_FALSE(vr.grabs->IsBeingGrabbed(*panel));
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(GrabFixture, DisablingAHoldingGrabberReleasesWithEvents) {
  vr.driver.Grab(HandSide::Left, *panel);
  vr.Frame();
  log.lines.clear();
  vr.grabber(HandSide::Left).SetEnabled(false);
  // Compared without a frame: the release happens inside SetEnabled.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"released Panel - left free", "own released"}));
}

TEST_F(GrabFixture, AHeldObjectThatIsDestroyedIsReleasedFirst) {
  vr.driver.Grab(HandSide::Right, *panel);
  vr.Frame();
  log.lines.clear();
  vr.scene().Destroy(panel->object());
  vr.Frame();
  // The handlers read the panel's name through the event, so the release has to be raised while
  // the panel still exists.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"released Panel - right free", "own released"}));
  EXPECT_EQ(vr.grabber(HandSide::Right).held(), nullptr);
}

TEST_F(GrabFixture, ATwoHandedObjectTakesTwoGrabsAndReportsEachHandsGrabPoint) {
  panel->allowTwoHands = true;
  // Points 0.3 to either side. Each hand is put on one, so the nearest point is 0 for the left and
  // 1 for the right.
  panel->grabPoints = {{{-0.3f, 0, 0}, {}}, {{0.3f, 0, 0}, {}}};
  vr.driver.SetHandPosition(HandSide::Left, panel->GrabPointPosition(0));
  vr.driver.SetHandPosition(HandSide::Right, panel->GrabPointPosition(1));
  vr.Frame();
  vr.driver.GrabNearest(HandSide::Left);
  vr.driver.GrabNearest(HandSide::Right);
  vr.Frame();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"grabbed Panel - left held", "own grabbed",
                                                 "grabbed Panel - right held", "own grabbed"}));
  EXPECT_EQ(vr.grabs->GrabbingHand(*panel, 0), HandSide::Left);
  EXPECT_EQ(vr.grabs->GrabbingHand(*panel, 1), HandSide::Right);
  log.lines.clear();
  vr.grabs->ReleaseAllGrabs(*panel);
  // After the left hand lets go the right one still holds, so the first release reads held and
  // only the second free.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"released Panel - left held", "own released",
                                                 "released Panel - right free", "own released"}));
}

TEST_F(GrabFixture, AHeldObjectFollowsItsHand) {
  vr.driver.Grab(HandSide::Right, *panel);
  vr.Frame();
  const glm::vec3 before = panel->object().position();
  MoveHand(HandSide::Right, vr.avatar->HandPosition(HandSide::Right) + glm::vec3(0, 0.5f, 0));
  EXPECT_FLOAT_EQ(panel->object().position().y, before.y + 0.5f);
}

TEST_F(GrabFixture, ATurnedWristTurnsWhatItHoldsAboutTheWristAndAnUnturnedOneLeavesItsRotation) {
  panel->object().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)));
  panel->grabPoints = {{.localPosition = {0.1f, 0.0f, 0.05f}, .handNearMarker = {}}};  // off its origin
  const glm::quat taken = panel->object().rotation();
  vr.driver.Grab(HandSide::Right, *panel);
  vr.Frame();
  engine::SceneObject& wrist = *vr.avatar->HandBone(HandSide::Right);
  // Not zero, because the grab point is off the panel's origin; a turn of the wrist has to swing
  // the panel's position as well as its rotation.
  const glm::vec3 offset = panel->object().position() - wrist.position();
  MoveHand(HandSide::Right, wrist.position() + glm::vec3(0, 0.5f, 0));
  // Exact, not near: following an unturned wrist must not add rounding to the rotation.
  EXPECT_EQ(panel->object().rotation(), taken);
  EXPECT_EQ(panel->object().position(), wrist.position() + offset);

  // Two turns of 45 degrees about the vertical in one frame, then a move: the offset and the object turn.
  const glm::quat half = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
  vr.driver.TurnHand(HandSide::Right, half);
  // Both have to count: keeping only the last one would leave 45 degrees.
  vr.driver.TurnHand(HandSide::Right, half);
  vr.Frame();
  MoveHand(HandSide::Right, wrist.position() + glm::vec3(0.2f, 0, 0));
  const glm::quat quarter = half * half;
  EXPECT_NEAR(glm::distance(panel->object().position(), wrist.position() + quarter * offset), 0.0f, 1e-6f);
  EXPECT_NEAR(glm::dot(panel->object().rotation(), quarter * taken), 1.0f, 1e-6f);

  // Turned back, and let go: the object keeps the pose it has; the wrist turns alone.
  vr.driver.TurnHand(HandSide::Right, glm::inverse(quarter));
  vr.Frame();
  EXPECT_NEAR(glm::distance(panel->object().position(), wrist.position() + offset), 0.0f, 1e-6f);
  // The absolute value, because q and -q are the same rotation and turning there and back may end
  // on either.
  EXPECT_NEAR(std::abs(glm::dot(panel->object().rotation(), taken)), 1.0f, 1e-6f);
  vr.driver.LetGo(HandSide::Right);
  vr.Frame();
  const glm::quat resting = panel->object().rotation();
  vr.driver.TurnHand(HandSide::Right, quarter);
  vr.Frame();
  EXPECT_EQ(panel->object().rotation(), resting);
}

TEST_F(GrabFixture, DestroyingTheGrabServiceWithTheHeldObjectInOneFrameIsSafe) {
  vr.driver.Grab(HandSide::Right, *panel);
  vr.Frame();
  log.lines.clear();
  vr.scene().Destroy(vr.avatar->object());  // the grab manager, both grabbers and the camera
  // Asked for after the avatar, so the manager that tracks the hold goes in the same frame as the
  // panel, and neither may reach for the other once it is gone.
  vr.scene().Destroy(panel->object());
  vr.Frame();
  EXPECT_EQ(vr.scene().FindActive<vr::GrabManager>(), nullptr);
  EXPECT_EQ(vr.scene().FindAll<vr::Grabbable>().size(), 0u);
  EXPECT_EQ(vr.scene().Validate(), "");
}

TEST_F(GrabFixture, AHandsRequestsOfOneFrameAreCarriedOutInTheOrderMade) {
  const std::vector<std::string> grabbed = {"grabbed Panel - right held", "own grabbed"};
  const std::vector<std::string> released = {"released Panel - right free", "own released"};
  auto join = [](std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  struct Case {
    const char* requests;  // 'g' grab the panel, 'l' let go
    bool held;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"gl", false, join({grabbed, released})},
      {"glg", true, join({grabbed, released, grabbed})},
      {"lg", true, grabbed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requests);
    GrabWorld f;
    // All requests are made before the one frame below. A grab followed by a let-go is not
    // cancelled out but reported in full, and a let-go with an empty hand raises nothing.
    for (const char* r = c.requests; *r != '\0'; ++r) {
      if (*r == 'g') {
        f.vr.driver.Grab(HandSide::Right, *f.panel);
      } else {
        f.vr.driver.LetGo(HandSide::Right);
      }
    }
    f.vr.Frame();
    EXPECT_EQ(f.panel->IsHeld(), c.held);
    EXPECT_EQ(f.log.lines, c.events);
  }
}

TEST_F(GrabFixture, AGrabFromAnAnchorUndoneByAHandlerStillReportsTheRemovalButNoLongerNamesTheHand) {
  using Signal = vr::GrabManager::GrabEventSignal;
  struct Case {
    const char* undoneIn;
    // The manager's signal in which the handler undoes the grab; a pointer to member lets both
    // cases share one loop body.
    Signal vr::GrabManager::*signal;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"grabbed",
       &vr::GrabManager::objectGrabbed,
       // The object's own grabbed event would come after the release: it is left out.
       {"removing Panel SolarSouth left held", "grabbed Panel SolarSouth left held",
        "released Panel - left free", "own released", "removed Panel SolarSouth - free"}},
      {"removing",
       &vr::GrabManager::objectRemoving,
       {"removing Panel SolarSouth left held", "released Panel - left free", "own released",
        "removed Panel SolarSouth - free"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.undoneIn);
    GrabWorld f;
    ASSERT_TRUE(f.vr.grabs->PlaceOnAnchor(*f.panel, *f.roof));
    vr::Grabber& left = f.vr.grabber(HandSide::Left);
    (f.vr.grabs->*c.signal).Subscribe([&left](vr::GrabManager&, const vr::GrabEvent&) {
      // Releases the panel in the middle of the grab. In the "removing" case the grab has not been
      // reported yet, so grabbed is never raised, but removed still is, with no hand to name.
      left.SetEnabled(false);
    });
    f.log.lines.clear();
    f.vr.driver.Grab(HandSide::Left, *f.panel);
    f.vr.Frame();
    EXPECT_EQ(f.log.lines, c.events);
    EXPECT_FALSE(f.panel->IsHeld());
    EXPECT_EQ(left.held(), nullptr);
    // Undoing the grab does not put the panel back: the anchor stays empty.
    EXPECT_EQ(f.roof->occupant(), nullptr);
  }
}

TEST_F(GrabFixture, DeactivatingTheAvatarReleasesWhatItsHandsHoldWithEvents) {
  vr.driver.Grab(HandSide::Right, *panel);
  vr.Frame();
  log.lines.clear();
  vr.avatar->object().SetActive(false);  // the grab manager's object, an ancestor of the hands
  // Raised inside SetActive, although the manager goes inactive together with the hands.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"released Panel - right free", "own released"}));
  EXPECT_FALSE(panel->IsHeld());
  EXPECT_EQ(vr.grabber(HandSide::Right).held(), nullptr);
}

TEST_F(GrabFixture, APlacementByCodeOfAnObjectInBothHandsNamesEveryHandThatLetGo) {
  panel->allowTwoHands = true;
  vr.driver.Grab(HandSide::Left, *panel);
  vr.driver.Grab(HandSide::Right, *panel);
  vr.Frame();
  std::vector<vr::GrabEvent> placed;
  // Keeps whole events, as the log lines name one hand and leave out lettingGo.
  vr.grabs->objectPlaced.Subscribe([&](vr::GrabManager&, const vr::GrabEvent& e) { placed.push_back(e); });
  ASSERT_TRUE(vr.grabs->PlaceOnAnchor(*panel, *roof));
  ASSERT_EQ(placed.size(), 1u) << "one placement, one placed event";
  const std::vector<engine::Handle<vr::Grabber>> both = {&vr.grabber(HandSide::Left),
                                                         &vr.grabber(HandSide::Right)};
  // In the order the hands took the panel; grabber names the last of them.
  EXPECT_EQ(placed[0].lettingGo, both);
  EXPECT_EQ(placed[0].grabber, both.back());
}

// The panel with a body and a box: the hands' actions and the body's kinematic flag after each of them.
TEST(GrabbedBody, IsKinematicWhileHeldOrPlacedAndGetsItsOwnSettingBackWhenLetGoFree) {
  // LetGoRight and LetGoLeft move the hand away from the anchor first, LetGoRightOverRoof moves it
  // onto the anchor, and PlaceByCode uses no hand.
  enum Act { GrabRight, GrabLeft, LetGoRight, LetGoLeft, LetGoRightOverRoof, PlaceByCode };
  struct Step {
    Act act;
    bool kinematic;  // after the act
  };
  struct Case {
    const char* what;
    // What the body is set to before the first act and gets back on a free release, unless
    // dropsFreely makes it dynamic then.
    bool ownKinematic;
    bool dropsFreely;
    bool twoHands;
    std::vector<Step> steps;
  };
  // In the fourth case the left hand takes the panel while the anchor keeps the body kinematic.
  // The setting to give back has to be the false from before the first grab, not the true found at
  // that moment.
  const std::vector<Case> cases = {
      {"a dynamic body, held then let go", false, false, false, {{GrabRight, true}, {LetGoRight, false}}},
      {"a kinematic body stays kinematic", true, false, false, {{GrabRight, true}, {LetGoRight, true}}},
      {"a kinematic body that drops freely falls",
       true,
       true,
       false,
       {{GrabRight, true}, {LetGoRight, false}}},
      {"placed by hand, taken off and let go: its own setting, not the anchor's",
       false,
       false,
       false,
       {{GrabRight, true}, {LetGoRightOverRoof, true}, {GrabLeft, true}, {LetGoLeft, false}}},
      {"a free body placed by code",
       false,
       false,
       false,
       {{PlaceByCode, true}, {GrabRight, true}, {LetGoRight, false}}},
      {"passed from hand to hand",
       false,
       false,
       false,
       {{GrabRight, true}, {GrabLeft, true}, {LetGoLeft, false}}},
      {"one of two hands lets go",
       false,
       false,
       true,
       {{GrabRight, true}, {GrabLeft, true}, {LetGoRight, true}, {LetGoLeft, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GrabWorld f;
    f.panel->dropsFreely = c.dropsFreely;
    f.panel->allowTwoHands = c.twoHands;
    auto& body = f.panel->object().Add<engine::RigidBody>();
    // Set before any act, as the manager has to find the body's own setting when it first takes or
    // places the panel.
    body.isKinematic = c.ownKinematic;
    f.panel->object().Add<engine::BoxCollider>().size = glm::vec3(0.2f, 0.05f, 0.2f);
    for (const Step& step : c.steps) {
      switch (step.act) {
        case GrabRight:
        case GrabLeft:
          f.vr.driver.Grab(step.act == GrabRight ? HandSide::Right : HandSide::Left, *f.panel);
          break;
        case LetGoRight:
        case LetGoLeft: {
          const HandSide side = step.act == LetGoRight ? HandSide::Right : HandSide::Left;
          f.MoveHand(side, {0.0f, 1.0f, 0.5f});  // away from the anchor
          f.vr.driver.LetGo(side);
          break;
        }
        case LetGoRightOverRoof:
          f.MoveHand(HandSide::Right, f.roof->object().position());
          f.vr.driver.LetGo(HandSide::Right);
          break;
        case PlaceByCode:
          ASSERT_TRUE(f.vr.grabs->PlaceOnAnchor(*f.panel, *f.roof));
          break;
      }
      f.vr.Frame();
      EXPECT_EQ(body.isKinematic, step.kinematic) << "after step " << (&step - c.steps.data());
    }
  }
}

TEST_F(GrabFixture, AHeldBodyDoesNotFallAndOneLetGoFreeFallsFromRestWhileAPlacedOneStays) {
  auto& body = panel->object().Add<engine::RigidBody>();
  panel->object().Add<engine::BoxCollider>().size = glm::vec3(0.2f, 0.05f, 0.2f);
  body.velocity = {5.0f, 0.0f, 0.0f};  // from before the grab: it must not fly off with it
  vr.driver.Grab(HandSide::Right, *panel);
  vr.Frame();
  const glm::vec3 held = panel->object().position();
  vr.Frames(25);
  EXPECT_EQ(panel->object().position(), held);

  vr.driver.LetGo(HandSide::Right);
  vr.Frames(25);  // 0.5 s of free fall from rest
  // The 5 m/s from before the grab would have carried it 2.5 m along x.
  EXPECT_NEAR(panel->object().position().x, held.x, 1e-4f);
  EXPECT_NEAR(panel->object().position().z, held.z, 1e-4f);
  // 0.5 * 9.81 * 0.5 * 0.5 = 1.23 m. The tolerance leaves room for integration in steps: 25 steps
  // that update the speed before the position would give 1.28 m.
  EXPECT_NEAR(held.y - panel->object().position().y, 0.5f * 9.81f * 0.25f, 0.1f);

  vr.driver.Grab(HandSide::Right, *panel);
  vr.Frame();
  MoveHand(HandSide::Right, roof->object().position());
  vr.driver.LetGo(HandSide::Right);
  vr.Frames(50);
  EXPECT_EQ(panel->currentAnchor(), roof);
  EXPECT_EQ(panel->object().position(), roof->object().position());
}

// Handlers run after the grab manager has set the body: what they set stands.
TEST_F(GrabFixture, AReleasedHandlerSeesTheBodyFreedAndItsOwnSettingWins) {
  auto& body = panel->object().Add<engine::RigidBody>();
  std::vector<bool> seen;
  panel->released.Subscribe([&](vr::Grabbable&, const vr::GrabEvent&) {
    seen.push_back(body.isKinematic);
    // Would be undone if the manager wrote the flag after raising the event; ten frames later it
    // still has to be true.
    body.isKinematic = true;
  });
  vr.driver.Grab(HandSide::Right, *panel);
  vr.Frame();
  vr.driver.LetGo(HandSide::Right);
  vr.Frames(10);
  EXPECT_EQ(seen, std::vector<bool>{false});
  EXPECT_TRUE(body.isKinematic);
}

}  // namespace

namespace {

// A lid held by one hand while the box it sits on is held by the other; the lid's grabbable is the older.
struct NestedHolds {
  vr::Grabbable* box = nullptr;
  vr::Grabbable* lid = nullptr;
  VrScene vr{[this](engine::Scene& s) {
    engine::SceneObject& b = s.CreateObject("Box");
    b.SetPosition({0.3f, 1, 0.5f});
    engine::SceneObject& l = s.CreateObject("Lid", &b);
    l.SetLocalPosition({0, 0.2f, 0});
    lid = &l.Add<vr::Grabbable>();
    box = &b.Add<vr::Grabbable>();
  }};
};

}  // namespace

TEST(GrabFollow, HeldObjectsFollowInCreationOrderWhateverOrderTheyWereTakenIn) {
  NestedHolds w;
  w.vr.driver.Grab(HandSide::Right, *w.box);  // taken first, followed second
  w.vr.Frame();
  w.vr.driver.Grab(HandSide::Left, *w.lid);
  w.vr.Frame();
  ASSERT_TRUE(w.vr.grabs->IsBeingGrabbed(*w.box));
  ASSERT_TRUE(w.vr.grabs->IsBeingGrabbed(*w.lid));
  const glm::vec3 lidBefore = w.lid->object().position();
  const glm::vec3 right = w.vr.avatar->HandPosition(HandSide::Right);
  const glm::vec3 left = w.vr.avatar->HandPosition(HandSide::Left);
  w.vr.driver.SetHandPosition(HandSide::Right, right + glm::vec3(1, 0, 0));
  w.vr.driver.SetHandPosition(HandSide::Left, left + glm::vec3(0, 1, 0));
  // Both hands move in this frame. Lid first: it rises 1 with its hand, then the box carries it 1
  // along x, (1, 1, 0) in all. Box first would leave the lid at its own hand, a shift of (0, 1,
  // 0).
  w.vr.Frame();
  // The lid follows its hand first, then the box carries it along.
  EXPECT_NEAR(glm::distance(w.lid->object().position(), lidBefore + glm::vec3(1, 1, 0)), 0.0f, 1e-5f);
}

TEST_F(GrabFixture, AnObjectLetGoOrAtRestMovesAgainWhenTakenOrPlacedAgain) {
  const glm::vec3 away(-3, 1, -3);  // far from the anchor: a let-go there drops the panel
  // The second round shows that an object that stopped following a hand can take it up again.
  for (int round = 0; round < 2; ++round) {
    vr.driver.Grab(HandSide::Right, *panel);
    vr.Frame();
    const glm::vec3 held = panel->object().position();
    const glm::vec3 hand = vr.avatar->HandPosition(HandSide::Right);
    MoveHand(HandSide::Right, hand + glm::vec3(0, 0.5f, 0));
    EXPECT_NEAR(glm::distance(panel->object().position(), held + glm::vec3(0, 0.5f, 0)), 0.0f, 1e-5f)
        << "round " << round;
    MoveHand(HandSide::Right, away);
    vr.driver.LetGo(HandSide::Right);
    vr.Frame();
    const glm::vec3 dropped = panel->object().position();
    // Back to where the panel was held, with an empty hand: nothing may come along.
    MoveHand(HandSide::Right, hand);
    EXPECT_EQ(panel->object().position(), dropped) << "let go, it stays: round " << round;
  }
  // Placed smoothly twice: each glide ends on the anchor.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(vr.grabs->PlaceOnAnchor(*panel, *roof, true)) << "round " << round;
    // 0.3 s, more than the 0.25 s glide.
    vr.Frames(15);
    EXPECT_EQ(panel->object().position(), roof->object().position()) << "round " << round;
    vr.driver.Grab(HandSide::Right, *panel);
    vr.Frame();
    // Frees the anchor for the next round; an occupied one would refuse the placement.
    MoveHand(HandSide::Right, away);
    vr.driver.LetGo(HandSide::Right);
    vr.Frame();
    ASSERT_EQ(panel->currentAnchor(), nullptr) << "round " << round;
  }
}
