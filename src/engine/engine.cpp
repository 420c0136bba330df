#include "engine/engine.hpp"

#include <cassert>

#include "engine/block_pool.hpp"
#include "engine/play_time.hpp"
#include "engine/script.hpp"

namespace engine {

Engine::Engine(std::uint32_t seed) : random_(seed), routines_(*this) {}

Engine::~Engine() {
  if (scene_) scene_->Unload();
  scene_.reset();
}

// One frame. The order is fixed and pinned by tests; everything that happens in a frame happens here.
void Engine::Step(std::int64_t deltaMicros) {
  assert(scene_ && "load a scene before stepping frames");
  AdvanceTime(deltaMicros);               // 1. play time moves on by the frame's delta
  scene_->RunStarts();                    // 2. start callbacks that are due
  RunPhysics();                           // 3. fixed steps: step callbacks, integration, trigger contacts
  RunInput();                             // 4. the player driver sets hands, buttons and keys
  scene_->RunStage(Stage::AvatarUpdate);  // 5. hands move, held objects follow, grab events
  scene_->RunStage(Stage::Timeline);      // 6. timeline players advance and fire their signals
  scene_->RunFrames();                    // 7. frame updates, in script creation order
  routines_.ResumeReady();                // 8. routines whose wait is over, in the order waits began
  scene_->RunLateFrames();                // 9. late frame updates
  EndFrame();                             // 10. deferred destroys, then a pending scene load
}

void Engine::Run(double seconds, std::int64_t frameMicros) {
  const std::int64_t end = timeMicros_ + SecondsToMicros(seconds);
  while (timeMicros_ < end) Step(std::min(frameMicros, end - timeMicros_));
}

void Engine::AdvanceTime(std::int64_t deltaMicros) {
  ++frameCount_;
  keyboard_.ClearFrame();  // a key is down from the input stage of its frame to the start of the next
  deltaMicros_ = deltaMicros;
  timeMicros_ += deltaMicros;
  physicsAccumulatorMicros_ += deltaMicros;
}

void Engine::SetPlaying(bool playing) {
  assert(!scene_ && "choose play or edit mode before loading a scene: a loaded scene keeps what it woke");
  playing_ = playing;
}

void Engine::RunPhysics() {
  if (!playing_) return;  // edit mode simulates nothing
  inPhysicsStep_ = true;
  while (physicsAccumulatorMicros_ >= physicsStepMicros_) {
    physicsAccumulatorMicros_ -= physicsStepMicros_;
    scene_->RunPhysicsStep(physicsStep());
  }
  inPhysicsStep_ = false;
}

void Engine::RunInput() {
  if (inputDriver_) inputDriver_(*this);
}

void Engine::EndFrame() {
  // Destroys come first so that a load requested in the same frame unloads a settled scene; the load is last
  // because it replaces everything the earlier stages worked on.
  scene_->FlushDestroys();
  assert(scene_->Validate().empty() && "scene invariants broken: run Scene::Validate() to see which");
  if (pendingLoad_) {
    const int index = *pendingLoad_;
    pendingLoad_.reset();
    LoadSceneNow(index);
  }
}

void Engine::RegisterScene(int buildIndex, SceneBuilder builder) {
  builders_[buildIndex] = std::move(builder);
}

void Engine::LoadScene(int buildIndex) {
  if (builders_.count(buildIndex) == 0) {
    log_.Error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
    return;
  }
  pendingLoad_ = buildIndex;
}

void Engine::LoadSceneNow(int buildIndex) {
  auto it = builders_.find(buildIndex);
  if (it == builders_.end()) {
    log_.Error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
    return;
  }
  if (scene_) {
    scene_->Unload();
    scene_.reset();
  }
  scene_ = std::make_unique<Scene>(*this, buildIndex);
  ++sceneLoads_;
  // The fixed step starts afresh with each scene: its first step comes one whole step after the load, so
  // a scene plays the same whatever the frames before it left over.
  physicsAccumulatorMicros_ = 0;
  scene_->BeginBuild();
  it->second(*scene_);
  scene_->EndBuild();
  scene_->AwakenAll();
  scene_->BuildTypedLists();
  BlockPool::TopUp();
}

}  // namespace engine
