#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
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

// An object a hand can take. Its own events follow the grab manager's event of the same kind, unless a
// handler of that event has undone what it reports.
class Grabbable final : public engine::Attachment {
 public:
  using OwnEvent = engine::Event<Grabbable&, const GrabEvent&>;

  // Room for both hands' holds is made with the grabbable, so a grab allocates nothing.
  Grabbable() { holds_.reserve(2); }

  bool grabbable = true;  // cleared: new grabs are refused (holds in progress stay)
  std::string placementTag;
  bool allowTwoHands = false;
  std::vector<GrabPoint> grabPoints;  // none: the object's origin is its one grab point
  // Let go free, the body on its object turns dynamic, whatever it was before the grab: a copy that waits
  // kinematic at its spawner falls once a hand has taken it. Cleared: the body gets its own setting back.
  bool dropsFreely = false;

  OwnEvent grabbed;
  OwnEvent released;
  OwnEvent placed;

  PlacementAnchor* currentAnchor() const;
  bool IsHeld() const { return !holds_.empty(); }
  // The grabbers holding it, in the order they took hold.
  std::vector<Grabber*> Holders() const;
  glm::vec3 GrabPointPosition(size_t index) const;
  size_t grabPointCount() const { return grabPoints.empty() ? 1 : grabPoints.size(); }
  // The object's own event of that kind, or nullptr (it has none for removing and removed).
  const OwnEvent* OwnEventOf(GrabEventKind kind) const;

 protected:
  void OnDestroy() override;  // a held object is released first, with events

 private:
  friend class GrabManager;
  struct Hold {
    engine::Handle<Grabber> grabber;
    size_t grabPoint = 0;
    glm::vec3 offset{0.0f};                          // object position minus hand position when taken
    glm::quat handRotation{1.0f, 0.0f, 0.0f, 0.0f};  // the hand's, when taken
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};      // the object's, when taken
    bool wristTurned = false;                        // the hand has turned since the take
  };
  struct Glide {  // a smooth placement under way
    glm::vec3 fromPosition{0.0f};
    glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::int64_t startMicros = 0;
  };
  std::vector<Hold> holds_;
  engine::Handle<PlacementAnchor> anchor_;
  std::optional<Glide> glide_;
  // The body's own kinematic setting while the grab layer keeps it kinematic (held or placed).
  std::optional<bool> ownKinematic_;
};

}  // namespace vr
