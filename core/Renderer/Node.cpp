/*
 * Owns the transform from construction to destruction and records only the first collision until
 * the collided flag is cleared.
 */
#include "core/Renderer/Node.h"

namespace tessel {

Node::Node() : transform(new math::Transform()) {}

Node::~Node()
{
    delete transform;
}

void Node::OnCollision(int otherId)
{
    if (collided)
        return;
    firstCollider = otherId;
    collided = true;
}

void Node::SetPosition(const math::Vector3& position)
{
    transform->SetPosition(position);
}

}  // namespace tessel
