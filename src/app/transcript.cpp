/*
 * Turns what happened in each frame into time-stamped lines of text. Log lines arrive through a
 * listener while the frame runs and wait in a buffer; sounds are read from the engine's record by
 * a running number; labels are compared with what was remembered for their slot. AfterFrame
 * collects all of these and must run once the frame is done.
 */
#include "app/transcript.hpp"

#include <fmt/format.h>

#include <ostream>

#include "engine/engine.hpp"
#include "engine/play_time.hpp"

namespace app {

std::string PathOf(const engine::SceneObject& object) {
  std::string path = object.name();
  for (const engine::SceneObject* p = object.parent(); p != nullptr; p = p->parent()) {
    path = p->name() + "/" + path;
  }
  return path;
}

namespace {

// Labels show their text on one line: line breaks become " / ".
std::string OneLine(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Dropping '\r' makes a Windows line break one separator: "a\r\nb" becomes "a / b".
    if (c == '\n') {
      out += " / ";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out;
}

}  // namespace

Transcript::Transcript(engine::Engine& engine, std::ostream& out, bool withLog)
    : engine_(engine), out_(out), withLog_(withLog) {
  if (!withLog_) return;
  // The lines written so far, then every line as it is written: the log itself keeps only its last lines.
  for (const engine::DevLog::Line& line : engine_.log().lines()) Hold(line);
  engine_.log().SetListener([this](const engine::DevLog::Line& line) { Hold(line); });
}

// logPendingCount_, not the vector's size, says how many lines are valid. After a frame with three
// lines and one with a single line, the vector still has three slots but only the first counts.
void Transcript::Hold(const engine::DevLog::Line& line) {
  if (logPendingCount_ == logPending_.size()) logPending_.emplace_back();
  engine::DevLog::Line& pending = logPending_[logPendingCount_++];
  pending.level = line.level;
  pending.text.assign(line.text);
}

// The listener holds `this`, so it must go before the object does. Without the log none was set,
// and the engine's listener is left alone.
Transcript::~Transcript() {
  if (withLog_) engine_.log().SetListener({});
}

// SceneLoads goes first: it clears the remembered labels before Labels compares against them, and
// puts the scene's line ahead of what was heard and seen in it.
void Transcript::AfterFrame() {
  SceneLoads();
  Log();
  Sounds();
  Labels();
}

void Transcript::Write(const std::string& what) {
  const double seconds = static_cast<double>(engine_.timeMicros() - runStartMicros_) * 1e-6;
  out_ << fmt::format("[{:7.2f} s] {}\n", seconds, what);
}

void Transcript::BeginRun() { runStartMicros_ = engine_.timeMicros(); }

void Transcript::SceneLoads() {
  // Compares the load count, not the scene's index, so loading the same scene again is noticed
  // too.
  if (!engine_.hasScene() || engine_.sceneLoads() == sceneLoad_) return;
  sceneLoad_ = engine_.sceneLoads();
  seen_.clear();
  Write(fmt::format("Scene {} loaded", engine_.scene().buildIndex()));
}

void Transcript::Log() {
  for (size_t i = 0; i < logPendingCount_; ++i) {
    const auto& line = logPending_[i];
    Write(fmt::format("log{}: {}", line.level == engine::DevLog::Level::Error ? " error" : "", line.text));
  }
  logPendingCount_ = 0;
}

void Transcript::Sounds() {
  // A frame plays far fewer sounds than the record keeps, so none is dropped before it is read here.
  const auto& entries = engine_.audioLog().entries();
  for (; soundsRead_ < entries.written(); ++soundsRead_) {
    const engine::AudioLog::Entry* e = entries.Written(soundsRead_);
    if (e != nullptr && e->kind != engine::AudioLog::Kind::Stop)
      Write(fmt::format("hears \"{}\" ({})", e->clip, e->object));
  }
}

void Transcript::Labels() {
  if (sceneLoad_ == 0) return;
  const std::int64_t now = engine_.timeMicros();
  const auto quiet = engine::SecondsToMicros(kQuietSeconds);
  const auto settle = engine::SecondsToMicros(kSettleSeconds);
  for (engine::TextLabel* label : engine_.scene().FindAll<engine::TextLabel>()) {
    if (label->slot() >= seen_.size()) seen_.resize(label->slot() + 1);
    Seen* it = &seen_[label->slot()];
    if (it->generation != label->generation()) {
      *it = Seen{};  // another label took the slot
      it->generation = label->generation();
    }
    const bool visible = label->IsActiveAndEnabled() && !label->text.empty();
    if (!visible) {
      it->visible = false;
      it->printed.clear();
      continue;
    }
    const bool cameIntoView = !it->visible;
    it->visible = true;
    if (cameIntoView || label->text != it->shown) {
      it->quietChange = !cameIntoView && now - it->shownSinceMicros >= quiet;
      it->shown = label->text;
      it->shownSinceMicros = now;
    }
    if (label->text == it->printed) continue;
    // A text held back stays different from `printed`, so it is tried again each frame. With a
    // line written at 10.0 s and changes at 10.4 s and 10.8 s, nothing is written until 15.0 s,
    // and then only the latest text.
    if (!cameIntoView && !it->quietChange && now - it->printedAtMicros < settle) continue;
    it->printed = label->text;
    it->printedAtMicros = now;
    Write(fmt::format("sees {}: \"{}\"", PathOf(label->object()), OneLine(label->text)));
  }
}

}  // namespace app
