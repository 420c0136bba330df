/*
 * Decides whether an anchor can take a grabbable; with tags listed, one must equal its
 * placementTag exactly, and an occupied anchor refuses.
 */
#include "vr/placement_anchor.hpp"

#include <algorithm>

#include "vr/grabbable.hpp"

namespace vr {

bool PlacementAnchor::IsCompatible(const Grabbable& g) const {
  return compatibleTags.empty() ||
         std::find(compatibleTags.begin(), compatibleTags.end(), g.placementTag) != compatibleTags.end();
}

bool PlacementAnchor::Accepts(const Grabbable& g) const {
  return IsActiveAndEnabled() && occupant_.Missing() && IsCompatible(g);
}

}  // namespace vr
