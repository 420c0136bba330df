#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/attachment.hpp"
#include "engine/recent_window.hpp"
#include "vr/hand.hpp"

namespace vr {

enum class ControllerButton { StickUp, StickDown, StickLeft, StickRight, Primary };

struct HapticClick {
  HandSide hand = HandSide::Left;
  std::string clip;
  float amplitude = 0.0f;
  float duration = 0.0f;  // seconds
  bool mixed = false;     // mixed with running vibrations
  double time = 0.0;      // play time when sent
};

// Controller input per hand: press-down queries (true only in the frame a press begins) and haptics.
class ControllerInput final : public engine::Attachment {
 public:
  ControllerInput() { haptics_.Reserve(); }  // clicks in later frames allocate nothing

  // True only in the frame the press began (from the input stage of that frame to the start of the next).
  bool GetPressDown(HandSide hand, ControllerButton button) const;
  // Input stage: a press that begins in this frame.
  void PressDown(HandSide hand, ControllerButton button);

  void SendHapticClick(HandSide hand, std::string_view clip, float amplitude, float duration, bool mixed);
  // The clicks sent, the last kHapticsKept of them.
  const engine::RecentWindow<HapticClick>& haptics() const { return haptics_; }
  static constexpr size_t kHapticsKept = 64;

 private:
  std::map<std::pair<HandSide, ControllerButton>, std::uint64_t> pressFrame_;  // frame of the last press
  engine::RecentWindow<HapticClick> haptics_{kHapticsKept};
};

}  // namespace vr
