#pragma once

#include <string>
#include <vector>

#include "engine/attachment.hpp"
#include "engine/handle.hpp"
#include "engine/scene_object.hpp"

namespace vr {

class Grabbable;

// A place on which grabbables of compatible placement tags can be put. Its tag is its object's tag.
// A disabled anchor accepts nothing but keeps its occupant.
class PlacementAnchor final : public engine::Attachment {
 public:
  std::vector<std::string> compatibleTags;  // empty: any placement tag
  float snapRadius = 0.2f;                  // world units from the anchor's origin
  std::vector<engine::Handle<engine::SceneObject>> activateWhileOccupied;

  const std::string& tag() const { return object().tag(); }
  Grabbable* occupant() const { return occupant_.Get(); }
  bool IsCompatible(const Grabbable& g) const;
  // Enabled, active, empty and compatible.
  bool Accepts(const Grabbable& g) const;

  std::string ErrorOwner() const override { return NamedOwner("PlacementAnchor"); }

 private:
  friend class GrabManager;
  engine::Handle<Grabbable> occupant_;
};

}  // namespace vr
