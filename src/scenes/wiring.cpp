#include "scenes/wiring.hpp"

#include <algorithm>
#include <cassert>

namespace scenes {

namespace {

// The plan in force and where the builds are: a scoped hook of the removal tests, no value of a run.
WiringPlan* plan = nullptr;
std::string context = "scene";
size_t next = 0;  // the number of the next wiring in `context`

}  // namespace

WiringPlan::WiringPlan(std::optional<Removal> leaveOut) : leaveOut_(std::move(leaveOut)) {
  assert(plan == nullptr && "one wiring plan at a time");
  plan = this;
}

WiringPlan::~WiringPlan() { plan = nullptr; }

WiringPlan::Context::Context(std::string name) : previous_(std::move(context)), previousNext_(next) {
  context = std::move(name);
  next = 0;
}

WiringPlan::Context::~Context() {
  context = std::move(previous_);
  next = previousNext_;
}

bool WiringPlan::Makes(const engine::Attachment& owner, std::string_view field) {
  const size_t index = next++;
  if (plan == nullptr) return true;
  // A later build of the context repeats the wirings of the first.
  const bool listed = std::any_of(plan->wirings_.begin(), plan->wirings_.end(),
                                  [&](const Wiring& w) { return w.index == index && w.context == context; });
  if (!listed) plan->wirings_.push_back({context, index, owner.ErrorOwner(), std::string(field)});
  if (plan->leaveOut_ && plan->leaveOut_->context == context && plan->leaveOut_->index == index) {
    plan->leftOut_ = true;
    return false;
  }
  return true;
}

void WireBinding(const engine::Attachment& owner, std::string_view field, engine::ActionList& list,
                 engine::Binding binding) {
  const std::string name = std::string(field) + "[" + std::to_string(list.size()) + "]";
  if (!WiringPlan::Makes(owner, name)) binding.ForgetTarget();
  list.Add(std::move(binding));
}

void WireSignal(engine::TimelinePlayer& timeline, double seconds, engine::Binding binding) {
  const std::string name = "signals[" + std::to_string(timeline.signalCount()) + "]";
  if (!WiringPlan::Makes(timeline, name)) binding.ForgetTarget();
  timeline.AddSignal(seconds, std::move(binding));
}

}  // namespace scenes
