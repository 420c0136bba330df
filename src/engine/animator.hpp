#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/attachment.hpp"

namespace engine {

// An animator: named bools, floats and triggers, and jumps to named states. With `recordCalls` on, every
// call is kept as a text (off by default: scripts that set a value every frame must not grow a list).
// Parameters are kept by a hash of their name, in a list with room for kParameterRoom made with the
// animator, so setting one, new or not, allocates nothing.
class Animator final : public Attachment {
 public:
  static constexpr size_t kParameterRoom = 8;
  bool recordCalls = false;

  Animator() { parameters_.reserve(kParameterRoom); }

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  // How often a trigger has been fired since the start.
  int TriggerCount(std::string_view name) const;
  // Jumps to a state of a layer at a normalised time.
  void Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
  const std::string& currentState(int layer = 0) const;

  // "SetBool Open? true", "SetFloat SpeedMultiplier 1", "SetTrigger Press", "Play MoveSun 0 0" ...
  const std::vector<std::string>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

 private:
  enum class Kind { Bool, Float, Trigger };
  struct Parameter {
    std::size_t key = 0;  // the name's hash
    Kind kind = Kind::Bool;
    bool boolValue = false;
    float floatValue = 0.0f;
    int triggers = 0;
  };
  const Parameter* Find(Kind kind, std::string_view name) const;
  Parameter& Ensure(Kind kind, std::string_view name);

  std::vector<Parameter> parameters_;
  std::map<int, std::string> states_;
  std::vector<std::string> calls_;
};

}  // namespace engine
