#include "engine/physics.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>

#include "engine/block_pool.hpp"
#include "engine/physics_body.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"

namespace engine {

// --- membership: colliders and bodies are in the world while they are live

void Collider::OnEnable() { scene().physics().Add(*this); }
void Collider::OnDisable() {
  scene().physics().Remove(body_);
  scene().physics().MarkForRebind(object());
}
void RigidBody::OnEnable() { scene().physics().Add(*this); }
void RigidBody::OnDisable() {
  joined_ = false;
  scene().physics().Remove(body_);
  scene().physics().MarkForRebind(object());
}

namespace {

// The collision library's blocks come from the block pool: bodies, shapes and tree nodes made again when a
// collider is enabled again or a body moves between the library's trees take nothing from the heap.
void* LibraryAlloc(size_t size) { return BlockPool::TakeSized(size); }
void LibraryFree(void* p) { BlockPool::GiveSized(p); }

bool Interacts(const PhysicsBody& a, const PhysicsBody& b) {
  if (a.object == b.object) return false;
  if (a.collider == nullptr || b.collider == nullptr) return false;
  if ((a.group & b.mask) == 0 || (b.group & a.mask) == 0) return false;
  // Colliders below a body move with it: meeting them, it would push itself away.
  if ((a.dynamic() && b.object->IsDescendantOf(*a.object)) ||
      (b.dynamic() && a.object->IsDescendantOf(*b.object)))
    return false;
  // Fixed solid colliders never meet each other: nothing would happen.
  return a.trigger || b.trigger || a.dynamic() || b.dynamic();
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const PhysicsBody* a = BodyOf(p0);
  const PhysicsBody* b = BodyOf(p1);
  return a != nullptr && b != nullptr && Interacts(*a, *b);
}

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0.0f) {
      btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
      return;
    }
  }
  releasePredictiveContacts();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1.0f);
}

PhysicsWorld::PhysicsWorld() {
  static const bool hooked = [] {
    btAlignedAllocSetCustom(LibraryAlloc, LibraryFree);
    return true;
  }();
  (void)hooked;
  lib_ = std::make_unique<Library>();
  lib_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&lib_->filter);
  lib_->world.setForceUpdateAllAabbs(false);  // resting objects keep their bounds
  lib_->world.setGravity(ToBt(gravity));
  // Room made with the world, so that the first steps that need some do not allocate it.
  rebind_.reserve(kListRoom);
  settle_.reserve(kListRoom);
  now_.reserve(kListRoom);
  touching_.reserve(kListRoom);
  fresh_.reserve(kListRoom);
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& b : bodies_) {
    if (b->inWorld) lib_->world.removeRigidBody(b->bt.get());
    if (RigidBody* r = b->driver.Get(); r != nullptr && r->body_ == b.get()) r->body_ = nullptr;
  }
  bodies_.clear();
  lib_.reset();
}

void PhysicsWorld::Add(Collider& collider) {
  if (collider.body_ != nullptr) return;
  auto owned = std::make_unique<PhysicsBody>();
  PhysicsBody& b = *owned;
  b.index = bodies_.size();
  b.object = &collider.object();
  b.collider = &collider;
  b.order = collider.creationOrder();
  bodies_.push_back(std::move(owned));
  collider.body_ = &b;
  MarkForRebind(collider.object());
}

void PhysicsWorld::Add(RigidBody& body) {
  body.joined_ = true;
  MarkForRebind(body.object());
}

void PhysicsWorld::Remove(PhysicsBody*& body) {
  if (body == nullptr) return;
  PhysicsBody* b = body;
  body = nullptr;
  WakeAround(*b);
  if (b->inWorld) lib_->world.removeRigidBody(b->bt.get());
  if (b->dynamic()) RemoveDynamic(*b);
  const size_t i = b->index;
  std::swap(bodies_[i], bodies_.back());
  bodies_[i]->index = i;
  bodies_.pop_back();  // frees b
}

void PhysicsWorld::MarkForRebind(SceneObject& object) { rebind_.emplace_back(&object); }

