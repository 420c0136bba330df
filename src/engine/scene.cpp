/*
 * Owns a scene's tree of objects and drives their attachments through creation, enabling, frame
 * passes and destruction. Attachments added between BeginBuild and EndBuild get no callbacks until
 * a later wake walks them; Destroy marks and queues, and FlushDestroys carries the queue out.
 * Callbacks may create, disable or destroy things while a pass is running, so the walks go over
 * handle snapshots or fixed counts and test again before use. Lookups by type use cached lists
 * whose version is compared with attachmentsVersion_, so code that adds or frees an attachment
 * must raise that number.
 */
#include "engine/scene.hpp"

#include <algorithm>
#include <cstring>

#include "engine/block_pool.hpp"
#include "engine/camera.hpp"
#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "engine/script.hpp"

namespace engine {

namespace {

// Depth-first, parent before children: the objects of a subtree that are (or would be) active, given that
// `root` itself is taken as active.
void CollectActiveSubtree(SceneObject& root, std::vector<Handle<SceneObject>>& out) {
  out.emplace_back(&root);
  for (size_t i = 0; i < root.childCount(); ++i) {
    SceneObject* c = root.child(i);
    if (c->activeSelf()) CollectActiveSubtree(*c, out);
  }
}

// Takes inactive children too, unlike CollectActiveSubtree, so that destroy callbacks reach
// objects that were switched off.
void CollectSubtree(SceneObject& root, std::vector<Handle<SceneObject>>& out) {
  out.emplace_back(&root);
  for (size_t i = 0; i < root.childCount(); ++i) CollectSubtree(*root.child(i), out);
}

}  // namespace

// Walks nest when a callback activates or deactivates other objects, so each depth uses its own
// entry of walkLists_, added the first time that depth is reached.
Scene::WalkLease::WalkLease(Scene& scene)
    : lists(scene.walkDepth_ < scene.walkLists_.size() ? scene.walkLists_[scene.walkDepth_]
                                                       : scene.walkLists_.emplace_back()),
      scene_(scene) {
  ++scene_.walkDepth_;
  lists.objects.clear();
  lists.attachments.clear();
}

void Scene::ListAttachments(const SceneObject& object, WalkLists& lists) {
  lists.attachments.clear();
  for (const auto& a : object.attachments()) lists.attachments.emplace_back(a.get());
}

Scene::Scene(Engine& engine, int buildIndex)
    : engine_(&engine), buildIndex_(buildIndex), physics_(std::make_unique<PhysicsWorld>()) {}

// Objects go first, while the scene's other members are still alive.
Scene::~Scene() { roots_.clear(); }

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  auto owned = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& o = *owned;
  o.parent_ = parent;
  (parent != nullptr ? parent->children_ : roots_).push_back(std::move(owned));
  // Must follow the parent link, because the active and being-destroyed states are folded from the
  // whole parent chain.
  o.RefreshHierarchyStates();
  return o;
}

SceneObject& Scene::Instantiate(const ObjectTemplate& objectTemplate, SceneObject* parent) {
  return InstantiateCopy(objectTemplate, parent, nullptr);
}

SceneObject& Scene::Instantiate(const ObjectTemplate& objectTemplate, const glm::vec3& worldPosition,
                                const glm::quat& worldRotation, SceneObject* parent) {
  const WorldPose pose{worldPosition, worldRotation, glm::vec3(1.0f)};
  return InstantiateCopy(objectTemplate, parent, &pose);
}

SceneObject& Scene::InstantiateCopy(const ObjectTemplate& objectTemplate, SceneObject* parent,
                                    const WorldPose* pose) {
  ++copiesMade_;
  // While building_ is raised OnAttached holds OnCreate back, so the attachments wake on a copy
  // that is fully built and placed.
  BeginBuild();
  SceneObject& copy = CreateObject(objectTemplate.name + "(Clone)", parent);
  if (objectTemplate.build) objectTemplate.build(copy);
  // Set after the build, so the requested pose wins over whatever the template did to its root.
  if (pose != nullptr) {
    copy.SetPosition(pose->position);
    copy.SetRotation(pose->rotation);
  }
  EndBuild();
  // A copy made while another template is being built wakes when the outermost build is done: it may
  // stand outside that template's copy (a root of its own), where no other wake reaches it.
  if (building()) {
    pendingWakes_.emplace_back(&copy);
    return copy;
  }
  if (copy.activeInHierarchy()) Awaken(copy);
  // Copies queued by nested calls wake after the outer one. Those inside the outer copy may have
  // been reached already; their created_ flag keeps OnCreate from running twice.
  WakePending();
  BlockPool::TopUp();  // the copy's bodies are made in a later step: they take spare blocks
  return copy;
}

