#pragma once

#include <cstdint>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/attachment.hpp"
#include "engine/handle.hpp"

namespace engine {

class Scene;

// A node of the scene tree: name, tag, layer, active flag, transform, parent and ordered children.
// The scene owns root objects; every object owns its children and its attachments.
class SceneObject final : public Tracked {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;

  Scene& scene() const { return *scene_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  // --- activation
  bool activeSelf() const { return activeSelf_; }
  // Kept: updated down the subtree when an active flag or a parent changes.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Setting the state the object already has is a no-op: no callbacks, no routine ended.
  void SetActive(bool active);

  // --- hierarchy
  SceneObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  SceneObject* child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
  }
  // Finds a direct child by name, or nullptr.
  SceneObject* FindChild(const std::string& name) const;
  // Follows a path of child names ("Lamp 3/Light"), taking the first child of each name, or nullptr (also
  // for an empty step: "Lamp 3/").
  SceneObject* FindPath(std::string_view path) const;
  // Moves the object under `parent` (nullptr: a root), keeping its world pose when `keepWorldPose`.
  void SetParent(SceneObject* parent, bool keepWorldPose = true);
  bool IsDescendantOf(const SceneObject& other) const;

  // --- transform (local values relative to the parent; world values through the parent chain)
  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  // Each setter moves the pose stamp, also when it sets the value the object has.
  void SetLocalPosition(const glm::vec3& p) { MarkPoseChanged(Assign(localPosition_, p)); }
  void SetLocalRotation(const glm::quat& r) { MarkPoseChanged(Assign(localRotation_, r)); }
  void SetLocalScale(const glm::vec3& s) { MarkPoseChanged(Assign(localScale_, s)); }
  // Rises whenever the local pose changes (a scene-wide clock); the largest along the parent chain tells
  // whether the world pose may have changed since a reading.
  std::uint64_t poseStamp() const { return poseStamp_; }
  std::uint64_t poseStampInHierarchy() const {
    if ((stale_ & kStampStale) != 0) RefreshStamp();
    return derived_.stampInHierarchy;
  }
  glm::vec3 position() const { return parent_ != nullptr ? Derived().pose.position : localPosition_; }
  glm::quat rotation() const { return parent_ != nullptr ? Derived().pose.rotation : localRotation_; }
  glm::vec3 lossyScale() const { return parent_ != nullptr ? Derived().pose.scale : localScale_; }
  void SetPosition(const glm::vec3& world);
  void SetRotation(const glm::quat& world);
  const glm::mat4& LocalToWorld() const;
  // World position, rotation and scale: the local pose folded up the parent chain, kept until a local pose
  // on the chain or a parent changes.
  struct WorldPose {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
  };
  const WorldPose& worldPose() const { return Derived().pose; }
  // The world pose folded afresh, without the kept one (what the kept one must equal, bit for bit).
  WorldPose FoldWorldPose() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  // Turns by Euler angles in degrees (Z, then X, then Y) about the object's own axes.
  void RotateLocal(const glm::vec3& eulerDegrees);
  // Euler angles in degrees (see rotation.hpp for the convention), each read in [0, 360).
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  // Turns the object so that its forward points at `worldPoint`, its up leaning to `worldUp`.
  void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = {0.0f, 1.0f, 0.0f});

  // --- attachments
  template <class T, class... Args>
  T& Add(Args&&... args);
  // The first attachment of type T on this object, or nullptr.
  template <class T>
  T* Get() const;
  // The first T on this object and its active descendants, depth first; inactive objects (this one included)
  // are skipped, a disabled attachment on an active object is found.
  template <class T>
  T* FindActiveInChildren() const;
  // Every T on this object and its active descendants, depth first, with the same rule.
  template <class T>
  std::vector<T*> FindAllActiveInChildren() const;
  // Calls `visit(T*)` for each of them, in that order, building no list.
  template <class T, class Visit>
  void ForEachActiveInChildren(Visit&& visit) const {
    Walk<T>(true, visit);
  }
  // Every T on this object and all descendants, inactive ones included, depth first.
  template <class T>
  std::vector<T*> GetAllIncludingInactive() const;
  const std::vector<std::unique_ptr<Attachment>>& attachments() const { return attachments_; }

  bool destroyRequested() const { return destroyRequested_; }
  // This object or one of its parents is to be destroyed at the end of the frame (kept like the active
  // state).
  bool IsBeingDestroyed() const { return beingDestroyed_; }