namespace {

template <class T, class Fn>
void ForEachOn(const SceneObject& o, Fn&& fn) {
  for (const auto& a : o.attachments()) {
    if (auto* t = dynamic_cast<T*>(a.get())) fn(*t);
  }
}

btTransform BodyTransform(const SceneObject::WorldPose& pose, const glm::vec3& center) {
  const glm::vec3 origin = pose.position + pose.rotation * (pose.scale * center);
  return btTransform(ToBt(pose.rotation), ToBt(origin));
}

std::unique_ptr<btCollisionShape> MakeShape(const PhysicsBody& b) {
  if (b.collider == nullptr) return std::make_unique<btSphereShape>(0.01f);  // a bare body meets nothing
  const glm::vec3 s = glm::abs(b.scale);
  if (b.kind == Collider::Shape::Sphere) {
    return std::make_unique<btSphereShape>(std::max(b.radius * std::max({s.x, s.y, s.z}), 1e-6f));
  }
  const glm::vec3 half = glm::max(glm::abs(b.size) * s * 0.5f, glm::vec3(1e-6f));
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  // The margin lies inside the box; kept far below the smallest hand-held part.
  box->setMargin(std::min(PhysicsWorld::kShapeMargin, 0.5f * std::min({half.x, half.y, half.z})));
  return box;
}

// The body's present state becomes the one its later steps are measured against.
void SetRest(PhysicsBody& b) {
  const btRigidBody& bt = *b.bt;
  b.restPose = bt.getWorldTransform();
  b.restVelocity = bt.getLinearVelocity();
  b.restSpin = bt.getAngularVelocity();
  b.stillSeconds = 0.0f;
  b.restRotation = b.restPose.getRotation();
  b.restRotationKept = b.restRotation.angleShortestPath(b.restRotation) <= PhysicsWorld::kRestAngle;
}

bool SameBits(const btMatrix3x3& a, const btMatrix3x3& b) {
  for (int row = 0; row < 3; ++row) {
    if (std::memcmp(&a[row][0], &b[row][0], 3 * sizeof(btScalar)) != 0) return false;
  }
  return true;
}

// Whether the rotation lies within the rest angle of the rest pose's; a basis with the rest pose's bits
// takes the answer worked out when the rest pose was set.
bool RotationAtRest(const PhysicsBody& b, const btMatrix3x3& basis) {
  if (SameBits(basis, b.restPose.getBasis())) return b.restRotationKept;
  btQuaternion rotation;
  basis.getRotation(rotation);
  return rotation.angleShortestPath(b.restRotation) <= PhysicsWorld::kRestAngle;
}

// Copies the collider's and the driving body's settings into the record.
void TakeSettings(PhysicsBody& b, const Collider* c, const RigidBody* driver, const glm::vec3& scale) {
  b.scale = scale;
  if (c != nullptr) {
    b.kind = c->shape();
    if (b.kind == Collider::Shape::Box) b.size = static_cast<const BoxCollider*>(c)->size;
    if (b.kind == Collider::Shape::Sphere) b.radius = static_cast<const SphereCollider*>(c)->radius;
    b.center = c->center;
    b.trigger = c->isTrigger;
    b.group = c->collisionGroup;
    b.mask = c->collisionMask;
  }
  b.kinematic = driver == nullptr || driver->isKinematic;
  b.mass = driver != nullptr ? driver->mass : 0.0f;
  b.freezeRotation = driver != nullptr && driver->freezeRotation;
}

bool SettingsChanged(const PhysicsBody& b) {
  if (const Collider* c = b.collider) {
    if (c->center != b.center || c->isTrigger != b.trigger || c->collisionGroup != b.group ||
        c->collisionMask != b.mask) {
      return true;
    }
    if (b.kind == Collider::Shape::Box ? static_cast<const BoxCollider*>(c)->size != b.size
                                       : static_cast<const SphereCollider*>(c)->radius != b.radius) {
      return true;
    }
  }
  const RigidBody* d = b.driver.Get();
  if (d == nullptr) return false;
  return d->isKinematic != b.kinematic || d->freezeRotation != b.freezeRotation ||
         (!b.kinematic && d->mass != b.mass);
}

}  // namespace

