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

double Script::PlayTime() const { return object().scene().engine().time(); }
float Script::FrameTime() const { return object().scene().engine().deltaTime(); }

void Script::OnFrame() { lacks_ |= kFrame; }
void Script::OnLateFrame() { lacks_ |= kLateFrame; }
void Script::OnPhysicsStep() { lacks_ |= kPhysicsStep; }

void Script::EnsureStarted() {
  if (started_) return;
  started_ = true;
  OnStart();
}

}  // namespace engine
