#pragma once

#include <set>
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
  bool GetPressDown(HandSide hand, ControllerButton button) const { return down_.count({hand, button}) > 0; }
  // Input stage: presses that begin in this frame.
  void BeginFrame() { down_.clear(); }
  void PressDown(HandSide hand, ControllerButton button) { down_.insert({hand, button}); }

  void SendHapticClick(HandSide hand, std::string clip, float amplitude, float duration, bool mixed);
  const std::vector<HapticClick>& haptics() const { return haptics_; }

 private:
  std::set<std::pair<HandSide, ControllerButton>> down_;
  std::vector<HapticClick> haptics_;
};

}  // namespace vr
