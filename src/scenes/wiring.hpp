#pragma once

// Every reference the scene builders wire into a script or a platform attachment goes through Wire (or
// WireInto for a list entry, WireBinding for a scene binding), so that a removal test can list all of them
// and build the scenes with one of them left out. Without a WiringPlan each wiring is simply made.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/attachment.hpp"
#include "engine/event.hpp"
#include "engine/timeline.hpp"

namespace scenes {

// One wiring: where it is made (a scene's build, "scene 1", or a template's, "template LoadingCable"), its
// number there in build order, and what it sets: "Tutorial" and "haloAnchorBoy", "StoryController" and
// "watchUI[3]", "VRButton 'StartButton'" and "onPressed[0]".
struct Wiring {
  std::string context;
  size_t index = 0;
  std::string owner;  // as the owner's error lines name it
  std::string field;

  std::string Name() const { return owner + "." + field; }
};

// While a plan lives, every build lists its wirings and leaves out the one the plan names, in each build of
// its context (a scene built again, every copy of a template). One plan at a time.
class WiringPlan {
 public:
  struct Removal {
    std::string context;
    size_t index = 0;
  };
  explicit WiringPlan(std::optional<Removal> leaveOut = std::nullopt);
  ~WiringPlan();
  WiringPlan(const WiringPlan&) = delete;
  WiringPlan& operator=(const WiringPlan&) = delete;

  // The wirings of the first build of each context, in the order the builds reached them.
  const std::vector<Wiring>& wirings() const { return wirings_; }
  // Whether a build reached the wiring to leave out.
  bool leftOut() const { return leftOut_; }

  // A build of a context, a scene's or a template's (a template's may run inside another build): its
  // wirings are counted from 0 while this lives. With or without a plan.
  class Context {
   public:
    explicit Context(std::string name);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

   private:
    std::string previous_;
    size_t previousNext_ = 0;
  };

  // Whether the next wiring, `field` of `owner`, is made; listed while a plan lives.
  static bool Makes(const engine::Attachment& owner, std::string_view field);

 private:
  std::optional<Removal> leaveOut_;
  std::vector<Wiring> wirings_;
  bool leftOut_ = false;
};

// Sets `slot`, the field `field` of `owner`, to `target`; left out, the field keeps its unset value.
template <class Slot, class Target>
void Wire(const engine::Attachment& owner, std::string_view field, Slot& slot, Target&& target) {
  if (WiringPlan::Makes(owner, field)) slot = std::forward<Target>(target);
}

// Appends `target` to the list `field` of `owner` as entry "<field>[<n>]"; left out, an unset entry takes its
// place, so the entries after it keep their index.
template <class List, class Target>
void WireInto(const engine::Attachment& owner, std::string_view field, List& list, Target&& target) {
  using Entry = typename List::value_type;
  const std::string name = std::string(field) + "[" + std::to_string(list.size()) + "]";
  list.push_back(WiringPlan::Makes(owner, name) ? Entry(std::forward<Target>(target)) : Entry{});
}

// Adds `binding` to the list `field` of `owner` ("onPressed", "onClick"); left out, the binding's target is
// forgotten, so it calls nothing and its list names it.
void WireBinding(const engine::Attachment& owner, std::string_view field, engine::ActionList& list,
                 engine::Binding binding);
// Adds a signal at `seconds` to `timeline` as "signals[<n>]", n counting its signals; left out, the same.
void WireSignal(engine::TimelinePlayer& timeline, double seconds, engine::Binding binding);

}  // namespace scenes