 private:
  friend class Scene;

  // The values derived from the parent chain, each kept until a change on the chain marks it stale. A
  // stale object has only stale descendants, and a kept one only kept ancestors, so marking stops at an
  // object already stale.
  struct DerivedValues {
    WorldPose pose{};
    std::uint64_t stampInHierarchy = 0;
    glm::mat4 matrix{1.0f};
  };
  enum Stale : std::uint8_t {
    kPoseStale = 1,
    kMatrixStale = 2,
    kStampStale = 4,
    kAllStale = kPoseStale | kMatrixStale | kStampStale
  };

  // Sets `to`; true when the bits were already those of `value` (the fold under it stays as it was).
  template <class T>
  static bool Assign(T& to, const T& value) {
    const bool same = std::memcmp(&to, &value, sizeof(T)) == 0;
    to = value;
    return same;
  }
  void Attach(std::unique_ptr<Attachment> attachment);
  // A value kept bit for bit leaves the folds as they are; only the stamps up the chain move.
  void MarkPoseChanged(bool valueKept = false);
  void MarkDerivedStale(std::uint8_t stale);
  void RefreshStamp() const;
  const DerivedValues& Derived() const {
    if ((stale_ & kPoseStale) != 0) RefreshPose();
    return derived_;
  }
  void RefreshPose() const;
  // Derives the kept active and being-destroyed states from the own flags and the parent's kept states,
  // going down only into children whose inputs changed.
  void RefreshHierarchyStates();
  template <class T, class Visit>
  void Walk(bool activeOnly, Visit&& visit) const;

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyRequested_ = false;
  bool activeInHierarchy_ = true;  // this object and every parent active
  bool beingDestroyed_ = false;    // this object or a parent to be destroyed
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  std::uint64_t poseStamp_ = 0;
  mutable DerivedValues derived_;
  mutable std::uint8_t stale_ = kAllStale;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Attachment>> attachments_;
};

inline bool Attachment::IsActiveAndEnabled() const {
  // The object's kept states stand for the chain: every object active and none of them to be destroyed.
  return enabled_ && !destroyRequested_ && object_->activeInHierarchy() && !object_->IsBeingDestroyed();
}

template <class T, class... Args>
T& SceneObject::Add(Args&&... args) {
  static_assert(std::is_base_of_v<Attachment, T>, "only attachments can be added to a scene object");
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *owned;
  Attach(std::move(owned));
  return ref;
}

template <class T>
T* SceneObject::Get() const {
  for (const auto& a : attachments_) {
    if (a->destroyRequested_) continue;
    if (auto* t = dynamic_cast<T*>(a.get())) return t;
  }
  return nullptr;
}

template <class T, class Visit>
void SceneObject::Walk(bool activeOnly, Visit&& visit) const {
  if (activeOnly && !activeInHierarchy()) return;
  for (const auto& a : attachments_) {
    if (a->destroyRequested_) continue;
    if (auto* t = dynamic_cast<T*>(a.get())) {
      visit(t);
    }
  }
  for (const auto& c : children_) {
    if (activeOnly && !c->activeSelf_) continue;
    c->template Walk<T>(activeOnly, visit);
  }
}

template <class T>
T* SceneObject::FindActiveInChildren() const {
  if (!activeInHierarchy()) return nullptr;
  if (T* own = Get<T>()) return own;
  for (const auto& c : children_) {
    if (!c->activeSelf_) continue;
    if (T* t = c->template FindActiveInChildren<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::FindAllActiveInChildren() const {
  std::vector<T*> out;
  Walk<T>(true, [&](T* t) { out.push_back(t); });
  return out;
}

template <class T>
std::vector<T*> SceneObject::GetAllIncludingInactive() const {
  std::vector<T*> out;
  Walk<T>(false, [&](T* t) { out.push_back(t); });
  return out;
}

// What Get<T>() finds on an object, kept: the first T stays the first while it lives and is not being
// destroyed (attachments join at the back and never stop being destroyed), so a lookup in every frame
// checks its handle instead of walking the attachments. Nothing found is looked for again each time.
template <class T>
class KeptGet {
 public:
  T* Of(const SceneObject& object) const {
    if (T* t = kept_.Get(); t != nullptr && &t->object() == &object && !t->destroyRequested()) return t;
    T* found = object.Get<T>();
    kept_ = found;
    return found;
  }

 private:
  mutable Handle<T> kept_;
};

}  // namespace engine
