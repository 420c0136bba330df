#include "interaction/grabbable_object_counter.hpp"

#include <fmt/format.h>
#include <algorithm>

#include "engine/scene.hpp"
#include "vr/grab_manager.hpp"
#include "vr/grabbable.hpp"
#include "vr/grabber.hpp"

namespace interaction {

namespace {

// Removes the first entry for `g`; true when there was one.
bool RemoveFirst(std::vector<engine::Handle<vr::Grabbable>>& list, const engine::Handle<vr::Grabbable>& g) {
  auto it = std::find(list.begin(), list.end(), g);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

bool& HandFlag(vr::HandSide side) {
  return side == vr::HandSide::Right ? GrabbableObjectCounter::grabbingRight
                                     : GrabbableObjectCounter::grabbingLeft;
}

// Sets the flag of the grabber's hand; none when it names no live grabber (a placement by code).
void SetHandFlag(const engine::Handle<vr::Grabber>& grabber, bool value) {
  if (const vr::Grabber* g = grabber.Get()) HandFlag(g->side) = value;
}

}  // namespace

void GrabbableObjectCounter::OnCreate() {
  scene().RegisterCheck(*this, [this] { return Checked() ? BookkeepingProblem() : std::string(); });
}

void GrabbableObjectCounter::OnEnable() {
  inStep_ = false;  // grabs made while it did not listen may be missing: see Checked
  resetsSeen_ = engine::ProcessWide::resets();
  vr::GrabManager* manager = vr::GrabManager::Of(scene());
  if (manager == nullptr) return;
  manager->objectGrabbed.Subscribe(*this, &GrabbableObjectCounter::GrabManager_Grabbed);
  manager->objectReleased.Subscribe(*this, &GrabbableObjectCounter::GrabManager_Released);
  manager->objectPlaced.Subscribe(*this, &GrabbableObjectCounter::GrabManager_Placed);
  manager->objectRemoved.Subscribe(*this, &GrabbableObjectCounter::GrabManager_Removed);
  Track();
}

void GrabbableObjectCounter::GrabManager_Grabbed(vr::GrabManager&, const vr::GrabEvent& e) {
  ++grabbedObjectsCounter;
  grabbedObjects.push_back(e.grabbable);
  SetHandFlag(e.grabber, true);
  Track();
}

void GrabbableObjectCounter::GrabManager_Released(vr::GrabManager&, const vr::GrabEvent& e) {
  // Only an entry really taken out of the list uncounts: a release of an object this bookkeeping never saw
  // taken would otherwise drive the counter down.
  if (RemoveFirst(grabbedObjects, e.grabbable)) Uncount();
  SetHandFlag(e.grabber, false);
  Track();
}

void GrabbableObjectCounter::GrabManager_Placed(vr::GrabManager&, const vr::GrabEvent& e) {
  // One entry per hand whose hold the placement ends: a placement by code of an object in both hands ends
  // two. A placement of an object no hand holds removes nothing, and so uncounts nothing.
  const size_t ended = std::max<size_t>(e.lettingGo.size(), 1);
  for (size_t i = 0; i < ended; ++i) {
    if (RemoveFirst(grabbedObjects, e.grabbable)) Uncount();
  }
  placedObjects.push_back(e.grabbable);
  SetHandFlag(e.grabber, false);
  for (const auto& hand : e.lettingGo) SetHandFlag(hand, false);
  Track();
}

void GrabbableObjectCounter::GrabManager_Removed(vr::GrabManager&, const vr::GrabEvent& e) {
  RemoveFirst(placedObjects, e.grabbable);
  SetHandFlag(e.grabber, true);
  Track();
}

std::string GrabbableObjectCounter::BookkeepingProblem() const {
  for (const auto& entry : grabbedObjects) {
    const vr::Grabbable* g = entry.Get();
    if (g == nullptr) continue;  // gone with its object (or with an earlier scene)
    const auto listed = std::count(grabbedObjects.begin(), grabbedObjects.end(), entry);
    const auto holders = g->Holders();
    const auto flagged =
        std::count_if(holders.begin(), holders.end(), [](const vr::Grabber* h) { return HandFlag(h->side); });
    // One entry per grab: as many entries as flagged hands hold the object, no more and no fewer.
    if (listed != flagged) {
      return fmt::format(
          "GrabbableObjectCounter: '{}' is listed {} time(s) as grabbed but held by {} flagged hand(s)",
          g->object().name(), listed, flagged);
    }
  }
  const auto grabbers = scene().FindAll<vr::Grabber>();
  for (vr::HandSide side : {vr::HandSide::Left, vr::HandSide::Right}) {
    if (!HandFlag(side)) continue;
    const bool holdsListed = std::any_of(grabbers.begin(), grabbers.end(), [side](const vr::Grabber* h) {
      return h->side == side && h->held() != nullptr &&
             std::find(grabbedObjects.begin(), grabbedObjects.end(),
                       engine::Handle<vr::Grabbable>(h->held())) != grabbedObjects.end();
    });
    if (!holdsListed) {
      return fmt::format(
          "GrabbableObjectCounter: the {} hand is flagged as grabbing but holds nothing listed",
          vr::HandName(side));
    }
  }
  return {};
}

// Grabs the lists never heard of cannot be put right by later events (an entry is taken out by object, not
// by hand), so checking starts only from a moment the lists mirror the hands; events keep them so. That
// moment is looked for after every event heard, not only when the check runs: the check runs every frame in
// debug builds only, and a moment between two checks would otherwise count in one build and not in another.
void GrabbableObjectCounter::Track() {
  if (resetsSeen_ != engine::ProcessWide::resets()) {
    resetsSeen_ = engine::ProcessWide::resets();
    inStep_ = false;
  }
  if (!inStep_) inStep_ = MirrorsTheHands();
}

bool GrabbableObjectCounter::Checked() {
  Track();
  return inStep_;
}

bool GrabbableObjectCounter::MirrorsTheHands() const {
  if (!BookkeepingProblem().empty()) return false;
  const auto grabbers = scene().FindAll<vr::Grabber>();
  return std::none_of(grabbers.begin(), grabbers.end(),
                      [](const vr::Grabber* h) { return h->held() != nullptr && !HandFlag(h->side); });
}

// The lists are process-wide and the counter is not: an entry appended before this instance listened can
// still be removed here, so the counter stops at 0.
void GrabbableObjectCounter::Uncount() { grabbedObjectsCounter = std::max(0, grabbedObjectsCounter - 1); }

}  // namespace interaction