void Scene::WakePending() {
  while (!pendingWakes_.empty()) {
    // The batch is moved out first, since a wake can instantiate further copies and so re-enter
    // this function or refill the queue.
    const std::vector<Handle<SceneObject>> wakes = std::move(pendingWakes_);
    pendingWakes_.clear();
    for (const auto& h : wakes) {
      if (SceneObject* o = h.Get(); o != nullptr && o->activeInHierarchy()) Awaken(*o);
    }
  }
}

void Scene::EndBuild() {
  assert(building_ > 0 && "EndBuild without BeginBuild");
  --building_;
}

// Marks and queues; the object stays allocated until the flush. The flag drops repeated requests,
// and the refresh right after it updates the being-destroyed state that CheckKeptStates compares
// with the chain.
void Scene::Destroy(SceneObject& object) {
  if (object.destroyRequested_) return;
  object.destroyRequested_ = true;
  object.RefreshHierarchyStates();
  pendingObjectDestroys_.emplace_back(&object);
}

void Scene::Destroy(Attachment& attachment) {
  if (attachment.destroyRequested_) return;
  attachment.destroyRequested_ = true;
  pendingAttachmentDestroys_.emplace_back(&attachment);
}

// Pushing roots and children in reverse makes the stack yield them in list order, parent before
// children. The first match in that order wins, inactive objects included.
SceneObject* Scene::Find(const std::string& name) const {
  std::vector<const SceneObject*> stack;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    const SceneObject* o = stack.back();
    stack.pop_back();
    if (o->name() == name) return const_cast<SceneObject*>(o);
    for (size_t i = o->childCount(); i-- > 0;) stack.push_back(o->child(i));
  }
  return nullptr;
}

SceneObject* Scene::FindPath(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  if (first.empty()) return nullptr;  // as for every later step
  for (const auto& r : roots_) {
    if (r->name() != first) continue;
    // The first root of that name decides: for "A/B/C" a second root "A" is not tried, even if the
    // first has no B/C below it.
    return slash == std::string_view::npos ? r.get() : r->FindPath(path.substr(slash + 1));
  }
  return nullptr;
}

Material& Scene::AddMaterial(std::string name) {
  // A name stands for one material in the scene, so adding a known name hands back the existing
  // one. The unique_ptr keeps returned references valid while the list grows.
  if (Material* existing = FindMaterial(name)) return *existing;
  return *materials_.emplace_back(std::make_unique<Material>(std::move(name)));
}

Material* Scene::FindMaterial(const std::string& name) const {
  for (const auto& m : materials_) {
    if (m->name() == name) return m.get();
  }
  return nullptr;
}

// A tagged camera that is inactive or disabled is passed over, so the answer can change from one
// call to the next.
Camera* Scene::MainCamera() const {
  for (Camera* c : FindAll<Camera>()) {
    if (c->IsActiveAndEnabled() && c->object().tag() == "MainCamera") return c;
  }
  return nullptr;
}

// Fills a fresh list and retires the old one instead of clearing it: an attachment added in
// mid-frame can force a rebuild while a caller still walks the old list, and moving a vector
// leaves its elements where they are. Retired lists come back as spares through FlushDestroys.
void Scene::RebuildTyped(TypedCache& cache) const {
  if (!cache.items.empty()) {
    std::vector<Handle<Attachment>> fresh;
    if (!spareLists_.empty()) {
      fresh = std::move(spareLists_.back());
      spareLists_.pop_back();
    }
    fresh.reserve(cache.items.size());
    retiredLists_.push_back(std::exchange(cache.items, std::move(fresh)));
  }
  for (const auto& h : attachments_) {
    if (Attachment* a = h.Get(); a != nullptr && cache.matches(*a)) cache.items.push_back(h);
  }
  cache.version = attachmentsVersion_;
  // Marks how far this list has seen, so that RefreshTypedLists can test the newer attachments
  // alone.
  cache.lastCreationOrder = NewestCreationOrder();
}

