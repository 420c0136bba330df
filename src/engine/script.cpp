/*
 * Passes a script's calls for routines, time, input and scene loading on to the engine, and keeps
 * only the start flag and the bits for callbacks left at their base version.
 */
#include "engine/script.hpp"

#include "engine/engine.hpp"

namespace engine {

Script::Script() = default;
Script::~Script() = default;

RoutineId Script::StartRoutine(Routine routine) {
  return engine().routines().Start(*this, std::move(routine));
}
void Script::StopRoutine(RoutineId id) { engine().routines().Stop(id); }
void Script::StopAllRoutines() { engine().routines().StopAll(*this); }
bool Script::IsRunning(RoutineId id) const { return engine().routines().IsRunning(id); }

double Script::PlayTime() const { return engine().time(); }
float Script::FrameTime() const { return engine().deltaTime(); }
float Script::physicsStep() const { return engine().physicsStep(); }
Random& Script::random() const { return engine().random(); }
const Keyboard& Script::keyboard() const { return engine().keyboard(); }
bool Script::inEditMode() const { return !engine().isPlaying(); }
void Script::LoadScene(int buildIndex) const { engine().LoadScene(buildIndex); }

// The bit is set by the first call that reaches this base body, and Lacks reads it.
void Script::OnFrame() { lacks_ |= kFrame; }
void Script::OnLateFrame() { lacks_ |= kLateFrame; }
void Script::OnPhysicsStep() { lacks_ |= kPhysicsStep; }

void Script::EnsureStarted() {
  if (started_) return;
  // Set before the call, so EnsureStarted reached again from inside OnStart returns at once.
  started_ = true;
  OnStart();
}

}  // namespace engine
