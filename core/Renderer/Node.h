#pragma once
// The base of everything placed in the scene: a transform, optional collision bounds and the
// flags the culling, picking, clamping and collision passes read.
// The game world writes the id (its object id), the weight and the next-in-cell link.
#include "core/Math/Transform.h"
#include "core/Math/Vector3.h"
#include "core/Renderer/NodeBounds.h"

namespace math {
class Camera;
}

namespace tessel {

class RenderNode;

class Node {
public:
    enum BoundsKind { kNoBounds = NodeBounds::kNone, kCapsuleBounds = NodeBounds::kCapsule };

    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Called by the scene's cull for every node it considers; no node class does anything with it yet.
    virtual void OnCull(math::Camera* camera) {}
    // The node as a node that draws itself, or null (the scene's lists hold plain nodes too).
    virtual RenderNode* AsRenderNode() { return nullptr; }
    // Keeps the id of the first node met since the collided flag was last cleared.
    virtual void OnCollision(int otherId);

    void SetCapsule(const math::Capsule& capsule) { bounds.Set(capsule); }
    // The capsule bounds (in the node's own coordinates), null when the node has other bounds or none.
    const math::Capsule* GetCapsule() const { return bounds.Get<math::Capsule>(); }
    int GetBoundsKind() const { return bounds.GetKind(); }

    void SetWeight(float value) { weight = value; }
    void SetClampOffset(float value) { clampOffset = value; }

    math::Transform& GetTransform() { return *transform; }
    const math::Transform& GetTransform() const { return *transform; }
    const math::Vector3& GetPosition() const { return transform->GetPosition(); }
    // Moves the node and marks its matrix for rebuild.
    void SetPosition(const math::Vector3& position);

    Node* nextInCell = nullptr;
    math::Vector3 groundNormal{0.0f, 1.0f, 0.0f};
    int id = -1;
    int firstCollider = -1;
    NodeBounds bounds;
    math::Transform* transform;
    float weight = 0.0f;
    float clampOffset = 0.0f;
    bool clamped = false;
    bool renderable = false;
    bool collidable = false;
    bool inView = true;
    bool movable = false;
    bool collided = false;
    bool pickable = true;
};

}  // namespace tessel