std::uint64_t Scene::NewestCreationOrder() const {
  // During a flush the list may still hold freed attachments at its end.
  for (auto it = attachments_.rbegin(); it != attachments_.rend(); ++it) {
    if (const Attachment* a = it->Get()) return a->creationOrder_;
  }
  // Below every real order, as OnAttached counts from 1.
  return 0;
}

namespace {
// Local to a function so that it exists on first use, even when another source file takes a slot
// during its static initialisation.
std::vector<TypeTest>& TypeTests() {
  static std::vector<TypeTest> tests;  // by slot; engine bookkeeping
  return tests;
}
}  // namespace

// Slots are numbered in call order and not given back, so one number indexes both the table of
// tests and every scene's typedCaches_.
std::size_t NewTypeSlot(TypeTest matches) {
  TypeTests().push_back(matches);
  return TypeTests().size() - 1;
}

TypeTest Scene::TypeTestOf(std::size_t slot) { return TypeTests()[slot]; }

void Scene::BuildTypedLists() {
  const std::size_t slots = TypeTests().size();
  // Slots can be added after this scene was made; the caches grow to match, and a new one takes
  // its test from the table.
  if (typedCaches_.size() < slots) typedCaches_.resize(slots);
  for (std::size_t slot = 0; slot < slots; ++slot) {
    TypedCache& cache = typedCaches_[slot];
    if (cache.matches == nullptr) cache.matches = TypeTests()[slot];
    if (cache.version != attachmentsVersion_) RebuildTyped(cache);
  }
}

// Edits the lists in place, which RebuildTyped avoids, so it belongs at the end of a flush, when
// no view of them is being walked.
void Scene::RefreshTypedLists() {
  for (TypedCache& cache : typedCaches_) {
    if (cache.matches == nullptr || cache.version == attachmentsVersion_) continue;
    std::erase_if(cache.items, [](const Handle<Attachment>& h) { return h.Missing(); });
    // attachments_ is in creation order: the ones newer than the list's are at its end.
    size_t from = attachments_.size();
    // With creation orders 3, 5, 8, 9 and 5 as the last one seen, the scan stops at 5 and leaves 8
    // and 9 to be tested. Freed entries carry no order and are stepped over.
    for (; from > 0; --from) {
      const Attachment* a = attachments_[from - 1].Get();
      if (a != nullptr && a->creationOrder_ <= cache.lastCreationOrder) break;
    }
    for (size_t i = from; i < attachments_.size(); ++i) {
      if (const Attachment* a = attachments_[i].Get(); a != nullptr && cache.matches(*a)) {
        cache.items.push_back(attachments_[i]);
      }
    }
    // If the newest attachment seen has been freed, the newest one left has a lower order; max
    // keeps the mark from moving back.
    cache.lastCreationOrder = std::max(cache.lastCreationOrder, NewestCreationOrder());
    cache.version = attachmentsVersion_;
  }
}

void Scene::RegisterStage(Stage stage, Attachment& owner, std::function<void()> run) {
  stages_.push_back({stage, &owner, std::move(run)});
}

void Scene::RunStage(Stage stage) {
  const size_t count = stages_.size();  // entries registered during the pass join the next one
  for (size_t i = 0; i < count; ++i) {
    const StageEntry& entry = stages_[i];  // stays put: the deque only grows at the back during a pass
    if (entry.stage != stage) continue;
    Attachment* owner = entry.owner.Get();
    // Tested right before the entry's turn, because an earlier entry may have disabled this owner.
    if (owner == nullptr || !owner->IsActiveAndEnabled()) continue;
    entry.run();
  }
}

