/*
 * Finds the grab manager through the grabbable's own scene, so callers need not pass one.
 */
#include "interaction/grab_query.hpp"

#include "vr/grab_manager.hpp"
#include "vr/grabbable.hpp"

namespace interaction {

bool IsBeingGrabbed(const vr::Grabbable* g) {
  if (g == nullptr) return false;
  const vr::GrabManager* manager = vr::GrabManager::Of(g->scene());
  return manager != nullptr && manager->IsBeingGrabbed(*g);
}

}  // namespace interaction
