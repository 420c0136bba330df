#pragma once

#include "engine/handle.hpp"
#include "engine/script.hpp"

namespace engine {
class AudioSource;
}

namespace interaction {

// Plays the sound of the audio source on its object once, at the first trigger contact, whatever touched it.
class EasterEgg final : public engine::Script {
 public:
  std::string ErrorOwner() const override { return NamedOwner("EasterEgg"); }

 protected:
  // See the lifecycle block in engine/script.hpp.
  void OnStart() override;
  void OnTriggerContact(engine::Collider& other) override;

 private:
  engine::Handle<engine::AudioSource> _audioSource;
  bool audioPlayed = false;  // never cleared
};

}  // namespace interaction
