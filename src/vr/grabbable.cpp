/*
 * Answers who holds an object and where its grab points lie, and ends its grabs when it is
 * destroyed.
 */
#include "vr/grabbable.hpp"

#include "vr/grab_manager.hpp"
#include "vr/grabber.hpp"
#include "vr/placement_anchor.hpp"

namespace vr {

PlacementAnchor* Grabbable::currentAnchor() const { return anchor_.Get(); }

std::vector<Grabber*> Grabbable::Holders() const {
  std::vector<Grabber*> out;
  // A hold whose grabber is gone is skipped, so the list can be shorter than holds_.
  for (const auto& h : holds_) {
    if (Grabber* g = h.grabber.Get()) out.push_back(g);
  }
  return out;
}

glm::vec3 Grabbable::GrabPointPosition(size_t index) const {
  if (grabPoints.empty() || index >= grabPoints.size()) return object().position();
  return object().TransformPoint(grabPoints[index].localPosition);
}

const Grabbable::OwnEvent* Grabbable::OwnEventOf(GrabEventKind kind) const {
  switch (kind) {
    case GrabEventKind::Grabbed:
      return &grabbed;
    case GrabEventKind::Released:
      return &released;
    case GrabEventKind::Placed:
      return &placed;
    case GrabEventKind::Removing:
    case GrabEventKind::Removed:
      break;
  }
  return nullptr;
}

void Grabbable::OnDestroy() {
  // Holders() returns a copy, so the release may change holds_. One call frees every hand, so the
  // first manager found is enough.
  for (Grabber* holder : Holders()) {
    if (GrabManager* m = holder->manager()) {
      m->ReleaseAllGrabs(*this);
      return;
    }
  }
}

}  // namespace vr
