/*
 * Turns play and stop requests into entries of the engine's audio log. No timer ends a clip:
 * isPlaying compares play time with the start and the clip's length whenever it is asked. Enabling
 * and disabling the source lead to the same Play and Stop that callers use.
 */
#include "engine/audio.hpp"

#include "engine/engine.hpp"
#include "engine/play_time.hpp"
#include "engine/scene_object.hpp"

namespace engine {

void AudioLog::Record(std::int64_t timeMicros, std::string_view object, std::string_view clip, Kind kind) {
  // The entry may be a reused one, so every field has to be overwritten.
  Entry& e = entries_.Next();
  e.timeMicros = timeMicros;
  e.object.assign(object);
  e.clip.assign(clip);
  e.kind = kind;
}

std::vector<std::string> AudioLog::PlayedClips() const {
  std::vector<std::string> out;
  for (const Entry& e : entries_) {
    if (e.kind != Kind::Stop) out.push_back(e.clip);
  }
  return out;
}

void AudioSource::Play() {
  if (Need(clip, "clip") == nullptr) return;
  // Remembered apart from `clip`, so a later change of that field alters neither the running
  // clip's end nor the name its stop is logged under.
  playing_ = clip;
  startMicros_ = timeMicros();
  Record(*clip, AudioLog::Kind::Play);
}

void AudioSource::Stop() {
  if (!isPlaying()) {
    // A clip that has run out leaves no Stop entry: with 2 s of length and a start at 1 s, a Stop
    // at 4 s only forgets it.
    playing_ = nullptr;
    return;
  }
  Record(*playing_, AudioLog::Kind::Stop);
  playing_ = nullptr;
}

bool AudioSource::isPlaying() const {
  if (playing_ == nullptr) return false;
  if (loop) return true;
  return timeMicros() < startMicros_ + SecondsToMicros(playing_->length);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot) { Record(oneShot, AudioLog::Kind::OneShot); }

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Record(const AudioClip& played, AudioLog::Kind kind) const {
  engine().audioLog().Record(engine().timeMicros(), object().name(), played.name, kind);
}

}  // namespace engine
