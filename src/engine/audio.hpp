#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/attachment.hpp"
#include "engine/recent_window.hpp"

namespace engine {

// A named sound of a known length in seconds. Clips are plain values owned by whoever built the scene.
struct AudioClip {
  std::string name;
  float length = 0.0f;
};

// What was heard, in order: no sound is produced, so tests and the program read this record. Like the
// developer log it keeps the last kWindow entries and counts the older ones it dropped.
class AudioLog {
 public:
  static constexpr size_t kWindow = 4096;
  enum class Kind { Play, OneShot, Stop };
  struct Entry {
    std::int64_t timeMicros = 0;
    std::string object;
    std::string clip;
    Kind kind = Kind::Play;
  };

  // Filled in place, so a full record reuses the oldest entry's buffers.
  void Record(std::int64_t timeMicros, std::string_view object, std::string_view clip, Kind kind);
  // The entries kept, oldest first.
  const RecentWindow<Entry>& entries() const { return entries_; }
  std::uint64_t dropped() const { return entries_.dropped(); }
  // The clip names of the plays and one-shots kept, in order.
  std::vector<std::string> PlayedClips() const;
  void Clear() { entries_.Clear(); }

 private:
  RecentWindow<Entry> entries_{kWindow};
};

// Plays one clip at a time from the start; one-shots play beside it. A clip stops by itself after its
// length; disabling the source stops it.
class AudioSource final : public Attachment {
 public:
  const AudioClip* clip = nullptr;
  bool playOnAwake = false;  // plays its clip whenever it is enabled
  bool loop = false;

  // Plays `clip` from the start (again, when it is playing); without a clip nothing plays, and the first
  // such call writes an error line.
  void Play();
  void Stop();
  bool isPlaying() const;
  // Plays `oneShot` once without touching the source's own clip.
  void PlayOneShot(const AudioClip& oneShot);

  std::string ErrorOwner() const override { return NamedOwner("AudioSource"); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Record(const AudioClip& played, AudioLog::Kind kind) const;

  const AudioClip* playing_ = nullptr;
  std::int64_t startMicros_ = 0;
};

}  // namespace engine
