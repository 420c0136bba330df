#pragma once

#include "energy/line_controller.hpp"
#include "engine/handle.hpp"
#include "engine/renderer.hpp"
#include "engine/script.hpp"

namespace energy {

// On a panel's connection line: while enabled, the line is listed under the roof side its tag names, so the
// hourly colouring reaches it. It starts white, or green when the present day part lets its side produce.
class RegisterSolarConnection : public engine::Script {
 public:
  std::string ErrorOwner() const override { return "RegisterSolarConnection"; }

  engine::Handle<engine::LineRenderer> lr;                         // taken at enable
  LineController::LineList* activeSolarConnectionsList = nullptr;  // kept after disable

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace energy
