#include "core/Renderer/Node.h"

namespace tessel {

Node::Node() : transform(new math::Transform()) {}

Node::~Node()
{
    delete capsule;
    delete transform;
}

void Node::OnCollision(int otherId)
{
    if (collided)
        return;
    firstCollider = otherId;
    collided = true;
}

void Node::SetCapsule(const math::Capsule& value)
{
    if (capsule == nullptr)
        capsule = new math::Capsule();
    *capsule = value;
    boundsKind = kCapsuleBounds;
}

void Node::SetPosition(const math::Vector3& position)
{
    transform->SetPosition(position);
}

}  // namespace tessel
