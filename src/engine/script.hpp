#pragma once

#include <cstdint>

#include "engine/attachment.hpp"
#include "engine/routine.hpp"

namespace engine {

class Collider;
class Keyboard;
class Random;

// Base of every behaviour script.
//
// Lifecycle (the one place it is written down; docs/architecture.md repeats it):
// - OnCreate: once, when the object is first active in the hierarchy. For objects made by a scene builder or
//   an object template this is after the whole subtree is built (fields set), walking the subtree depth
//   first, parent before children, attachments in the order they were added. A script added at run time to an
//   active object gets it inside the Add call. It runs even while the script is disabled.
// - OnEnable: right after OnCreate when the script is enabled, and then on every real change of
//   "object active in hierarchy and script enabled" to true. OnDisable: on every real change to false, and
//   before OnDestroy. Setting an object to the active state it already has runs nothing.
// - OnStart: once, before the script's first OnFrame or OnPhysicsStep: in the start stage of the next frame,
//   or lazily right before the first such call if the script became active later in a frame.
// - OnPhysicsStep: once per fixed physics step (several or none per frame), before integration.
// - OnTriggerContact: when a collider starts touching a trigger collider of this object (or this object's
//   collider starts touching a trigger), after integration of that physics step.
// - OnFrame: once per frame, in script creation order. OnLateFrame: once per frame after all routines.
//   The frame walks visit only scripts that override a callback: the base versions of OnFrame, OnLateFrame
//   and OnPhysicsStep tell the scene to leave the script out of that walk, so an override never calls them.
// - OnDestroy: at the end of the frame in which the object or script was destroyed, if OnCreate ran.
// - OnFieldChanged: whenever the editor reports a changed field (Attachment::FieldChanged), in any mode.
// Edit mode (Engine::isPlaying false): only attachments whose runsInEditMode() is true are created, so only
// they get the callbacks above; no physics step runs.
// Scripts created during a stage join the next pass of it; scripts destroyed during a stage are skipped.
// Deactivating the object (or destroying it) ends every routine the script owns; disabling only the script
// does not. The exact frame order lives in Engine::Step.
class Script : public Attachment {
 public:
  Script();
  ~Script() override;

  bool started() const { return started_; }

  // Starts a routine owned by this script; its first step runs now. A routine made by another script and
  // started here belongs to this one. On an inactive object it does not start and logs an error line.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();
  bool IsRunning(RoutineId id) const;

  // --- the engine as scripts see it (with the log and the clock of Attachment)
  // Play time in seconds, exact to the microsecond however long the session runs (a float would not be).
  double PlayTime() const;
  float FrameTime() const;
  float physicsStep() const;  // seconds of one fixed physics step
  Random& random() const;     // the engine's seeded generator
  const Keyboard& keyboard() const;
  bool inEditMode() const;  // the scene is open without playing
  // Requests the scene `buildIndex` at the end of this frame.
  void LoadScene(int buildIndex) const;

 protected:
  // See the lifecycle block above.
  virtual void OnStart() {}
  virtual void OnFrame();
  virtual void OnLateFrame();
  virtual void OnPhysicsStep();
  virtual void OnTriggerContact(Collider& /*other*/) {}

 private:
  friend class Scene;
  friend class Engine;

  // Callbacks found to be the base's empty ones.
  enum Callback : std::uint8_t { kFrame = 1, kLateFrame = 2, kPhysicsStep = 4 };

  void EnsureStarted();
  void StopTimedWork() override { StopAllRoutines(); }
  bool Lacks(Callback c) const { return (lacks_ & c) != 0; }

  bool started_ = false;
  std::uint8_t lacks_ = 0;
};

}  // namespace engine
