#include "vr/grab_manager.hpp"

#include <algorithm>
#include <limits>

#include "engine/engine.hpp"
#include "vr/grabbable.hpp"
#include "vr/grabber.hpp"
#include "vr/placement_anchor.hpp"

namespace vr {

GrabManager* GrabManager::Of(engine::Scene& scene) { return scene.FindActive<GrabManager>(); }

void GrabManager::CarryOutRequests() {
  std::vector<Grabber*> grabbers = scene().FindAll<Grabber>();
  std::stable_sort(grabbers.begin(), grabbers.end(),
                   [](const Grabber* a, const Grabber* b) { return a->side < b->side; });
  for (Grabber* grabber : grabbers) {
    if (grabber->releaseRequested_) {
      grabber->releaseRequested_ = false;
      LetGo(*grabber);
    }
    if (!grabber->grabRequested_) continue;
    grabber->grabRequested_ = false;
    Grabbable* target = grabber->grabTarget_.Get();
    grabber->grabTarget_.Reset();
    if (target == nullptr) target = NearestGrabbable(*grabber);
    if (target != nullptr) Grab(*grabber, *target);
  }
  // Held objects follow the first hand that holds them.
  for (Grabbable* g : scene().FindAll<Grabbable>()) {
    if (g->holds_.empty()) continue;
    if (Grabber* first = g->holds_.front().grabber.Get()) {
      g->object().SetPosition(first->object().position() + g->holds_.front().offset);
    }
  }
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

void GrabManager::Raise(GrabEventKind kind, Grabbable& g, PlacementAnchor* anchor, Grabber* grabber) {
  const GrabEvent e{&g, anchor, grabber};
  SignalOf(kind).Raise(*this, e);
  Grabbable* own = e.grabbable.Get();
  if (own == nullptr) return;
  if (const Grabbable::OwnEvent* ownEvent = own->OwnEventOf(kind)) ownEvent->Raise(*own, e);
}

bool GrabManager::Grab(Grabber& grabber, Grabbable& g) {
  // Destroys are deferred to the end of the frame, so no handler below can free `g` or `grabber`.
  if (!grabber.IsActiveAndEnabled() || !g.grabbable || !g.IsActiveAndEnabled()) return false;
  if (grabber.held_.Get() == &g) return true;
  if (!grabber.held_.Missing()) LetGo(grabber);
  if (!g.holds_.empty() && !g.allowTwoHands) {
    // A pass from hand to hand: the old hand lets go first.
    for (Grabber* old : g.Holders()) {
      ReleaseHold(g, *old);
      Raise(GrabEventKind::Released, g, nullptr, old);
    }
  }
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
  g.holds_.push_back({&grabber, point, g.object().position() - grabber.object().position()});
  grabber.held_ = &g;
  if (PlacementAnchor* anchor = g.anchor_.Get()) {
    LeaveAnchor(g, &grabber, false);
    Raise(GrabEventKind::Removing, g, anchor, &grabber);
    Raise(GrabEventKind::Grabbed, g, anchor, &grabber);
    Raise(GrabEventKind::Removed, g, anchor, &grabber);
  } else {
    g.anchor_.Reset();
    Raise(GrabEventKind::Grabbed, g, nullptr, &grabber);
  }
  return true;
}

void GrabManager::LetGo(Grabber& grabber) {
  Grabbable* g = grabber.held_.Get();
  if (g == nullptr) return;
  ReleaseHold(*g, grabber);
  if (g->holds_.empty()) {
    if (PlacementAnchor* anchor = AnchorFor(*g)) {
      Place(*g, *anchor, &grabber);
      return;
    }
  }
  Raise(GrabEventKind::Released, *g, nullptr, &grabber);
}

void GrabManager::Drop(Grabber& grabber) {
  Grabbable* g = grabber.held_.Get();
  if (g == nullptr) return;
  ReleaseHold(*g, grabber);
  Raise(GrabEventKind::Released, *g, nullptr, &grabber);
}

void GrabManager::ReleaseAllGrabs(Grabbable& g) {
  for (Grabber* grabber : g.Holders()) {
    ReleaseHold(g, *grabber);
    Raise(GrabEventKind::Released, g, nullptr, grabber);
  }
}

bool GrabManager::PlaceOnAnchor(Grabbable& g, PlacementAnchor& anchor) {
  if (!anchor.IsActiveAndEnabled() || !anchor.occupant_.Missing()) return false;
  Grabber* lastHand = nullptr;
  for (Grabber* grabber : g.Holders()) {
    lastHand = grabber;
    ReleaseHold(g, *grabber);  // no released events for a placement by code
  }
  // A held object stands on no anchor, so only a free one can be on another anchor here. Its removed
  // handlers may fill or disable the target: then the object stays off both, as reported.
  if (g.anchor_.Get() != nullptr) LeaveAnchor(g, nullptr, true);
  if (!anchor.IsActiveAndEnabled() || !anchor.occupant_.Missing()) return false;
  Place(g, anchor, lastHand);
  return true;
}

void GrabManager::Place(Grabbable& g, PlacementAnchor& anchor, Grabber* by) {
  g.anchor_ = &anchor;
  anchor.occupant_ = &g;
  g.object().SetPosition(anchor.object().position());
  g.object().SetRotation(anchor.object().rotation());
  for (const auto& h : anchor.activateWhileOccupied) {
    if (engine::SceneObject* o = h.Get()) o->SetActive(true);
  }
  Raise(GrabEventKind::Placed, g, &anchor, by);
}

void GrabManager::LeaveAnchor(Grabbable& g, Grabber* by, bool withEvents) {
  PlacementAnchor* anchor = g.anchor_.Get();
  g.anchor_.Reset();
  if (anchor == nullptr) return;
  if (anchor->occupant_.Get() == &g) anchor->occupant_.Reset();
  for (const auto& h : anchor->activateWhileOccupied) {
    if (engine::SceneObject* o = h.Get()) o->SetActive(false);
  }
  if (!withEvents) return;
  Raise(GrabEventKind::Removing, g, anchor, by);
  Raise(GrabEventKind::Removed, g, anchor, by);
}

void GrabManager::ReleaseHold(Grabbable& g, Grabber& grabber) {
  std::erase_if(g.holds_,
                [&](const Grabbable::Hold& h) { return h.grabber.Get() == &grabber || h.grabber.Missing(); });
  if (grabber.held_.Get() == &g) grabber.held_.Reset();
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
