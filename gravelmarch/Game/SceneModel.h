#pragma once
// A static mesh shown in the scene for as long as its holder keeps it (the ion strike's column of light). The
// mesh and its material come from the resource manager; a program that draws nothing (the server) asks for no
// material, and a missing mesh draws nothing. Destroying it takes the node out of the scene it was added to and
// gives both back.
#include "core/Math/Vector3.h"

#include <memory>

namespace tessel {
class ModelNode;
class Scene;
}  // namespace tessel

class SceneModel {
public:
    SceneModel(const char* meshName, const char* materialName, tessel::Scene* scene);
    ~SceneModel();
    SceneModel(const SceneModel&) = delete;
    SceneModel& operator=(const SceneModel&) = delete;

    tessel::ModelNode& GetNode() { return *m_node; }
    // Sets the node onto the ground under it (nothing without terrain); the node stands on its origin.
    void ClampToGround();

private:
    std::unique_ptr<tessel::ModelNode> m_node;
    tessel::Scene* m_scene;
};
