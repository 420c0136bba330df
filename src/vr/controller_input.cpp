#include "vr/controller_input.hpp"

namespace vr {

bool ControllerInput::GetPressDown(HandSide hand, ControllerButton button) const {
  auto it = pressFrame_.find({hand, button});
  return it != pressFrame_.end() && it->second == frameCount();
}

void ControllerInput::PressDown(HandSide hand, ControllerButton button) {
  pressFrame_[{hand, button}] = frameCount();
}

void ControllerInput::SendHapticClick(HandSide hand, std::string clip, float amplitude, float duration,
                                      bool mixed) {
  haptics_.push_back(
      {hand, std::move(clip), amplitude, duration, mixed, static_cast<double>(timeMicros()) * 1e-6});
}

}  // namespace vr