void PhysicsWorld::Configure(PhysicsBody& b, RigidBody* driver) {
  btDiscreteDynamicsWorld& world = lib_->world;
  WakeAround(b);
  if (b.inWorld) world.removeRigidBody(b.bt.get());
  b.inWorld = false;
  b.driver = driver;
  const SceneObject::WorldPose pose = b.object->worldPose();
  TakeSettings(b, b.collider, driver, pose.scale);
  const bool dynamic = !b.kinematic && b.mass > 0.0f;

  std::unique_ptr<btCollisionShape> shape = MakeShape(b);
  btVector3 inertia(0, 0, 0);
  if (dynamic && !b.freezeRotation) shape->calculateLocalInertia(b.mass, inertia);
  const float mass = dynamic ? b.mass : 0.0f;
  if (!b.bt) {
    b.bt = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape.get(), inertia));
  } else {
    b.bt->setCollisionShape(shape.get());
    b.bt->setMassProps(mass, inertia);
  }
  b.shape = std::move(shape);
  btRigidBody& bt = *b.bt;
  int flags = bt.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  b.fixed = !dynamic && !b.trigger && b.collider != nullptr && driver == nullptr && !b.moved;
  if (b.fixed) {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
  } else if (!dynamic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  }
  if (b.trigger || b.collider == nullptr) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  bt.setCollisionFlags(flags);
  bt.setFlags(BT_DISABLE_WORLD_GRAVITY);
  bt.setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
  bt.setUserPointer(&b);
  const btTransform t = BodyTransform(pose, b.center);
  bt.setWorldTransform(t);
  bt.setInterpolationWorldTransform(t);
  bt.setLinearVelocity(dynamic ? ToBt(driver->velocity) : btVector3(0, 0, 0));
  bt.setAngularVelocity(btVector3(0, 0, 0));
  b.poseStamp = b.object->poseStampInHierarchy();
  SetRest(b);

  if (dynamic && !b.dynamic()) {
    b.dynamicIndex = dynamic_.size();
    dynamic_.push_back(&b);
  } else if (!dynamic && b.dynamic()) {
    RemoveDynamic(b);
  }
  world.addRigidBody(&bt, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
  bt.activate(true);  // a fixed body too, for one step: it meets what sleeps around it
  b.inWorld = true;
  if (b.fixed) settle_.emplace_back(b.collider);
}

void PhysicsWorld::RemoveDynamic(PhysicsBody& b) {
  dynamic_[b.dynamicIndex] = dynamic_.back();
  dynamic_[b.dynamicIndex]->dynamicIndex = b.dynamicIndex;
  dynamic_.pop_back();
  b.dynamicIndex = SIZE_MAX;
}

void PhysicsWorld::Rebind() {
  if (rebind_.empty()) return;
  ++rebindPass_;
  // Taken by index: configuring never marks, but a missing object is skipped.
  for (size_t i = 0; i < rebind_.size(); ++i) {
    SceneObject* o = rebind_[i].Get();
    if (o != nullptr) RebindObject(*o);
  }
  rebind_.clear();
}

void PhysicsWorld::RebindObject(SceneObject& o) {
  // The first live rigid body drives the first solid collider; a body without one moves on its own.
  RigidBody* rb = nullptr;
  ForEachOn<RigidBody>(o, [&](RigidBody& r) {
    if (rb == nullptr && r.joined_) rb = &r;
  });
  Collider* carrier = nullptr;
  ForEachOn<Collider>(o, [&](Collider& c) {
    if (rb != nullptr && carrier == nullptr && c.body_ != nullptr && !c.isTrigger) carrier = &c;
  });
  ForEachOn<Collider>(o, [&](Collider& c) {
    if (c.body_ == nullptr || c.body_->rebindPass == rebindPass_) return;
    c.body_->rebindPass = rebindPass_;
    Configure(*c.body_, &c == carrier ? rb : nullptr);
  });
  ForEachOn<RigidBody>(o, [&](RigidBody& r) {
    if (&r != rb || carrier != nullptr) Remove(r.body_);
  });
  if (rb == nullptr || carrier != nullptr) return;
  if (rb->body_ == nullptr) {
    auto owned = std::make_unique<PhysicsBody>();
    owned->index = bodies_.size();
    owned->object = &o;
    rb->body_ = owned.get();
    bodies_.push_back(std::move(owned));
  }
  if (rb->body_->rebindPass == rebindPass_) return;
  rb->body_->rebindPass = rebindPass_;
  Configure(*rb->body_, rb);
}

