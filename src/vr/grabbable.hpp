#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/attachment.hpp"
#include "engine/event.hpp"
#include "engine/handle.hpp"
#include "engine/scene_object.hpp"
#include "vr/grab_event.hpp"

namespace vr {

class Grabber;
class PlacementAnchor;

struct GrabPoint {
  glm::vec3 localPosition{0.0f};
  engine::Handle<engine::SceneObject> handNearMarker;  // shown near a hand; scripts may destroy it
};

// An object a hand can take. Its own events follow the grab manager's event of the same kind.
class Grabbable final : public engine::Attachment {
 public:
  bool grabbable = true;  // cleared: new grabs are refused (holds in progress stay)
  std::string placementTag;
  bool allowTwoHands = false;
  std::vector<GrabPoint> grabPoints;  // none: the object's origin is its one grab point

  engine::Event<Grabbable&, const GrabEvent&> grabbed;
  engine::Event<Grabbable&, const GrabEvent&> released;
  engine::Event<Grabbable&, const GrabEvent&> placed;

  PlacementAnchor* currentAnchor() const { return anchor_.Get(); }
  bool IsHeld() const { return !holds_.empty(); }
  // The grabbers holding it, in the order they took hold.
  std::vector<Grabber*> Holders() const;
  glm::vec3 GrabPointPosition(size_t index) const;
  size_t grabPointCount() const { return grabPoints.empty() ? 1 : grabPoints.size(); }

 protected:
  void OnDestroy() override;  // a held object is released first, with events

 private:
  friend class GrabManager;
  struct Hold {
    engine::Handle<Grabber> grabber;
    size_t grabPoint = 0;
    glm::vec3 offset{0.0f};  // object position minus hand position when taken
  };
  std::vector<Hold> holds_;
  engine::Handle<PlacementAnchor> anchor_;
};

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

 private:
  friend class GrabManager;
  engine::Handle<Grabbable> occupant_;
};

}  // namespace vr
