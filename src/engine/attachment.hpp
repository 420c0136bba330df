#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dev_log.hpp"
#include "engine/handle.hpp"

namespace engine {

class Engine;
class Scene;
class SceneObject;

// Something attached to a scene object (a renderer, a collider, a script). The object owns it.
// Lifecycle callbacks: see the block comment in script.hpp; plain attachments get the same four below.
class Attachment : public Tracked {
 public:
  ~Attachment() override = default;

  SceneObject& object() const { return *object_; }
  Scene& scene() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  // Enabling or disabling runs OnEnable / OnDisable only on a real change while the object is active.
  void SetEnabled(bool enabled);
  inline bool IsActiveAndEnabled() const;  // defined with SceneObject
  bool created() const { return created_; }
  bool destroyRequested() const { return destroyRequested_; }
  // How often OnEnable has run. One enabled span lasts from an OnEnable to the next OnDisable (or destroy).
  std::uint32_t enableCount() const { return enableCount_; }
  // Still in the enabled span numbered `span`: enabled since then without a disable in between.
  bool InEnabledSpan(std::uint32_t span) const { return live_ && enableCount_ == span; }
  // Rises with every attachment added to any scene: the order contacts and scripts are walked in.
  std::uint64_t creationOrder() const { return creationOrder_; }
  // True for attachments that also get their callbacks while the engine is not playing (edit mode).
  virtual bool runsInEditMode() const { return false; }
  // The editor's call after a field of this attachment was changed, in play and in edit mode.
  void FieldChanged() { OnFieldChanged(); }

  // --- the engine as attachments see it: the log and the clock, so that none needs the engine's header
  DevLog& log() const;
  std::int64_t timeMicros() const;   // play time
  std::int64_t deltaMicros() const;  // this frame's time step
  std::uint64_t frameCount() const;

  // --- scene references: the one way a missing one is reported
  // The target of `ref`, or nullptr after the error line "<owner>: <field> is not set" (written the first
  // time only); the caller skips what needs the reference and goes on. The field's name is read only then.
  template <class T, class Field>
  T* Need(const Handle<T>& ref, const Field& field) const {
    return Need(ref.Get(), field);
  }
  template <class T, class Field>
  T* Need(T* ref, const Field& field) const {
    if (ref == nullptr) ReportMissing(field);
    return ref;
  }
  // The error line "<owner>: <field> is not set", once.
  void ReportMissing(std::string_view field) const;
  // The error line "<owner>: <what>", once per text: any other fault of the scene's data.
  void ReportOnce(std::string_view what) const;
  // What starts this attachment's error lines: its object's name in quotes, unless the class says more
  // (its own name, and with NamedOwner the object's too where a scene holds several).
  virtual std::string ErrorOwner() const;
  // "<kind> '<object name>'".
  std::string NamedOwner(std::string_view kind) const;

 protected:
  // See script.hpp for when each runs.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Ends what the attachment runs over time (a script's routines) before it is disabled or destroyed.
  virtual void StopTimedWork() {}
  virtual void OnFieldChanged() {}

 private:
  friend class SceneObject;
  friend class Scene;

  // OnEnable runs only when the attachment is not live, OnDisable only when it is: so each fires exactly on
  // real changes, whatever callbacks do to the tree while a walk is under way.
  void EnableIfDue();
  void DisableIfLive();

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not since
  bool destroyRequested_ = false;
  std::uint32_t enableCount_ = 0;
  std::uint64_t creationOrder_ = 0;
  mutable std::vector<std::string> reported_;  // the error lines written by ReportOnce
};

}  // namespace engine