void PhysicsWorld::PushChanges(Bounds bounds) {
  for (const auto& owned : bodies_) {
    PhysicsBody& b = *owned;
    if (SettingsChanged(b)) {
      MarkForRebind(*b.object);
      continue;
    }
    const std::uint64_t stamp = b.object->poseStampInHierarchy();
    if (stamp == b.poseStamp) continue;
    const SceneObject::WorldPose pose = b.object->worldPose();
    if (pose.scale != b.scale || b.fixed) {
      b.moved = true;
      MarkForRebind(*b.object);
      continue;
    }
    b.poseStamp = stamp;
    WakeAround(b);
    const btTransform t = BodyTransform(pose, b.center);
    b.bt->setWorldTransform(t);
    b.bt->setInterpolationWorldTransform(t);
    b.bt->activate(true);
    // The step brings the bounds of every awake body up to date, and searches new pairs as it does.
    if (bounds == Bounds::Now) lib_->world.updateSingleAabb(b.bt.get());
  }
  Rebind();
}

namespace {

// Wakes every sleeping dynamic body whose bounds meet the given ones.
struct WakeSleepers final : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!o->isStaticOrKinematicObject() && !o->isActive()) o->activate(true);
    return true;
  }
};

}  // namespace

// A solid body that leaves, moves or changes shape may have held others up: the library leaves bodies
// asleep on a support that is gone, so the sleepers around its old bounds are woken.
void PhysicsWorld::WakeAround(const PhysicsBody& b) {
  if (asleep_ == 0 || !b.inWorld || b.trigger || b.collider == nullptr) return;
  const btBroadphaseProxy* proxy = b.bt->getBroadphaseHandle();
  if (proxy == nullptr) return;
  WakeSleepers wake;
  lib_->broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, wake);
}

