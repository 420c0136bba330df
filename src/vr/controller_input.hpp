#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/attachment.hpp"
#include "vr/hand.hpp"

namespace vr {

enum class ControllerButton { StickUp, StickDown, StickLeft, StickRight, Primary };

struct HapticClick {
  HandSide hand;
  std::string clip;
  float amplitude;
  float duration;  // seconds
  bool mixed;      // mixed with running vibrations
  double time;     // play time when sent
};

// Controller input per hand: press-down queries (true only in the frame a press begins) and haptics.
class ControllerInput final : public engine::Attachment {
 public:
  // True only in the frame the press began (from the input stage of that frame to the start of the next).
  bool GetPressDown(HandSide hand, ControllerButton button) const;
  // Input stage: a press that begins in this frame.
  void PressDown(HandSide hand, ControllerButton button);

  void SendHapticClick(HandSide hand, std::string clip, float amplitude, float duration, bool mixed);
  const std::vector<HapticClick>& haptics() const { return haptics_; }

 private:
  std::map<std::pair<HandSide, ControllerButton>, std::uint64_t> pressFrame_;  // frame of the last press
  std::vector<HapticClick> haptics_;
};

}  // namespace vr
