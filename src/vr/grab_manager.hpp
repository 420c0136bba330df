#pragma once

#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "engine/attachment.hpp"
#include "engine/event.hpp"
#include "engine/scene.hpp"
#include "vr/grab_event.hpp"
#include "vr/grabber.hpp"
#include "vr/hand.hpp"

namespace vr {

class Grabbable;
class Grabber;
class PlacementAnchor;

// The scene's one grab service. In the avatar stage (LocalAvatar) it carries out the hands' grab and release
// requests (left hand first), then held objects follow their hands (turning with a turned wrist). Every event
// is raised after the state it reports is updated (holders, anchor, occupant).
//
// Event orders: taking from an anchor raises removing, grabbed, removed; letting go near an enabled, empty,
// compatible anchor places the object there and raises only placed; any other let-go raises released; a pass
// from hand to hand raises released (old hand) then grabbed; a second hand on a two-handed object raises a
// second grabbed. A handler that undoes a grab, a release or a placement ends that event's raise: the later
// listeners do not hear it. A grab from an anchor undone so still raises removed, without the hand.
// Disabling a holding grabber or the manager itself releases, with events.
//
// Bodies: a rigid body on the object of a held or placed grabbable is kinematic. Let go free, it gets its own
// setting back (dynamic when the grabbable drops freely) at rest. Events are raised after the body changed,
// so a handler's own setting wins.
class GrabManager final : public engine::Attachment {
 public:
  using GrabEventSignal = engine::Event<GrabManager&, const GrabEvent&>;
  GrabEventSignal objectGrabbed;
  GrabEventSignal objectReleased;
  GrabEventSignal objectPlaced;
  GrabEventSignal objectRemoving;
  GrabEventSignal objectRemoved;

  // The first event's room (both hands letting go), a request list's, swapped with the grabbers', and the
  // follow list's are made with the manager, so raising an event, taking requests or taking hold allocates
  // nothing.
  GrabManager() {
    events_.emplace_back().lettingGo.reserve(2);
    requests_.reserve(4);
    moving_.reserve(4);
  }

  // The first active grab manager of the scene, or nullptr.
  static GrabManager* Of(engine::Scene& scene);
  // The same in the scene of `who`, which writes one error line when the scene has none.
  static GrabManager* Required(const engine::Attachment& who);

  bool IsBeingGrabbed(const Grabbable& g) const;
  // The hand holding `g` at grab point `grabPoint`, if any.
  std::optional<HandSide> GrabbingHand(const Grabbable& g, size_t grabPoint) const;

  static constexpr float kSmoothPlacementSeconds = 0.25f;  // the glide of a smooth placement

  // Places `g` on `anchor` (enabled and empty, compatible or not): holding hands let go without released
  // events, then one placed event naming all of them (`lettingGo`) is raised inside the call. Leaving an
  // earlier anchor raises removing and removed. A smooth placement stands on the anchor at once but glides
  // onto its pose over kSmoothPlacementSeconds.
  bool PlaceOnAnchor(Grabbable& g, PlacementAnchor& anchor, bool smooth = false);
  // Every hand holding `g` lets go, with a released event each.
  void ReleaseAllGrabs(Grabbable& g);
  // Carries out a grab now; false when refused.
  bool Grab(Grabber& grabber, Grabbable& g);
  // The hand lets go now (placing the object when an anchor takes it).
  void LetGo(Grabber& grabber);
  // Releases what the grabber holds with a released event, never placing it.
  void Drop(Grabber& grabber);

 protected:
  void OnDisable() override;  // every grab it carried out ends, with events

 private:
  friend class LocalAvatar;
  // Avatar stage: the hands' grab and release requests (left hand first), then held objects follow.
  void CarryOutRequests();
  bool CanGrab(const Grabber& grabber, const Grabbable& g) const;
  void TakeHold(Grabber& grabber, Grabbable& g);
  void Place(Grabbable& g, PlacementAnchor& anchor, Grabber* by, std::span<Grabber* const> lettingGo,
             bool smooth = false);
  void Glide(Grabbable& g);
  // Moves a held object with its first holder, `hand`: the offset of the take, turned by the wrist's turn
  // since then, and the object turned with it.
  static void Follow(Grabbable& g, const Grabber& hand);
  void LeaveAnchor(Grabbable& g, Grabber* by, bool withEvents);
  void ReleaseHold(Grabbable& g, Grabber& grabber);
  // Kinematic while held or placed, remembering the body's own setting the first time.
  static void HoldBody(Grabbable& g);
  // Let go free: the body's own setting back (dynamic when it drops freely), at rest.
  static void FreeBody(Grabbable& g);
  const GrabEventSignal& SignalOf(GrabEventKind kind) const;
  // Raises the manager's event of that kind, then the object's own one (if it has one).
  void Raise(GrabEventKind kind, Grabbable& g, PlacementAnchor* anchor, Grabber* grabber,
             std::span<Grabber* const> lettingGo = {});
  void RaiseReleased(Grabbable& g, Grabber& grabber);
  Grabbable* NearestGrabbable(const Grabber& grabber) const;
  PlacementAnchor* AnchorFor(const Grabbable& g) const;

  // Lists `g` (once, in creation order) among the objects the follow pass walks.
  void TrackMoving(Grabbable& g);

  std::vector<Grabber*> grabbers_;          // the avatar stage's sort buffer, kept between frames
  std::vector<Grabber::Request> requests_;  // one hand's requests being carried out, kept between frames
  // The events being raised, one per nesting level (a handler's grab raises inside a raise), kept with
  // their lists between raises; a deque, so a deeper level leaves the outer events in place.
  std::deque<GrabEvent> events_;
  size_t raising_ = 0;
  // The grabbables held or gliding that this manager took hold of or placed, in creation order; those that
  // came to rest or were let go leave at the end of the pass.
  std::vector<engine::Handle<Grabbable>> moving_;
};

}  // namespace vr
