#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/attachment.hpp"
#include "engine/event.hpp"

namespace engine {

// Plays a timeline of `duration` seconds in the timeline stage of each frame and fires its signals.
// A stopped player reports the paused state at time 0. Signals fire when play time crosses them going
// forward (a signal at t fires in the advance that moves time from before t to t or later; one at 0 fires on
// the first advance after a start from 0); never on a stop or a rewind.
class TimelinePlayer final : public Attachment {
 public:
  enum class State { Paused, Playing };
  enum class EndBehaviour { Hold, Loop, Stop };  // at the end: stay there playing, wrap to 0, or stop

  double duration = 0.0;  // seconds
  EndBehaviour endBehaviour = EndBehaviour::Hold;

  // Starts playing (from the current time); a player started in a frame first advances in the next one.
  void Play();
  void Pause();
  // Continues a paused player; a stopped one (never played, or stopped since) stays stopped.
  void Resume();
  // Back to time 0, paused; signals are not fired.
  void Stop();
  double time() const { return static_cast<double>(timeMicros_) * 1e-6; }
  State state() const { return state_; }

  // A signal at `seconds`. One whose binding's target is missing fires nothing and writes one error line,
  // "signals[<n>] is not set", n counting the signals in the order they were added.
  void AddSignal(double seconds, Binding action);
  size_t signalCount() const { return signals_.size(); }

  std::string ErrorOwner() const override { return NamedOwner("TimelinePlayer"); }

 protected:
  void OnCreate() override;

 private:
  void Advance();
  void FireBetween(std::int64_t fromMicros, bool includeFrom, std::int64_t toMicros);

  struct Signal {
    std::int64_t atMicros;
    size_t added;                     // the order it was added in
    std::unique_ptr<Binding> action;  // stays put while signals are added
  };
  struct Due {
    const Binding* action;
    size_t added;
  };
  std::vector<Signal> signals_;  // sorted by time, stable for equal times
  std::vector<Due> due_;         // kept between advances
  std::int64_t timeMicros_ = 0;
  State state_ = State::Paused;
  bool stopped_ = true;  // never played or stopped since: a pause keeps it so, and a resume does nothing
  bool atStart_ = true;  // the next advance fires signals at the current time too
  std::uint64_t startedInFrame_ = 0;
};

}  // namespace engine
