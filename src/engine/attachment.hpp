#pragma once

#include <cstdint>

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
  bool IsActiveAndEnabled() const;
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
};

}  // namespace engine
