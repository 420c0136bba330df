#include "vr/controller_input.hpp"

#include "engine/engine.hpp"

namespace vr {

bool ControllerInput::GetPressDown(HandSide hand, ControllerButton button) const {
  auto it = pressFrame_.find({hand, button});
  return it != pressFrame_.end() && it->second == engine().frameCount();
}

void ControllerInput::PressDown(HandSide hand, ControllerButton button) {
  pressFrame_[{hand, button}] = engine().frameCount();
}

void ControllerInput::SendHapticClick(HandSide hand, std::string clip, float amplitude, float duration,
                                      bool mixed) {
  haptics_.push_back({hand, std::move(clip), amplitude, duration, mixed, engine().time()});
}

}  // namespace vr
