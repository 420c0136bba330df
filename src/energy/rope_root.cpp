#include "energy/rope_root.hpp"

#include "energy/distance_joint_3d.hpp"
#include "engine/physics.hpp"
#include "engine/rotation.hpp"
#include "engine/scene.hpp"

namespace energy {

void RopeRoot::OnCreate() {
  if (RigidBodyContainer.Missing()) RigidBodyContainer = &scene().CreateObject("RopeRigidbodyContainer");
  CopySource.clear();
  CopyDestination.clear();
  AddChildren(object());
}

void RopeRoot::AddChildren(engine::SceneObject& parent) {
  for (size_t i = 0; i < parent.childCount(); ++i) {
    engine::SceneObject& bone = *parent.child(i);
    // The node starts at the world origin; its joint pulls it into place.
    engine::SceneObject& node = scene().CreateObject(bone.name());
    node.SetParent(RigidBodyContainer.Get(), true);

    auto& body = node.Add<engine::RigidBody>();
    body.useGravity = true;
    body.isKinematic = false;
    body.freezeRotation = true;
    body.mass = RigidbodyMass;

    auto& sphere = node.Add<engine::SphereCollider>();
    sphere.center = glm::vec3(0.0f);
    sphere.radius = ColliderRadius;
    sphere.collisionGroup = kNodeGroup;
    sphere.collisionMask = ~(kNodeGroup | kCableGroup);

    // The distance is the bones' at this moment, not the node's at start.
    auto& joint = node.Add<DistanceJoint3D>();
    joint.ConnectedRigidbody = &parent;
    joint.Spring = JointSpring;
    joint.Damper = JointDamper;
    joint.DetermineDistanceOnStart = false;
    joint.Distance = glm::distance(parent.position(), bone.position());

    CopySource.emplace_back(&node);
    CopyDestination.emplace_back(&bone);
    AddChildren(bone);
  }
}

void RopeRoot::OnFrame() {
  const glm::quat offset = engine::EulerRotation(RotationOffset);
  for (size_t i = 0; i < CopySource.size(); ++i) {
    engine::SceneObject* node = CopySource[i].Get();
    engine::SceneObject* bone = CopyDestination[i].Get();
    if (node == nullptr || bone == nullptr) continue;
    // A bone moved here carries its child bones along until their own turn.
    bone->SetPosition(node->position() + PositionOffset);
    bone->SetRotation(node->rotation() * offset);
  }
}

}  // namespace energy
