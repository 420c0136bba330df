#pragma once

#include "engine/handle.hpp"
#include "engine/renderer.hpp"
#include "engine/script.hpp"

namespace energy {

// On a panel's connection line: lays the line every frame from the panel's place (the line's parent) up to
// `panelHeight` and then along the z axis to `middle`.
class EnergyConnection : public engine::Script {
 public:
  std::string ErrorOwner() const override { return "EnergyConnection"; }

  engine::Handle<engine::LineRenderer> lr;     // taken at start
  static constexpr float panelHeight = 1.07f;  // world units
  static constexpr float middle = 1.4255f;     // world z

 protected:
  void OnStart() override;
  void OnFrame() override;
};

}  // namespace energy