void Scene::OnAttached(Attachment& attachment) {
  // One counter for all scenes, not reset by a load. Appending in this order keeps attachments_
  // ascending, which RefreshTypedLists relies on.
  static std::uint64_t nextCreationOrder = 1;
  attachment.creationOrder_ = nextCreationOrder++;
  attachments_.emplace_back(&attachment);
  ++attachmentsVersion_;
  if (auto* s = dynamic_cast<Script*>(&attachment)) {
    // A new script joins all four lists. Walk later drops it from a pass whose bit is set in
    // lacks_, and RunStarts drops it once it has started.
    for (auto* list : {&frameScripts_, &lateFrameScripts_, &physicsScripts_, &pendingStarts_}) {
      list->emplace_back(s);
    }
  }
  // After an early return, RunEnableCallbacks does the creation when the object is woken or
  // activated.
  if (building() || !attachment.object().activeInHierarchy() || !Wakes(attachment)) return;
  // Set before the call, so that a walk started from inside OnCreate does not create the
  // attachment a second time.
  attachment.created_ = true;
  attachment.OnCreate();
  attachment.EnableIfDue();
}

// In edit mode an attachment that does not ask to run keeps created_ unset, which later spares it
// OnDestroy as well.
bool Scene::Wakes(const Attachment& attachment) const {
  return engine_->isPlaying() || attachment.runsInEditMode();
}

void Scene::OnActivationChanged(SceneObject& root, bool nowActive) {
  if (nowActive) {
    RunEnableCallbacks(root);
  } else {
    RunDisableCallbacks(root);
  }
}

void Scene::Awaken(SceneObject& root) { RunEnableCallbacks(root); }

std::vector<Handle<SceneObject>> Scene::RootHandles() const {
  std::vector<Handle<SceneObject>> roots;
  roots.reserve(roots_.size());
  for (const auto& r : roots_) roots.emplace_back(r.get());
  return roots;
}

void Scene::AwakenAll() {
  // Goes over a snapshot, as callbacks can add roots and reallocate roots_.
  for (const auto& h : RootHandles()) {
    if (SceneObject* r = h.Get(); r != nullptr && r->activeSelf()) Awaken(*r);
  }
  WakePending();
}

void Scene::RunEnableCallbacks(SceneObject& root) {
  WalkLease lease(*this);
  CollectActiveSubtree(root, lease.lists.objects);
  for (const auto& ho : lease.lists.objects) {
    if (ho.Missing()) continue;
    ListAttachments(*ho.Get(), lease.lists);
    for (const auto& ha : lease.lists.attachments) {
      SceneObject* o = ho.Get();
      Attachment* a = ha.Get();
      // Tested per attachment rather than once per object: the callback before may have
      // deactivated the object or requested this attachment's destruction.
      if (o == nullptr || a == nullptr || !o->activeInHierarchy() || a->destroyRequested_) continue;
      if (!a->created_) {
        if (!Wakes(*a)) continue;  // edit mode: never created, so no later callback either
        a->created_ = true;
        a->OnCreate();
      }
      a->EnableIfDue();
    }
  }
}

void Scene::RunDisableCallbacks(SceneObject& root) {
  EndSubtree(root, CollectActiveSubtree, Ending::Disable);
}

// One walk for both endings: the collector decides whether inactive objects are visited, and
// `ending` whether OnDestroy follows.
void Scene::EndSubtree(SceneObject& root, Collector collect, Ending ending) {
  WalkLease lease(*this);
  collect(root, lease.lists.objects);
  for (const auto& ho : lease.lists.objects) {
    if (ho.Missing()) continue;
    ListAttachments(*ho.Get(), lease.lists);
    for (const auto& ha : lease.lists.attachments) {
      if (Attachment* a = ha.Get()) End(*a, ending);
    }
  }
}

// The order matters: timed work and the enabled state end before OnDestroy runs. An attachment
// that never got OnCreate gets no OnDestroy.
void Scene::End(Attachment& a, Ending ending) {
  a.StopTimedWork();
  a.DisableIfLive();
  if (ending == Ending::Destroy && a.created_) a.OnDestroy();
}

