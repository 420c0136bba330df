#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <iterator>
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
class Collider;
using TypeTest = bool (*)(const Attachment&);  // whether an attachment is of one type

// An object template: builds a copy's content. Instantiate names the copy after the template + "(Clone)".
struct ObjectTemplate {
  std::string name;
  std::function<void(SceneObject&)> build;
};

// Engine stages that platform pieces (not scripts) run in; see Engine::Step.
enum class Stage { AvatarUpdate, Timeline };

// A view of the scene's cached list of every T, in creation order, leaving out attachments whose destroy is
// pending. It allocates nothing. It walks the list as it was when the view was made, until the end of the
// frame: attachments added meanwhile join later lookups (the list is rebuilt apart, the old one is kept).
template <class T>
class TypedView {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using pointer = T* const*;
    using reference = T*;
    iterator() = default;
    iterator(const Handle<Attachment>* at, const Handle<Attachment>* end) : at_(at), end_(end) { Skip(); }
    T* operator*() const { return static_cast<T*>(current_); }
    iterator& operator++() {
      ++at_;
      Skip();
      return *this;
    }
    iterator operator++(int) {
      iterator old = *this;
      ++*this;
      return old;
    }
    bool operator==(const iterator& o) const { return at_ == o.at_; }

   private:
    void Skip() {
      for (; at_ != end_; ++at_) {
        current_ = at_->Get();
        if (current_ != nullptr && !current_->destroyRequested()) return;
      }
    }
    const Handle<Attachment>* at_ = nullptr;
    const Handle<Attachment>* end_ = nullptr;
    Attachment* current_ = nullptr;
  };

  explicit TypedView(const std::vector<Handle<Attachment>>& items) : items_(&items) {}
  iterator begin() const { return {items_->data(), items_->data() + items_->size()}; }
  iterator end() const { return {items_->data() + items_->size(), items_->data() + items_->size()}; }
  bool empty() const { return begin() == end(); }
  size_t size() const { return static_cast<size_t>(std::distance(begin(), end())); }
  T* front() const { return *begin(); }
  std::vector<T*> ToVector() const { return {begin(), end()}; }

 private:
  const std::vector<Handle<Attachment>>* items_;
};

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
  // Every attachment of type T in the scene, inactive objects included, in creation order (a view).
  template <class T>
  TypedView<T> FindAll() const;
  // The first T on an active object, in creation order, or nullptr.
  template <class T>
  T* FindActive() const;
  // The first enabled camera on an active object tagged "MainCamera".
  Camera* MainCamera() const;
  // How many copies this scene has made: of templates, and of shared materials by renderers on first access
  // to their own (benchmarks tell the frames that copy by it).
  std::uint64_t copiesMade() const { return copiesMade_; }
  void CountMaterialCopy() { ++copiesMade_; }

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

  // Checks every invariant the engine keeps; returns the first problem found, empty when all is well.
  std::string Validate() const;
  // Adds a check of an invariant kept above the engine; Validate runs it while its owner is active and
  // enabled. It returns the problem found, empty when all is well.
  void RegisterCheck(Attachment& owner, std::function<std::string()> check);

 private:
  friend class Engine;
  friend class SceneObject;

  // --- the engine's stages (see Engine::Step)
  void RunStarts();
  void RunPhysicsStep(float dt);
  void RunStage(Stage stage);
  void RunFrames();
  void RunLateFrames();
  void FlushDestroys();
  void Unload();

  // --- lifecycle, driven by SceneObject and the engine
  void OnAttached(Attachment& attachment);
  void OnActivationChanged(SceneObject& root, bool nowActive);
  void Awaken(SceneObject& root);
  // Wakes every active root after the builder has run.
  void AwakenAll();
  // Builds the lists of every type looked up so far (in any scene), so that a first lookup of a type in a
  // later frame allocates nothing.
  void BuildTypedLists();

  // The one way an attachment leaves play: its timed work stops first, then it is disabled, and on destroy
  // it hears OnDestroy (if it was created).
  enum class Ending { Disable, Destroy };
  static void End(Attachment& attachment, Ending ending);

  template <class Fn>
  void Walk(std::vector<Handle<Script>>& list, std::uint8_t callback, Fn&& fn);
  void DeliverContact(Collider& self, Collider& other);
  using WorldPose = SceneObject::WorldPose;
  SceneObject& InstantiateCopy(const ObjectTemplate& objectTemplate, SceneObject* parent,
                               const WorldPose* pose);
  void WakePending();
  std::vector<Handle<SceneObject>> RootHandles() const;
  // Whether the attachment may be created now: always in play, in edit mode only when it runs there.
  bool Wakes(const Attachment& attachment) const;
  void RunEnableCallbacks(SceneObject& object);
  void RunDisableCallbacks(SceneObject& object);
  // Ends every attachment on the objects `collect` gathers under `root` (the active ones, or all).
  using Collector = void (*)(SceneObject& root, std::vector<Handle<SceneObject>>& out);
  void EndSubtree(SceneObject& root, Collector collect, Ending ending);
  void DestroyNow(SceneObject& object);
  void DestroyAttachmentNow(Attachment& attachment);
  // Empty when the object's kept world pose and stamp equal what its parent chain gives now.
  static std::string CheckKeptPose(const SceneObject& object);
  // The kept active and being-destroyed states against a walk up the chain.
  static std::string CheckKeptStates(const SceneObject& object);

  template <class T>
  const std::vector<Handle<Attachment>>& Typed() const;

  struct TypedCache {
    TypeTest matches = nullptr;
    std::uint64_t version = 0;            // the attachmentsVersion_ the list reflects
    std::uint64_t lastCreationOrder = 0;  // of the newest attachment looked at
    std::vector<Handle<Attachment>> items;
  };
  // Builds the list afresh in another vector (a spare one when there is one): a view made earlier in the
  // frame may still walk the old one.
  void RebuildTyped(TypedCache& cache) const;
  std::uint64_t NewestCreationOrder() const;
  // At the end of a frame, when no view is left: brings every list up to date in place (destroyed entries
  // out, newer attachments in), so a later frame's lookup finds it current and allocates nothing.
  void RefreshTypedLists();
  static TypeTest TypeTestOf(std::size_t slot);
  void DestroyPending();

  // Lists for the walks of enable, disable and destroy callbacks, which callbacks may nest: one pair per
  // nesting level, kept between frames so that a steady walk allocates nothing.
  struct WalkLists {
    std::vector<Handle<SceneObject>> objects;
    std::vector<Handle<Attachment>> attachments;
  };
  class WalkLease {
   public:
    explicit WalkLease(Scene& scene);
    ~WalkLease() { --scene_.walkDepth_; }
    WalkLease(const WalkLease&) = delete;
    WalkLease& operator=(const WalkLease&) = delete;
    WalkLists& lists;

   private:
    Scene& scene_;
  };
  // Fills the lease's attachment list with the object's attachments (handles: a callback may destroy one).
  static void ListAttachments(const SceneObject& object, WalkLists& lists);

  struct StageEntry {
    Stage stage;
    Handle<Attachment> owner;
    std::function<void()> run;
  };

  Engine* engine_;
  int buildIndex_;
  int building_ = 0;
  std::vector<std::unique_ptr<Material>> materials_;  // declared before the objects: outlives their renderers
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Handle<Attachment>> attachments_;  // creation order
  std::uint64_t attachmentsVersion_ = 1;         // bumped whenever attachments_ changes
  // By type slot (see TypeSlot); a deque, so a new type's list leaves the others' lists in place.
  mutable std::deque<TypedCache> typedCaches_;
  mutable std::vector<std::vector<Handle<Attachment>>>
      retiredLists_;  // lists views may still walk, kept to frame end
  // Retired lists' storage, emptied at frame end, for the next lists built afresh.
  mutable std::vector<std::vector<Handle<Attachment>>> spareLists_;
  static constexpr size_t kSpareLists = 4;
  std::deque<WalkLists> walkLists_;  // a deque: a nested walk's new level leaves the outer ones in place
  size_t walkDepth_ = 0;
  // Scripts in creation order, one list per walk; a script leaves a list once it proves to lack the callback.
  std::vector<Handle<Script>> frameScripts_, lateFrameScripts_, physicsScripts_;
  std::vector<Handle<Script>> pendingStarts_;  // created, not started yet
  std::deque<StageEntry> stages_;              // a deque: a stage may register more while it runs
  std::uint64_t poseClock_ = 0;                // see SceneObject::poseStamp
  std::uint64_t copiesMade_ = 0;
  std::vector<std::pair<Handle<Attachment>, std::function<std::string()>>> checks_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::vector<Handle<SceneObject>> pendingWakes_;  // copies made during a build, woken when it ends
  std::vector<Handle<SceneObject>> pendingObjectDestroys_;
  std::vector<Handle<Attachment>> pendingAttachmentDestroys_;
};

