/*
 * Stores the frame number of each button's latest press, so a press-down answer expires by itself
 * once the frame count moves on, and records haptic clicks in a bounded window.
 */
#include "vr/controller_input.hpp"

namespace vr {

bool ControllerInput::GetPressDown(HandSide hand, ControllerButton button) const {
  auto it = pressFrame_.find({hand, button});
  return it != pressFrame_.end() && it->second == frameCount();
}

void ControllerInput::PressDown(HandSide hand, ControllerButton button) {
  pressFrame_[{hand, button}] = frameCount();
}

void ControllerInput::SendHapticClick(HandSide hand, std::string_view clip, float amplitude, float duration,
                                      bool mixed) {
  // A reused entry still holds an older click's values, so every field is written below.
  HapticClick& click = haptics_.Next();  // a full window's oldest, its clip's buffer reused
  click.hand = hand;
  click.clip.assign(clip);
  click.amplitude = amplitude;
  click.duration = duration;
  click.mixed = mixed;
  click.time = static_cast<double>(timeMicros()) * 1e-6;
}

}  // namespace vr
