#pragma once

#include "engine/handle.hpp"
#include "engine/script.hpp"
#include "vr/hand.hpp"

namespace engine {
class BoxCollider;
}

namespace interaction {

// Hides every child of its object while either hand bone of the local avatar is inside a box, and shows them
// otherwise; decided anew every frame.
class WallRemover final : public engine::Script {
 public:
  std::string ErrorOwner() const override { return NamedOwner("WallRemover"); }

  engine::Handle<engine::BoxCollider> _handBoxValidPos;  // the box in which a hand hides the children

 protected:
  // See the lifecycle block in engine/script.hpp.
  void OnFrame() override;

 private:
  void RightHandDetection();
  void LeftHandDetection();
  void HideObject();
  bool HandInBox(vr::HandSide side) const;

  bool rightHandNear = false;  // this frame
  bool leftHandNear = false;
};

}  // namespace interaction
