/*
 * Fetches the audio source from its own object at start; the first trigger contact plays it and
 * later ones return early.
 */
#include "interaction/easter_egg.hpp"

#include "engine/audio.hpp"
#include "engine/scene_object.hpp"

namespace interaction {

void EasterEgg::OnStart() { _audioSource = object().Get<engine::AudioSource>(); }

void EasterEgg::OnTriggerContact(engine::Collider& /*other*/) {
  if (audioPlayed) return;
  // Set before the source is looked up, so a contact that finds no source uses up the single play
  // too.
  audioPlayed = true;
  if (engine::AudioSource* source = Need(_audioSource, "_audioSource")) source->Play();
}

}  // namespace interaction
