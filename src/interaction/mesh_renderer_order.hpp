#pragma once

#include "engine/script.hpp"

namespace interaction {

// Gives the renderer on its object the sorting order Order, when enabled and after a field change.
class MeshRendererOrder final : public engine::Script {
 public:
  int Order = 0;

 protected:
  // See the lifecycle block in engine/script.hpp.
  void OnEnable() override { Apply(); }
  void OnFieldChanged() override { Apply(); }

 private:
  void Apply();
};

}  // namespace interaction
