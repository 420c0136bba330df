#include "engine/scene_object.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/rotation.hpp"
#include "engine/scene.hpp"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() {
  // Children first, then attachments: the reverse of construction.
  children_.clear();
  attachments_.clear();
}

void SceneObject::MarkPoseChanged(bool valueKept) {
  poseStamp_ = ++scene_->poseClock_;
  MarkDerivedStale(valueKept ? kStampStale : kAllStale);
}

void SceneObject::MarkDerivedStale(std::uint8_t stale) {
  if ((stale_ & stale) == stale) return;  // its descendants are stale already
  stale_ |= stale;
  for (const auto& c : children_) c->MarkDerivedStale(stale);
}

void SceneObject::RefreshPose() const {
  // The parent first: a kept value never has a stale one above it (see MarkDerivedStale).
  if (parent_ != nullptr) parent_->Derived();
  derived_.pose = FoldWorldPose();
  stale_ &= ~kPoseStale;
}

void SceneObject::RefreshStamp() const {
  derived_.stampInHierarchy =
      parent_ != nullptr ? std::max(poseStamp_, parent_->poseStampInHierarchy()) : poseStamp_;
  stale_ &= ~kStampStale;
}

void SceneObject::RefreshHierarchyStates() {
  const bool active = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
  const bool destroyed = destroyRequested_ || (parent_ != nullptr && parent_->beingDestroyed_);
  // Unchanged here, unchanged below: the children's inputs are the same.
  if (active == activeInHierarchy_ && destroyed == beingDestroyed_) return;
  activeInHierarchy_ = active;
  beingDestroyed_ = destroyed;
  for (const auto& c : children_) c->RefreshHierarchyStates();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool parentActive = parent_ == nullptr || parent_->activeInHierarchy();
  activeSelf_ = active;
  RefreshHierarchyStates();  // before any callback asks
  if (parentActive && !scene_->building()) scene_->OnActivationChanged(*this, active);
}

SceneObject* SceneObject::FindChild(const std::string& name) const {
  for (const auto& c : children_) {
    if (c->name_ == name) return c.get();
  }
  return nullptr;
}

SceneObject* SceneObject::FindPath(std::string_view path) const {
  // Every step names a child, the last one too: an empty step ("Lamp 3/", "a//b", "") finds nothing, also
  // where an object has no name.
  const SceneObject* o = this;
  for (bool last = false; o != nullptr && !last;) {
    const size_t slash = path.find('/');
    last = slash == std::string_view::npos;
    const std::string_view step = path.substr(0, slash);
    if (step.empty()) return nullptr;
    const SceneObject* next = nullptr;
    for (const auto& c : o->children_) {
      if (c->name_ == step) {
        next = c.get();
        break;
      }
    }
    o = next;
    if (!last) path = path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(o);
}

bool SceneObject::IsDescendantOf(const SceneObject& other) const {
  for (const SceneObject* o = parent_; o != nullptr; o = o->parent_) {
    if (o == &other) return true;
  }
  return false;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
  if (parent == parent_ || parent == this) return;
  assert((parent == nullptr || !parent->IsDescendantOf(*this)) &&
         "cannot parent an object under its own child");
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();
  const bool wasActive = activeInHierarchy();

  auto& from = parent_ != nullptr ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
  assert(it != from.end());
  std::unique_ptr<SceneObject> self = std::move(*it);
  from.erase(it);
  auto& to = parent != nullptr ? parent->children_ : scene_->roots_;
  to.push_back(std::move(self));
  parent_ = parent;
  RefreshHierarchyStates();
  MarkPoseChanged();  // a new chain above: every derived value under here is stale

  if (keepWorldPose) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const glm::vec3 parentScale = parent != nullptr ? parent->lossyScale() : glm::vec3(1.0f);
    // Under a flattened parent axis no local scale keeps the world size: 0, as InverseTransformPoint maps it.
    for (int i = 0; i < 3; ++i)
      localScale_[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : 0.0f;
    MarkPoseChanged();
  }
  const bool nowActive = activeInHierarchy();
  if (wasActive != nowActive && !scene_->building()) scene_->OnActivationChanged(*this, nowActive);
}

const glm::mat4& SceneObject::LocalToWorld() const {
  if ((stale_ & kMatrixStale) != 0) {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::toMat4(localRotation_) *
                            glm::scale(glm::mat4(1.0f), localScale_);
    derived_.matrix = parent_ != nullptr ? parent_->LocalToWorld() * local : local;
    stale_ &= ~kMatrixStale;
  }
  return derived_.matrix;
}

SceneObject::WorldPose SceneObject::FoldWorldPose() const {
  // Folded from the object up, not composed from the parent's world pose: the rounding stays that of one
  // walk up the chain.
  WorldPose pose{localPosition_, localRotation_, localScale_};
  for (const SceneObject* p = parent_; p != nullptr; p = p->parent_) {
    pose.position = p->localPosition_ + p->localRotation_ * (p->localScale_ * pose.position);
    pose.rotation = p->localRotation_ * pose.rotation;
    pose.scale = p->localScale_ * pose.scale;
  }
  return pose;
}

void SceneObject::SetPosition(const glm::vec3& world) {
  SetLocalPosition(parent_ != nullptr ? parent_->InverseTransformPoint(world) : world);
}

void SceneObject::SetRotation(const glm::quat& world) {
  SetLocalRotation(parent_ != nullptr ? glm::inverse(parent_->rotation()) * world : world);
}

glm::vec3 SceneObject::TransformPoint(const glm::vec3& local) const {
  const WorldPose& pose = worldPose();
  return pose.position + pose.rotation * (pose.scale * local);
}

glm::vec3 SceneObject::InverseTransformPoint(const glm::vec3& world) const {
  const WorldPose& pose = worldPose();
  const glm::vec3 unscaled = glm::inverse(pose.rotation) * (world - pose.position);
  // A flattened axis (scale 0) maps every point to 0 on that axis instead of dividing by zero.
  auto divide = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
  return {divide(unscaled.x, pose.scale.x), divide(unscaled.y, pose.scale.y),
          divide(unscaled.z, pose.scale.z)};
}

void SceneObject::RotateLocal(const glm::vec3& eulerDegrees) {
  // Z first, then X, then Y, each about the object's own axes.
  SetLocalRotation(glm::normalize(localRotation_ * EulerRotation(eulerDegrees)));
}

glm::vec3 SceneObject::localEulerAngles() const { return EulerAngles(localRotation_); }
void SceneObject::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerRotation(degrees)); }
glm::vec3 SceneObject::eulerAngles() const { return EulerAngles(rotation()); }
void SceneObject::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerRotation(degrees)); }

void SceneObject::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
  const glm::vec3 direction = worldPoint - position();
  if (glm::length(direction) <= 1e-12f) return;  // looking at its own position keeps the rotation
  SetRotation(LookRotation(direction, worldUp));
}

void SceneObject::Attach(std::unique_ptr<Attachment> attachment) {
  Attachment& a = *attachment;
  a.object_ = this;
  attachments_.push_back(std::move(attachment));
  scene_->OnAttached(a);
}

}  // namespace engine