// Calls fn on the created, enabled scripts of one pass. It goes by index because fn can create
// scripts, which append to the list and may reallocate it; for the same reason entries are erased
// after the loop, not in it.
template <class Fn>
void Scene::Walk(std::vector<Handle<Script>>& list, std::uint8_t callback, Fn&& fn) {
  const size_t count = list.size();  // scripts created during the pass join the next one
  bool prune = false;
  for (size_t i = 0; i < count; ++i) {
    Script* s = list[i].Get();
    if (s == nullptr || (s->lacks_ & callback) != 0) {
      prune = true;
      continue;
    }
    // Skipped but kept: the script may be enabled by the next pass.
    if (!s->created_ || !s->IsActiveAndEnabled()) continue;
    fn(*s);
    // The bit is read again after the call, so a script that had it set meanwhile leaves the list
    // at the end of this pass.
    prune = prune || (s->lacks_ & callback) != 0;
  }
  if (prune) {
    std::erase_if(list, [callback](const Handle<Script>& h) {
      const Script* s = h.Get();
      return s == nullptr || (s->lacks_ & callback) != 0;
    });
  }
}

void Scene::RunStarts() {
  // Only scripts that have not started yet; those still inactive stay listed.
  const size_t count = pendingStarts_.size();
  bool prune = false;
  for (size_t i = 0; i < count; ++i) {
    Script* s = pendingStarts_[i].Get();
    if (s != nullptr && s->created_ && s->IsActiveAndEnabled()) s->EnsureStarted();
    // Also catches scripts that a frame, a physics step or a contact has already started through
    // EnsureStarted.
    prune = prune || s == nullptr || s->started_;
  }
  if (prune) {
    std::erase_if(pendingStarts_, [](const Handle<Script>& h) {
      const Script* s = h.Get();
      return s == nullptr || s->started_;
    });
  }
}

void Scene::RunPhysicsStep(float dt) {
  // Scripts act before the world steps, so what they change on their bodies is there for this
  // step.
  Walk(physicsScripts_, Script::kPhysicsStep, [](Script& s) {
    s.EnsureStarted();
    // Starting a script can disable it, so its state is asked again before the callback.
    if (s.IsActiveAndEnabled()) s.OnPhysicsStep();
  });
  physics_->Step(dt);
  const auto& contacts = physics_->NewContacts();
  for (size_t i = 0; i < contacts.size(); ++i) {
    // Each side's scripts hear of the other collider, the earlier created side first.
    Collider* a = contacts[i].a.Get();
    Collider* b = contacts[i].b.Get();
    if (a == nullptr || b == nullptr) continue;
    DeliverContact(*a, *b);
    // Both handles are resolved again, since the first side's scripts have run in between.
    if ((a = contacts[i].a.Get()) != nullptr && (b = contacts[i].b.Get()) != nullptr) DeliverContact(*b, *a);
  }
}

void Scene::DeliverContact(Collider& self, Collider& other) {
  SceneObject& o = self.object();
  // By index: attachments added meanwhile join at the back, and none is freed before the frame ends.
  const size_t count = o.attachments().size();
  for (size_t i = 0; i < count; ++i) {
    auto* s = dynamic_cast<Script*>(o.attachments()[i].get());
    // An earlier script in this loop may disable this object or the other collider; the remaining
    // scripts then hear nothing of the contact.
    if (s != nullptr && s->created_ && s->IsActiveAndEnabled() && other.IsActiveAndEnabled()) {
      s->EnsureStarted();
      s->OnTriggerContact(other);
    }
  }
}

void Scene::RunFrames() {
  Walk(frameScripts_, Script::kFrame, [](Script& s) {
    s.EnsureStarted();
    if (s.IsActiveAndEnabled()) s.OnFrame();
  });
}

void Scene::RunLateFrames() {
  Walk(lateFrameScripts_, Script::kLateFrame, [](Script& s) {
    // No EnsureStarted here: a script created too late for this frame's start waits, so
    // OnLateFrame does not come before its start.
    if (s.started_) s.OnLateFrame();
  });
}

