/*
 * Advances a playhead in whole microseconds and runs the bindings it crosses. OnCreate hooks
 * Advance into the timeline stage; Advance cuts the frame's step at the loop end and gives each
 * span to FireBetween. Bindings may call back into the player, so the state is read again after
 * they run.
 */
#include "engine/timeline.hpp"

#include "engine/scene.hpp"

#include <algorithm>

namespace engine {

void TimelinePlayer::OnCreate() {
  scene().RegisterStage(Stage::Timeline, *this, [this] { Advance(); });
}

void TimelinePlayer::Play() {
  if (state_ == State::Playing) return;
  state_ = State::Playing;
  stopped_ = false;
  startedInFrame_ = frameCount();
}

void TimelinePlayer::Pause() { state_ = State::Paused; }

void TimelinePlayer::Resume() {
  if (!stopped_) Play();
}

void TimelinePlayer::Stop() {
  state_ = State::Paused;
  stopped_ = true;
  timeMicros_ = 0;
  atStart_ = true;
}

void TimelinePlayer::AddSignal(double seconds, Binding action) {
  const auto at = static_cast<std::int64_t>(seconds * 1e6 + 0.5);
  // The first later signal is the insertion point, so signals with equal times fire in the order
  // added.
  auto it = std::upper_bound(signals_.begin(), signals_.end(), at,
                             [](std::int64_t v, const Signal& s) { return v < s.atMicros; });
  signals_.insert(it, Signal{at, signals_.size(), std::make_unique<Binding>(std::move(action))});
}

void TimelinePlayer::Advance() {
  if (state_ != State::Playing || startedInFrame_ == frameCount()) return;
  const auto end = static_cast<std::int64_t>(duration * 1e6 + 0.5);
  std::int64_t from = timeMicros_;
  std::int64_t to = from + deltaMicros();
  bool includeFrom = atStart_;
  atStart_ = false;
  // With end 1000000, from 900000 and a step of 200000, this fires up to 1000000, then leaves 0 to
  // 100000, start included, for the last call below.
  while (to >= end && endBehaviour == EndBehaviour::Loop && end > 0) {
    FireBetween(from, includeFrom, end);
    if (state_ != State::Playing) return;  // a signal paused or stopped the player
    to -= end;
    from = 0;
    includeFrom = true;
    if (to < end) break;
  }
  if (to >= end && endBehaviour != EndBehaviour::Loop) {
    timeMicros_ = end;
    FireBetween(from, includeFrom, end);
    // A signal that paused the player at the end leaves it paused there, not rewound.
    if (endBehaviour == EndBehaviour::Stop && state_ == State::Playing) Stop();
    return;
  }
  // Stored before firing, so a Stop made by a signal keeps its reset to 0.
  timeMicros_ = to;
  FireBetween(from, includeFrom, to);
}

void TimelinePlayer::FireBetween(std::int64_t fromMicros, bool includeFrom, std::int64_t toMicros) {
  // Collect first: a signal may add signals or stop the player.
  due_.clear();
  for (const auto& s : signals_) {
    const bool after = includeFrom ? s.atMicros >= fromMicros : s.atMicros > fromMicros;
    if (after && s.atMicros <= toMicros) due_.push_back({s.action.get(), s.added});
  }
  // Each collected signal runs, even after an earlier one stops the player.
  for (const Due& d : due_) {
    if (!(*d.action)()) ReportMissing("signals[" + std::to_string(d.added) + "]");
  }
}

}  // namespace engine
