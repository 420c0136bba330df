#include "engine/animator.hpp"

#include <fmt/format.h>

namespace engine {

void Animator::SetBool(const std::string& name, bool value) {
  bools_[name] = value;
  if (recordCalls) calls_.push_back(fmt::format("SetBool {} {}", name, value));
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::SetFloat(const std::string& name, float value) {
  floats_[name] = value;
  if (recordCalls) calls_.push_back(fmt::format("SetFloat {} {}", name, value));
}

float Animator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it != floats_.end() ? it->second : 0.0f;
}

void Animator::SetTrigger(const std::string& name) {
  triggers_[name] += 1;
  if (recordCalls) calls_.push_back("SetTrigger " + name);
}

void Animator::ResetTrigger(const std::string& name) {
  if (recordCalls) calls_.push_back("ResetTrigger " + name);
}

int Animator::TriggerCount(const std::string& name) const {
  auto it = triggers_.find(name);
  return it != triggers_.end() ? it->second : 0;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  states_[layer] = state;
  if (recordCalls) calls_.push_back(fmt::format("Play {} {} {}", state, layer, normalizedTime));
}

const std::string& Animator::currentState(int layer) const {
  static const std::string none;
  auto it = states_.find(layer);
  return it != states_.end() ? it->second : none;
}

}  // namespace engine