void Scene::FlushDestroys() {
  // Views live within a frame: the lists they walked become spares.
  for (auto& list : retiredLists_) {
    // Lists beyond kSpareLists are freed by the clear below.
    if (spareLists_.size() == kSpareLists) break;
    list.clear();
    spareLists_.push_back(std::move(list));
  }
  retiredLists_.clear();
  if (!pendingObjectDestroys_.empty() || !pendingAttachmentDestroys_.empty()) DestroyPending();
  // Comes after the destroys, so one update takes in both what they freed and what their callbacks
  // attached.
  RefreshTypedLists();
}

void Scene::DestroyPending() {
  // Destroys requested by OnDestroy callbacks are carried out in the same flush.
  while (!pendingObjectDestroys_.empty() || !pendingAttachmentDestroys_.empty()) {
    // Both queues are moved out before they are worked through, since OnDestroy can add to them
    // while a loop runs.
    auto attachments = std::move(pendingAttachmentDestroys_);
    pendingAttachmentDestroys_.clear();
    for (const auto& h : attachments) {
      if (Attachment* a = h.Get()) DestroyAttachmentNow(*a);
    }
    auto objects = std::move(pendingObjectDestroys_);
    pendingObjectDestroys_.clear();
    for (const auto& h : objects) {
      // The handle is empty when an object went with a parent freed earlier in the batch.
      if (SceneObject* o = h.Get()) DestroyNow(*o);
    }
  }
  // erase_if keeps the order of what stays, so attachments_ remains sorted by creation.
  if (std::erase_if(attachments_, [](const Handle<Attachment>& h) { return h.Missing(); }) > 0) {
    ++attachmentsVersion_;
  }
  std::erase_if(stages_, [](const StageEntry& e) { return e.owner.Missing(); });
  std::erase_if(checks_, [](const auto& c) { return c.first.Missing(); });
  engine_->routines().DropOrphans();  // routines an OnDestroy started on a script freed since
}

void Scene::DestroyAttachmentNow(Attachment& a) {
  End(a, Ending::Destroy);
  auto& list = a.object().attachments_;
  // Erasing the owning pointer frees the attachment, so `a` must not be used past this line.
  std::erase_if(list, [&](const auto& p) { return p.get() == &a; });
  ++attachmentsVersion_;  // typed lookups must not hand out the freed attachment
}

void Scene::DestroyNow(SceneObject& object) {
  const Handle<SceneObject> h(&object);
  // All disable callbacks of the active part are done before the first OnDestroy, which then goes
  // over the inactive part as well.
  RunDisableCallbacks(object);
  EndSubtree(object, CollectSubtree, Ending::Destroy);
  // Callbacks have run, so the object is taken from its handle again instead of from the
  // reference.
  SceneObject* o = h.Get();
  if (o == nullptr) return;
  auto& list = o->parent_ != nullptr ? o->parent_->children_ : roots_;
  // Frees the whole subtree, as each parent owns its children.
  std::erase_if(list, [&](const auto& p) { return p.get() == o; });
  ++attachmentsVersion_;  // typed lookups must not hand out freed attachments
}

void Scene::Unload() {
  // Disable callbacks first for the whole scene, then destroy callbacks, then free everything. Objects that
  // callbacks create meanwhile are built but never woken, and the walks go over snapshots.
  BeginBuild();
  for (const auto& h : RootHandles()) {
    if (SceneObject* o = h.Get(); o != nullptr && o->activeInHierarchy()) RunDisableCallbacks(*o);
  }
  // Copied because callbacks can attach more. Newcomers are not ended here, and having had no
  // OnCreate during the build they are owed no OnDestroy.
  const std::vector<Handle<Attachment>> attachments = attachments_;
  for (const auto& h : attachments) {
    if (Attachment* a = h.Get()) End(*a, Ending::Destroy);
  }
  // Queued requests need no flush: clearing roots_ below frees the objects and attachments they
  // name.
  pendingObjectDestroys_.clear();
  pendingAttachmentDestroys_.clear();
  stages_.clear();
  checks_.clear();
  roots_.clear();
  materials_.clear();  // no renderer is left to point at them
  attachments_.clear();
  ++attachmentsVersion_;
  for (auto* list : {&frameScripts_, &lateFrameScripts_, &physicsScripts_, &pendingStarts_}) list->clear();
  engine_->routines().DropOrphans();  // whatever the callbacks started dies with its owner
  EndBuild();
}