void PhysicsWorld::PushMotion(float dt) {
  for (PhysicsBody* b : dynamic_) {
    const RigidBody& d = *b->driver.Get();
    btRigidBody& bt = *b->bt;
    bt.setGravity(d.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
    // Drag takes away drag * dt of the velocity per step, as (1 - d)^dt does for the library's damping.
    if (d.drag != b->dampingDrag || dt != b->dampingStep) {
      const float keep = std::max(0.0f, 1.0f - d.drag * dt);
      b->damping = d.drag > 0.0f ? 1.0f - std::pow(keep, 1.0f / dt) : 0.0f;
      b->dampingDrag = d.drag;
      b->dampingStep = dt;
    }
    bt.setDamping(b->damping, 0.0f);
    if (FromBt(bt.getLinearVelocity()) != d.velocity) {
      bt.setLinearVelocity(ToBt(d.velocity));
      bt.activate(true);
    }
  }
}

// Bodies that a script moves in every step never fall asleep in the library, and the rounding of their
// poses keeps them moving; a body that has stayed put long enough is held exactly where it stopped.
void PhysicsWorld::Settle(PhysicsBody& b, float dt) {
  btRigidBody& bt = *b.bt;
  const btTransform& t = bt.getWorldTransform();
  const bool still = t.getOrigin().distance(b.restPose.getOrigin()) <= kRestDistance &&
                     RotationAtRest(b, t.getBasis()) &&
                     bt.getLinearVelocity().distance(b.restVelocity) * dt <= kRestDistance &&
                     bt.getAngularVelocity().distance(b.restSpin) * dt <= kRestAngle;
  if (!still) {
    SetRest(b);
  } else if (b.stillSeconds < kRestSeconds) {
    b.stillSeconds += dt;
  } else {
    bt.setWorldTransform(b.restPose);
    bt.setInterpolationWorldTransform(b.restPose);
    bt.setLinearVelocity(b.restVelocity);
    bt.setAngularVelocity(b.restSpin);
  }
}

void PhysicsWorld::ReadBack(float dt) {
  asleep_ = 0;
  for (PhysicsBody* b : dynamic_) {
    RigidBody& d = *b->driver.Get();
    btRigidBody& bt = *b->bt;
    if (!bt.isActive()) {
      d.velocity = FromBt(bt.getLinearVelocity());
      ++asleep_;
      continue;
    }
    Settle(*b, dt);
    d.velocity = FromBt(bt.getLinearVelocity());
    const btTransform& t = bt.getWorldTransform();
    const glm::quat rotation = b->freezeRotation ? b->object->rotation() : FromBt(t.getRotation());
    b->object->SetPosition(FromBt(t.getOrigin()) - rotation * (b->scale * b->center));
    if (!b->freezeRotation) b->object->SetRotation(rotation);
    b->poseStamp = b->object->poseStampInHierarchy();
  }
}

// The broadphase keeps the bounds of bodies at rest in a tree that grows by one insertion for each body that
// comes to rest, so after a load it is lopsided and each pair search through it runs deep. Once it has grown
// by half since it was last tidied, its leaves are reinserted a few times over, a share in each step: the
// library's own reinsertion, which allocates nothing.
void PhysicsWorld::TidyRestingBounds() {
  btDbvt& resting = lib_->broadphase.m_sets[btDbvtBroadphase::FIXED_SET];
  const int leaves = resting.m_leaves;
  if (leaves >= tidiedLeaves_ + tidiedLeaves_ / 2 + kTidyStep) {
    tidyPassesLeft_ = kTidyRounds * leaves;
    tidiedLeaves_ = leaves;
  } else if (leaves < tidiedLeaves_) {
    tidiedLeaves_ = leaves;  // count the growth from here
  }
  if (tidyPassesLeft_ <= 0) return;
  const int passes = std::min(tidyPassesLeft_, std::max(kTidyStep, leaves / 8));
  resting.optimizeIncremental(passes);
  tidyPassesLeft_ -= passes;
}

void PhysicsWorld::CollectContacts() {
  now_.clear();
  btCollisionDispatcher& dispatcher = lib_->dispatcher;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const auto* a = static_cast<const PhysicsBody*>(m->getBody0()->getUserPointer());
    const auto* b = static_cast<const PhysicsBody*>(m->getBody1()->getUserPointer());
    if (a == nullptr || b == nullptr || (!a->trigger && !b->trigger)) continue;
    bool touching = false;
    for (int p = 0; p < m->getNumContacts() && !touching; ++p) {
      touching = m->getContactPoint(p).getDistance() <= kTouchTolerance;
    }
    if (!touching || a->collider == nullptr || b->collider == nullptr) continue;
    if (a->order > b->order) std::swap(a, b);
    now_.push_back({a->order, b->order, a->collider, b->collider});
  }
  std::sort(now_.begin(), now_.end(),
            [](const Touch& x, const Touch& y) { return std::tie(x.a, x.b) < std::tie(y.a, y.b); });
  fresh_.clear();
  size_t k = 0;
  for (const Touch& t : now_) {
    while (k < touching_.size() && touching_[k] < std::pair(t.a, t.b)) ++k;
    if (k == touching_.size() || touching_[k] != std::pair(t.a, t.b))
      fresh_.push_back({t.colliderA, t.colliderB});
  }
  touching_.clear();
  for (const Touch& t : now_) touching_.emplace_back(t.a, t.b);
}

void PhysicsWorld::Step(float dt) {
  const bool first = steps_++ == 0;
  PushChanges(Bounds::InStep);
  PushMotion(dt);
  lib_->world.stepSimulation(dt, 0, dt);  // exactly one step of dt
  TidyRestingBounds();
  for (const auto& h : settle_) {
    if (Collider* c = h.Get(); c != nullptr && c->body_ != nullptr && c->body_->fixed) {
      c->body_->bt->setActivationState(ISLAND_SLEEPING);
    }
  }
  settle_.clear();
  ReadBack(dt);
  CollectContacts();
  if (first) BlockPool::TopUp();  // the scene's bodies are made: spares for what later steps make
}

}  // namespace engine
