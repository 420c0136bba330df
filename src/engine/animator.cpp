/*
 * Holds the values that callers set by name and the state last played on each layer, and gives
 * them back on request. Setters go through Ensure, which adds a missing parameter; getters go
 * through Find, which adds nothing, so a name never set reads as false, 0 or no firings. With
 * recordCalls on, setters, trigger calls and Play also append a text to the list of calls.
 */
#include "engine/animator.hpp"

#include <functional>

#include <fmt/format.h>

namespace engine {

namespace {

std::size_t Key(std::string_view name) { return std::hash<std::string_view>{}(name); }

}  // namespace

const Animator::Parameter* Animator::Find(Kind kind, std::string_view name) const {
  const std::size_t key = Key(name);
  for (const Parameter& p : parameters_) {
    // The kind is part of the identity: a bool and a float of the same name are two separate
    // entries.
    if (p.key == key && p.kind == kind) return &p;
  }
  return nullptr;
}

Animator::Parameter& Animator::Ensure(Kind kind, std::string_view name) {
  const std::size_t key = Key(name);
  for (Parameter& p : parameters_) {
    if (p.key == key && p.kind == kind) return p;
  }
  // Growing the vector can move the parameters, so the returned reference holds only until the
  // next new one; the setters use it at once.
  return parameters_.emplace_back(Parameter{.key = key, .kind = kind});
}

void Animator::SetBool(std::string_view name, bool value) {
  Ensure(Kind::Bool, name).boolValue = value;
  if (recordCalls) calls_.push_back(fmt::format("SetBool {} {}", name, value));
}

bool Animator::GetBool(std::string_view name) const {
  const Parameter* p = Find(Kind::Bool, name);
  return p != nullptr && p->boolValue;
}

void Animator::SetFloat(std::string_view name, float value) {
  Ensure(Kind::Float, name).floatValue = value;
  if (recordCalls) calls_.push_back(fmt::format("SetFloat {} {}", name, value));
}

float Animator::GetFloat(std::string_view name) const {
  const Parameter* p = Find(Kind::Float, name);
  return p != nullptr ? p->floatValue : 0.0f;
}

void Animator::SetTrigger(std::string_view name) {
  Ensure(Kind::Trigger, name).triggers += 1;
  if (recordCalls) calls_.push_back(fmt::format("SetTrigger {}", name));
}

void Animator::ResetTrigger(std::string_view name) {
  // The count stays as it is: after one SetTrigger and one ResetTrigger, TriggerCount still gives
  // 1.
  if (recordCalls) calls_.push_back(fmt::format("ResetTrigger {}", name));
}

int Animator::TriggerCount(std::string_view name) const {
  const Parameter* p = Find(Kind::Trigger, name);
  return p != nullptr ? p->triggers : 0;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  // Only the state's name is kept per layer; the normalised time goes no further than the recorded
  // text.
  states_[layer].assign(state);
  if (recordCalls) calls_.push_back(fmt::format("Play {} {} {}", state, layer, normalizedTime));
}

const std::string& Animator::currentState(int layer) const {
  // A shared empty string gives the returned reference something to refer to when nothing was
  // played on the layer, without adding a map entry.
  static const std::string none;
  auto it = states_.find(layer);
  return it != states_.end() ? it->second : none;
}

}  // namespace engine
