#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/event.hpp"
#include "engine/handle.hpp"
#include "engine/process_wide.hpp"
#include "engine/script.hpp"

namespace vr {
class GrabManager;
class Grabbable;
struct GrabEvent;
}  // namespace vr

namespace interaction {

// Keeps, for the whole process, which grabbable objects the hands hold and which stand on an anchor, and
// whether each hand holds something; learns it all from the grab manager's events. The scene attaches it to
// the local avatar's object.
class GrabbableObjectCounter final : public engine::Script {
 public:
  // Objects held, one entry per grab (an object held by two hands stands here twice). Never replaced.
  static inline std::vector<engine::Handle<vr::Grabbable>> grabbedObjects;
  // Objects standing on a placement anchor, one entry per placement. Never replaced.
  static inline std::vector<engine::Handle<vr::Grabbable>> placedObjects;
  static inline bool grabbingRight = false;
  static inline bool grabbingLeft = false;
  // The run's reset empties the lists in place and clears the flags; instance counters keep theirs.
  static inline const engine::ProcessWide processWide_{
      "GrabbableObjectCounter",
      {
          {"grabbedObjects", grabbedObjects, engine::RunReset::Clears},
          {"placedObjects", placedObjects, engine::RunReset::Clears},
          {"grabbingRight", grabbingRight, engine::RunReset::Clears},
          {"grabbingLeft", grabbingLeft, engine::RunReset::Clears},
      }};

  // Held objects as this instance counted them; never below 0.
  int grabbedObjectsCounter = 0;

  // The bookkeeping's invariant: every listed grab is held by a hand that is flagged, and every flagged hand
  // holds a listed grab. The problem found, empty when it holds. The scene's validation runs it (every frame
  // in debug builds) while this instance listens, from a moment on when the lists mirror the hands exactly:
  // grabs it never heard (before it listened, or in lists cleared during a grab) make it wait until they do.
  std::string BookkeepingProblem() const;

 protected:
  // See the lifecycle block in engine/script.hpp.
  void OnCreate() override;
  void OnEnable() override;

 private:
  void GrabManager_Grabbed(vr::GrabManager& sender, const vr::GrabEvent& e);
  void GrabManager_Released(vr::GrabManager& sender, const vr::GrabEvent& e);
  void GrabManager_Placed(vr::GrabManager& sender, const vr::GrabEvent& e);
  void GrabManager_Removed(vr::GrabManager& sender, const vr::GrabEvent& e);
  void Uncount();
  void Track();
  bool Checked();
  bool MirrorsTheHands() const;

  bool inStep_ = false;           // the lists have mirrored the hands since then
  std::uint64_t resetsSeen_ = 0;  // engine::ProcessWide::resets() when last looked at
};

}  // namespace interaction
