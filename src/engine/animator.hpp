#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/attachment.hpp"

namespace engine {

// An animator: named bools, floats and triggers, and jumps to named states. With `recordCalls` on, every
// call is kept as a text (off by default: scripts that set a value every frame must not grow a list).
class Animator final : public Attachment {
 public:
  bool recordCalls = false;

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  // How often a trigger has been fired since the start.
  int TriggerCount(const std::string& name) const;
  // Jumps to a state of a layer at a normalised time.
  void Play(const std::string& state, int layer = 0, float normalizedTime = 0.0f);
  const std::string& currentState(int layer = 0) const;

  // "SetBool Open? true", "SetFloat SpeedMultiplier 1", "SetTrigger Press", "Play MoveSun 0 0" ...
  const std::vector<std::string>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

 private:
  std::map<std::string, bool> bools_;
  std::map<std::string, float> floats_;
  std::map<std::string, int> triggers_;
  std::map<int, std::string> states_;
  std::vector<std::string> calls_;
};

}  // namespace engine