std::string Scene::CheckKeptPose(const SceneObject& o) {
  const SceneObject* p = o.parent_;
  // A stale mark has to reach the children too, or a child would go on serving a value folded from
  // an outdated parent. Pose and stamp are marked separately, hence the two rounds.
  for (const std::uint8_t bit : {SceneObject::kPoseStale, SceneObject::kStampStale}) {
    if ((o.stale_ & bit) == 0 && p != nullptr && (p->stale_ & bit) != 0)
      return "object '" + o.name() + "' keeps a derived value under a parent whose value is stale";
  }
  if ((o.stale_ & SceneObject::kPoseStale) == 0) {
    const SceneObject::WorldPose fresh = o.FoldWorldPose();
    // Bit for bit: the kept pose stands in for the fold.
    if (std::memcmp(&fresh, &o.derived_.pose, sizeof fresh) != 0)
      return "object '" + o.name() + "' keeps a world pose that its parent chain no longer gives";
  }
  if ((o.stale_ & SceneObject::kStampStale) == 0) {
    // The stamp in the hierarchy is the largest on the chain: an own stamp of 4 under parents with
    // 9 and 2 gives 9.
    std::uint64_t stamp = o.poseStamp_;
    for (; p != nullptr; p = p->parent_) stamp = std::max(stamp, p->poseStamp_);
    if (stamp != o.derived_.stampInHierarchy)
      return "object '" + o.name() + "' keeps a pose stamp that its parent chain no longer gives";
  }
  return {};
}

std::string Scene::CheckKeptStates(const SceneObject& o) {
  bool active = true;
  bool destroyed = false;
  // One inactive link makes everything below it inactive, and one destroy request marks everything
  // below it.
  for (const SceneObject* p = &o; p != nullptr; p = p->parent_) {
    active = active && p->activeSelf_;
    destroyed = destroyed || p->destroyRequested_;
  }
  if (active != o.activeInHierarchy_)
    return "object '" + o.name() + "' keeps an active state its chain does not give";
  if (destroyed != o.beingDestroyed_)
    return "object '" + o.name() + "' keeps a being-destroyed state its chain does not give";
  return {};
}

// Returns the first broken rule as a sentence, or an empty string when none is found. It changes
// nothing in the tree.
std::string Scene::Validate() const {
  std::vector<const SceneObject*> stack;
  for (const auto& r : roots_) {
    if (r->parent_ != nullptr) return "root '" + r->name() + "' has a parent";
    stack.push_back(r.get());
  }
  while (!stack.empty()) {
    const SceneObject* o = stack.back();
    stack.pop_back();
    if (o->scene_ != this) return "object '" + o->name() + "' belongs to another scene";
    for (const auto& a : o->attachments_) {
      if (a->object_ != o) return "an attachment of '" + o->name() + "' points at another object";
    }
    if (std::string problem = CheckKeptPose(*o); !problem.empty()) return problem;
    if (std::string problem = CheckKeptStates(*o); !problem.empty()) return problem;
    for (const auto& c : o->children_) {
      if (c->parent_ != o) return "child '" + c->name() + "' of '" + o->name() + "' has the wrong parent";
      stack.push_back(c.get());
    }
  }
  for (const auto& h : attachments_) {
    // While destroys are queued a freed entry is allowed, since DestroyPending prunes the list at
    // its end.
    if (h.Missing() && pendingObjectDestroys_.empty() && pendingAttachmentDestroys_.empty()) {
      return "a destroyed attachment is still listed";
    }
  }
  for (const auto& [owner, check] : checks_) {
    const Attachment* a = owner.Get();
    // Checks of a disabled owner are passed over, not dropped; they count again once it is
    // enabled.
    if (a == nullptr || !a->IsActiveAndEnabled()) continue;
    if (std::string problem = check(); !problem.empty()) return problem;
  }
  return {};
}

// The check is kept until its owner is freed and a flush drops it, or until Unload.
void Scene::RegisterCheck(Attachment& owner, std::function<std::string()> check) {
  checks_.emplace_back(&owner, std::move(check));
}

}  // namespace engine
