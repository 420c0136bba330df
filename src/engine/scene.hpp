#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/handle.hpp"
#include "engine/material.hpp"
#include "engine/scene_object.hpp"

namespace engine {

class Engine;
class Script;
class Camera;
class PhysicsWorld;

// An object template: builds a copy's content. Instantiate names the copy after the template + "(Clone)".
struct ObjectTemplate {
  std::string name;
  std::function<void(SceneObject&)> build;
};

// Engine stages that platform pieces (not scripts) run in; see Engine::Step.
enum class Stage { AvatarUpdate, Timeline };

// One loaded scene: owns its root objects and keeps the script list in creation order.
class Scene {
 public:
  Scene(Engine& engine, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return *engine_; }
  PhysicsWorld& physics() const { return *physics_; }
  int buildIndex() const { return buildIndex_; }

  // Creates an empty named object (a root when parent is null).
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // Copies a template under `parent`; the copy's scripts get OnCreate/OnEnable after it is built.
  SceneObject& Instantiate(const ObjectTemplate& objectTemplate, SceneObject* parent = nullptr);
  // The same, with the copy placed at a world pose before any of its callbacks runs.
  SceneObject& Instantiate(const ObjectTemplate& objectTemplate, const glm::vec3& worldPosition,
                           const glm::quat& worldRotation, SceneObject* parent = nullptr);
  // Deferred to the end of the frame; a second call does nothing.
  void Destroy(SceneObject& object);
  void Destroy(Attachment& attachment);

  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  // The first object with this name, depth first over the whole scene (inactive included), or nullptr.
  SceneObject* Find(const std::string& name) const;
  // The object at a path of names from the roots ("House/Lamp 3/Light"), inactive ones included, or nullptr.
  // Each step takes the first child of that name.
  SceneObject* FindPath(std::string_view path) const;
  // Every attachment of type T in the scene, inactive objects included, in creation order.
  template <class T>
  std::vector<T*> FindAll() const;
  // The first T on an active object, in creation order, or nullptr.
  template <class T>
  T* FindActive() const;
  // The first enabled camera on an active object tagged "MainCamera".
  Camera* MainCamera() const;

  // A shared material owned by the scene and freed with it at unload, after every renderer; a second call
  // with the same name returns the first material.
  Material& AddMaterial(std::string name);
  // The scene's shared material of that name, or nullptr.
  Material* FindMaterial(const std::string& name) const;

  // Builder mode: while building, adding attachments and activating run no callbacks.
  void BeginBuild() { ++building_; }
  void EndBuild();
  bool building() const { return building_ > 0; }

  // Platform stages (grab manager, timeline players) register here; the callback runs while its owner is
  // active and enabled.
  void RegisterStage(Stage stage, Attachment& owner, std::function<void()> run);
  void RunStage(Stage stage);

  // Checks every invariant the engine keeps; returns the first problem found, empty when all is well.
  std::string Validate() const;
  // Adds a check of an invariant kept above the engine; Validate runs it while its owner is active and
  // enabled. It returns the problem found, empty when all is well.
  void RegisterCheck(Attachment& owner, std::function<std::string()> check);

  // --- engine internals
  void RunStarts();
  void RunPhysicsStep(float dt);
  void RunFrames();
  void RunLateFrames();
  void FlushDestroys();
  void Unload();

  // Called by SceneObject.
  void OnAttached(Attachment& attachment);
  void OnActivationChanged(SceneObject& root, bool nowActive);
  void Awaken(SceneObject& root);
  // Wakes every active root after the builder has run.
  void AwakenAll();

 private:
  template <class Fn>
  void ForEachScript(Fn&& fn);
  using WorldPose = SceneObject::WorldPose;
  SceneObject& InstantiateCopy(const ObjectTemplate& objectTemplate, SceneObject* parent,
                               const WorldPose* pose);
  void WakePending();
  std::vector<Handle<SceneObject>> RootHandles() const;
  void RunEnableCallbacks(SceneObject& object);
  void RunDisableCallbacks(SceneObject& object);
  void DestroyNow(SceneObject& object);
  void DestroyAttachmentNow(Attachment& attachment);

  template <class T>
  const std::vector<Attachment*>& Typed() const;

  struct TypedCache {
    std::uint64_t version = 0;
    std::vector<Attachment*> items;  // valid until attachmentsVersion_ changes
  };

  struct StageEntry {
    Stage stage;
    Handle<Attachment> owner;
    std::function<void()> run;
  };

  friend class SceneObject;

  Engine* engine_;
  int buildIndex_;
  int building_ = 0;
  std::vector<std::unique_ptr<Material>> materials_;  // declared before the objects: outlives their renderers
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Handle<Attachment>> attachments_;  // creation order
  std::uint64_t attachmentsVersion_ = 1;         // bumped whenever attachments_ changes
  mutable std::map<std::type_index, TypedCache> typedCaches_;
  std::vector<Handle<Script>> scripts_;  // creation order
  std::vector<StageEntry> stages_;
  std::vector<std::pair<Handle<Attachment>, std::function<std::string()>>> checks_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::vector<Handle<SceneObject>> pendingWakes_;  // copies made during a build, woken when it ends
  std::vector<Handle<SceneObject>> pendingObjectDestroys_;
  std::vector<Handle<Attachment>> pendingAttachmentDestroys_;
};

template <class T>
const std::vector<Attachment*>& Scene::Typed() const {
  // Rebuilt only when attachments were added or removed since the last lookup of this type.
  TypedCache& cache = typedCaches_[std::type_index(typeid(T))];
  if (cache.version != attachmentsVersion_) {
    cache.items.clear();
    for (const auto& h : attachments_) {
      if (Attachment* a = h.Get(); a != nullptr && dynamic_cast<T*>(a) != nullptr) cache.items.push_back(a);
    }
    cache.version = attachmentsVersion_;
  }
  return cache.items;
}

template <class T>
std::vector<T*> Scene::FindAll() const {
  const auto& items = Typed<T>();
  std::vector<T*> out;
  out.reserve(items.size());
  for (Attachment* a : items) {
    if (!a->destroyRequested()) out.push_back(static_cast<T*>(a));
  }
  return out;
}

template <class T>
T* Scene::FindActive() const {
  for (Attachment* a : Typed<T>()) {
    if (!a->destroyRequested() && a->object().activeInHierarchy()) return static_cast<T*>(a);
  }
  return nullptr;
}

}  // namespace engine
