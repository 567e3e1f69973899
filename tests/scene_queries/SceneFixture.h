#pragma once
// A scene whose nodes the test owns: Add makes a node with an id at a position and lists it; the nodes leave
// the scene before they are destroyed.
#include "core/Renderer/Node.h"
#include "core/Renderer/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace scenetest {

class SceneFixture : public ::testing::Test {
protected:
    void TearDown() override { RemoveAll(); }

    void RemoveAll()
    {
        for (auto& node : nodes)
            scene.RemoveNode(node.get());
        nodes.clear();
    }

    tessel::Node& Add(int id, const math::Vector3& position)
    {
        nodes.push_back(std::make_unique<tessel::Node>());
        tessel::Node& node = *nodes.back();
        node.id = id;
        node.SetPosition(position);
        scene.AddNode(&node);
        return node;
    }

    // A unit standing on its position: an upright capsule 2 high.
    tessel::Node& Unit(int id, const math::Vector3& position, float radius = 1.0f)
    {
        tessel::Node& node = Add(id, position);
        node.SetCapsule(math::Capsule(math::Vector3(0, 0, 0), math::Vector3(0, 2, 0), radius));
        return node;
    }

    tessel::Scene scene;
    std::vector<std::unique_ptr<tessel::Node>> nodes;
};

}  // namespace scenetest
