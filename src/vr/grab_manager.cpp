#include "vr/grab_manager.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/physics.hpp"
#include "vr/grabbable.hpp"
#include "vr/grabber.hpp"
#include "vr/placement_anchor.hpp"

namespace vr {

GrabManager* GrabManager::Of(engine::Scene& scene) { return scene.FindActive<GrabManager>(); }

GrabManager* GrabManager::Required(const engine::Attachment& who) {
  GrabManager* manager = Of(who.scene());
  if (manager == nullptr) who.ReportOnce("no grab manager in the scene");
  return manager;
}

namespace {

bool Holds(const Grabber& grabber, const Grabbable& g) { return grabber.held() == &g; }

// The objects an anchor shows while occupied; a missing one is the anchor's to report.
void ShowWhileOccupied(const PlacementAnchor& anchor, bool shown) {
  for (size_t i = 0; i < anchor.activateWhileOccupied.size(); ++i) {
    if (engine::SceneObject* o = anchor.activateWhileOccupied[i].Get())
      o->SetActive(shown);
    else
      anchor.ReportMissing("activateWhileOccupied[" + std::to_string(i) + "]");
  }
}

}  // namespace

void GrabManager::OnDisable() {
  // Without its grab service no hand holds on: every grab this manager carried out ends, with events.
  for (Grabber* grabber : scene().FindAll<Grabber>()) {
    if (grabber->manager() == this) Drop(*grabber);
  }
}

void GrabManager::CarryOutRequests() {
  // By side, then creation order; the buffer is kept so that the stage allocates nothing.
  const auto all = scene().FindAll<Grabber>();
  grabbers_.assign(all.begin(), all.end());
  std::sort(grabbers_.begin(), grabbers_.end(), [](const Grabber* a, const Grabber* b) {
    return std::pair(a->side, a->creationOrder()) < std::pair(b->side, b->creationOrder());
  });
  for (Grabber* grabber : grabbers_) {
    // One hand's requests in the order it made them: a grab then a let-go leaves the hand empty.
    // Requests made meanwhile (by event handlers) wait in the hand's emptied list for the next frame.
    requests_.clear();
    requests_.swap(grabber->requests_);
    for (const Grabber::Request& r : requests_) {
      if (!r.grab) {
        LetGo(*grabber);
        continue;
      }
      Grabbable* target = r.nearest ? NearestGrabbable(*grabber) : r.target.Get();
      if (target != nullptr) Grab(*grabber, *target);
    }
  }
  // Held objects follow the first hand that holds them; placed ones glide onto their anchors. Only those
  // this manager took hold of or placed smoothly can be either, so only they are walked.
  for (const auto& h : moving_) {
    Grabbable* g = h.Get();
    if (g == nullptr) continue;
    if (g->glide_) Glide(*g);
    if (g->holds_.empty()) continue;
    if (const Grabber* first = g->holds_.front().grabber.Get()) Follow(*g, *first);
  }
  std::erase_if(moving_, [](const engine::Handle<Grabbable>& h) {
    const Grabbable* g = h.Get();
    return g == nullptr || (g->holds_.empty() && !g->glide_);
  });
}

void GrabManager::TrackMoving(Grabbable& g) {
  // In creation order, as the follow pass has always walked them.
  auto at = std::find_if(moving_.begin(), moving_.end(), [&](const engine::Handle<Grabbable>& h) {
    const Grabbable* m = h.Get();
    return m != nullptr && m->creationOrder() >= g.creationOrder();
  });
  if (at != moving_.end() && at->Get() == &g) return;
  moving_.emplace(at, &g);
}

void GrabManager::Follow(Grabbable& g, const Grabber& hand) {
  Grabbable::Hold& hold = g.holds_.front();
  const glm::quat handRotation = hand.object().rotation();
  // Until the wrist turns, the object keeps its own rotation and the exact offset of the take.
  hold.wristTurned = hold.wristTurned || handRotation != hold.handRotation;
  if (!hold.wristTurned) {
    g.object().SetPosition(hand.object().position() + hold.offset);
    return;
  }
  // From then on it turns about the wrist by the hand's turn since the take.
  const glm::quat turn = glm::normalize(handRotation * glm::inverse(hold.handRotation));
  g.object().SetPosition(hand.object().position() + turn * hold.offset);
  g.object().SetRotation(glm::normalize(turn * hold.rotation));
}

bool GrabManager::IsBeingGrabbed(const Grabbable& g) const { return !g.holds_.empty(); }

std::optional<HandSide> GrabManager::GrabbingHand(const Grabbable& g, size_t grabPoint) const {
  for (const auto& h : g.holds_) {
    const Grabber* grabber = h.grabber.Get();
    if (grabber != nullptr && h.grabPoint == grabPoint) return grabber->side;
  }
  return std::nullopt;
}

const GrabManager::GrabEventSignal& GrabManager::SignalOf(GrabEventKind kind) const {
  switch (kind) {
    case GrabEventKind::Grabbed:
      return objectGrabbed;
    case GrabEventKind::Released:
      return objectReleased;
    case GrabEventKind::Placed:
      return objectPlaced;
    case GrabEventKind::Removing:
      return objectRemoving;
    case GrabEventKind::Removed:
      break;
  }
  return objectRemoved;
}

void GrabManager::Raise(GrabEventKind kind, Grabbable& g, PlacementAnchor* anchor, Grabber* grabber,
                        std::span<Grabber* const> lettingGo) {
  if (raising_ == events_.size()) events_.emplace_back();
  GrabEvent& e = events_[raising_++];
  struct Done {
    size_t& raising;
    ~Done() { --raising; }
  } done{raising_};
  e.grabbable = &g;
  e.anchor = anchor;
  e.grabber = grabber;
  e.lettingGo.clear();
  for (Grabber* h : lettingGo) e.lettingGo.emplace_back(h);
  // A handler may undo a grab, a release or a placement (by disabling the grabber, say): the listeners after
  // it, and the object, hear only what still stands. A removal stands whatever its handlers do.
  const auto stands = [&] {
    const bool held = grabber != nullptr && Holds(*grabber, g);
    switch (kind) {
      case GrabEventKind::Grabbed:
        return held;
      case GrabEventKind::Released:
        return !held;
      case GrabEventKind::Placed:
        return g.anchor_.Get() == anchor;
      case GrabEventKind::Removing:
      case GrabEventKind::Removed:
        break;
    }
    return true;
  };
  SignalOf(kind).RaiseWhile(stands, *this, e);
  if (const Grabbable::OwnEvent* ownEvent = g.OwnEventOf(kind)) ownEvent->RaiseWhile(stands, g, e);
}

void GrabManager::RaiseReleased(Grabbable& g, Grabber& grabber) {
  if (g.holds_.empty() && g.anchor_.Missing()) FreeBody(g);
  Grabber* const lettingGo[] = {&grabber};
  Raise(GrabEventKind::Released, g, nullptr, &grabber, lettingGo);
}

bool GrabManager::CanGrab(const Grabber& grabber, const Grabbable& g) const {
  return IsActiveAndEnabled() && grabber.IsActiveAndEnabled() && g.grabbable && g.IsActiveAndEnabled();
}

bool GrabManager::Grab(Grabber& grabber, Grabbable& g) {
  // Destroys are deferred to the end of the frame, so no handler below can free `g` or `grabber`.
  if (!CanGrab(grabber, g)) return false;
  if (Holds(grabber, g)) return true;
  if (!grabber.held_.Missing()) LetGo(grabber);
  if (!g.holds_.empty() && !g.allowTwoHands) {
    // A pass from hand to hand: the old hand lets go first.
    for (Grabber* old : g.Holders()) {
      ReleaseHold(g, *old);
      RaiseReleased(g, *old);
    }
  }
  // Handlers of those events may have disabled this hand, locked the object or given it to a hand.
  if (Holds(grabber, g)) return true;
  if (!CanGrab(grabber, g) || !grabber.held_.Missing() || (!g.holds_.empty() && !g.allowTwoHands))
    return false;
  TakeHold(grabber, g);
  PlacementAnchor* anchor = g.anchor_.Get();
  if (anchor == nullptr) {
    g.anchor_.Reset();
    Raise(GrabEventKind::Grabbed, g, nullptr, &grabber);
    return Holds(grabber, g);
  }
  LeaveAnchor(g, &grabber, false);
  Raise(GrabEventKind::Removing, g, anchor, &grabber);
  // A handler may undo the grab (a grabber disabled lets go at once). The object has left the anchor all
  // the same, so removed is raised, but grabbed is not, and removed names the hand only while it holds on.
  if (Holds(grabber, g)) Raise(GrabEventKind::Grabbed, g, anchor, &grabber);
  Raise(GrabEventKind::Removed, g, anchor, Holds(grabber, g) ? &grabber : nullptr);
  return Holds(grabber, g);
}

void GrabManager::TakeHold(Grabber& grabber, Grabbable& g) {
  // The nearest grab point to the hand is the one taken.
  size_t point = 0;
  float best = std::numeric_limits<float>::max();
  for (size_t i = 0; i < g.grabPointCount(); ++i) {
    const float d = glm::distance(g.GrabPointPosition(i), grabber.object().position());
    if (d < best) {
      best = d;
      point = i;
    }
  }
  g.holds_.push_back({&grabber, point, g.object().position() - grabber.object().position(),
                      grabber.object().rotation(), g.object().rotation()});
  grabber.held_ = &g;
  grabber.manager_ = this;
  HoldBody(g);
  TrackMoving(g);
}

void GrabManager::LetGo(Grabber& grabber) {
  Grabbable* g = grabber.held_.Get();
  if (g == nullptr) return;
  ReleaseHold(*g, grabber);
  if (g->holds_.empty()) {
    if (PlacementAnchor* anchor = AnchorFor(*g)) {
      Grabber* const lettingGo[] = {&grabber};
      Place(*g, *anchor, &grabber, lettingGo);
      return;
    }
  }
  RaiseReleased(*g, grabber);
}

void GrabManager::Drop(Grabber& grabber) {
  Grabbable* g = grabber.held_.Get();
  if (g == nullptr) return;
  ReleaseHold(*g, grabber);
  RaiseReleased(*g, grabber);
}

void GrabManager::ReleaseAllGrabs(Grabbable& g) {
  for (Grabber* grabber : g.Holders()) {
    ReleaseHold(g, *grabber);
    RaiseReleased(g, *grabber);
  }
}

bool GrabManager::PlaceOnAnchor(Grabbable& g, PlacementAnchor& anchor, bool smooth) {
  if (!anchor.IsActiveAndEnabled() || !anchor.occupant_.Missing()) return false;
  // Every holding hand lets go without a released event; the one placed event names them all.
  const std::vector<Grabber*> holders = g.Holders();
  for (Grabber* grabber : holders) ReleaseHold(g, *grabber);
  // A held object stands on no anchor, so only a free one can be on another anchor here. Its removed
  // handlers may fill or disable the target: then the object stays off both, as reported.
  if (g.anchor_.Get() != nullptr) LeaveAnchor(g, nullptr, true);
  if (!anchor.IsActiveAndEnabled() || !anchor.occupant_.Missing()) return false;
  Place(g, anchor, holders.empty() ? nullptr : holders.back(), holders, smooth);
  return true;
}

void GrabManager::Place(Grabbable& g, PlacementAnchor& anchor, Grabber* by,
                        std::span<Grabber* const> lettingGo, bool smooth) {
  g.anchor_ = &anchor;
  anchor.occupant_ = &g;
  g.glide_.reset();
  HoldBody(g);
  if (smooth) {
    g.glide_ = Grabbable::Glide{g.object().position(), g.object().rotation(), timeMicros()};
    TrackMoving(g);
  } else {
    g.object().SetPosition(anchor.object().position());
    g.object().SetRotation(anchor.object().rotation());
  }
  ShowWhileOccupied(anchor, true);
  Raise(GrabEventKind::Placed, g, &anchor, by, lettingGo);
}

void GrabManager::Glide(Grabbable& g) {
  const PlacementAnchor* anchor = g.anchor_.Get();
  if (anchor == nullptr || !g.holds_.empty()) {
    g.glide_.reset();
    return;
  }
  const auto elapsed = static_cast<float>(timeMicros() - g.glide_->startMicros) * 1e-6f;
  const float t = std::min(1.0f, elapsed / kSmoothPlacementSeconds);
  g.object().SetPosition(glm::mix(g.glide_->fromPosition, anchor->object().position(), t));
  g.object().SetRotation(glm::slerp(g.glide_->fromRotation, anchor->object().rotation(), t));
  if (t >= 1.0f) g.glide_.reset();
}

void GrabManager::LeaveAnchor(Grabbable& g, Grabber* by, bool withEvents) {
  PlacementAnchor* anchor = g.anchor_.Get();
  g.anchor_.Reset();
  g.glide_.reset();
  if (anchor == nullptr) return;
  if (anchor->occupant_.Get() == &g) anchor->occupant_.Reset();
  ShowWhileOccupied(*anchor, false);
  if (!withEvents) return;
  Raise(GrabEventKind::Removing, g, anchor, by);
  Raise(GrabEventKind::Removed, g, anchor, by);
}

void GrabManager::ReleaseHold(Grabbable& g, Grabber& grabber) {
  std::erase_if(g.holds_,
                [&](const Grabbable::Hold& h) { return h.grabber.Get() == &grabber || h.grabber.Missing(); });
  if (grabber.held_.Get() == &g) grabber.held_.Reset();
}

void GrabManager::HoldBody(Grabbable& g) {
  engine::RigidBody* body = g.object().Get<engine::RigidBody>();
  if (body == nullptr) return;
  if (!g.ownKinematic_) g.ownKinematic_ = body->isKinematic;
  body->isKinematic = true;
}

void GrabManager::FreeBody(Grabbable& g) {
  engine::RigidBody* body = g.object().Get<engine::RigidBody>();
  const std::optional<bool> own = std::exchange(g.ownKinematic_, std::nullopt);
  if (body == nullptr || !own) return;
  body->isKinematic = g.dropsFreely ? false : *own;
  body->velocity = glm::vec3(0.0f);
}

Grabbable* GrabManager::NearestGrabbable(const Grabber& grabber) const {
  // The nearest grab point within reach; on equal distances the first in creation order.
  Grabbable* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (Grabbable* g : scene().FindAll<Grabbable>()) {
    if (!g->IsActiveAndEnabled() || !g->grabbable) continue;
    for (size_t i = 0; i < g->grabPointCount(); ++i) {
      const float d = glm::distance(g->GrabPointPosition(i), grabber.object().position());
      if (d <= grabber.grabRadius && d < bestDistance) {
        bestDistance = d;
        best = g;
      }
    }
  }
  return best;
}

PlacementAnchor* GrabManager::AnchorFor(const Grabbable& g) const {
  // The nearest accepting anchor within its snap radius; on equal distances the first in creation order.
  PlacementAnchor* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (PlacementAnchor* a : scene().FindAll<PlacementAnchor>()) {
    if (!a->Accepts(g)) continue;
    const float d = glm::distance(a->object().position(), g.object().position());
    if (d <= a->snapRadius && d < bestDistance) {
      bestDistance = d;
      best = a;
    }
  }
  return best;
}

}  // namespace vr