// A small number for each attachment type that is looked up, handed out on its first lookup: the index of
// its list in every scene. The type's test is kept with it, so that a scene can build the lists of every type
// looked up so far when it loads.
std::size_t NewTypeSlot(TypeTest matches);
template <class T>
std::size_t TypeSlot() {
  static const std::size_t slot =
      NewTypeSlot([](const Attachment& a) { return dynamic_cast<const T*>(&a) != nullptr; });
  return slot;
}

template <class T>
const std::vector<Handle<Attachment>>& Scene::Typed() const {
  // Current unless attachments were added or removed since the list was last brought up to date.
  const std::size_t slot = TypeSlot<T>();
  if (slot >= typedCaches_.size()) typedCaches_.resize(slot + 1);
  TypedCache& cache = typedCaches_[slot];
  if (cache.matches == nullptr) cache.matches = TypeTestOf(slot);
  if (cache.version != attachmentsVersion_) RebuildTyped(cache);
  return cache.items;
}

template <class T>
TypedView<T> Scene::FindAll() const {
  return TypedView<T>(Typed<T>());
}

template <class T>
T* Scene::FindActive() const {
  for (T* t : FindAll<T>()) {
    if (t->object().activeInHierarchy()) return t;
  }
  return nullptr;
}

}  // namespace engine
