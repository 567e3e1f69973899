#pragma once
// A loaded level shown as a match begins, for pictures and the frame benchmark: a node from the render-node
// factory for every object of the level's object map (player 1 as robots, player 2 as zombies, the rest
// factionless), set onto the ground, skinned ones posed by an animation instance of their own; squads of extra
// units can be added where a picture wants them. It stands in for the game world, which is not linked here.
#include "core/LuaEnv.h"
#include "core/Renderer/AnimatedMeshInstance.h"
#include "core/Renderer/DirectX/ShaderEffect.h"
#include "core/Renderer/Environment.h"
#include "core/Renderer/ModelNode.h"
#include "core/Renderer/RenderNodeFactory.h"
#include "core/Renderer/Scene.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class LevelShowcase {
public:
    explicit LevelShowcase(tessel::Scene& scene) : m_scene(scene) {}
    ~LevelShowcase() { Clear(); }
    LevelShowcase(const LevelShowcase&) = delete;
    LevelShowcase& operator=(const LevelShowcase&) = delete;

    // A node for every owned entry of the object map.
    void PlaceObjectMap(const tessel::Environment& environment)
    {
        for (const auto& entry : environment.GetObjectMap())
            if (entry.flag != 0)
                Add(entry.code, entry.owner, entry.x, entry.z);
    }

    // count units of the code for the owner in rows of `across`, `spacing` apart, from (x, z) towards +x and +z.
    void AddSquad(char code, int owner, int count, int across, float spacing, float x, float z)
    {
        for (int i = 0; i < count; ++i)
            Add(code, owner, x + spacing * static_cast<float>(i % across), z + spacing * static_cast<float>(i / across));
    }

    // A node of the object-map code for the owner (1 robots, 2 zombies, else factionless); null when the factory
    // gives none.
    tessel::RenderNode* Add(int code, int owner, float x, float z)
    {
        tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
        const char* faction = owner == 1 ? "FACTION_ROBOT" : owner == 2 ? "FACTION_ZOMBIE" : "NO_FACTION";
        const int objectClass = lua.GetGlobalInt(ClassOf(code));
        tessel::RenderNode* node = tessel::Singleton<tessel::RenderNodeFactory>::Instance().CreateGameObjectNode(
            lua.GetGlobalInt(faction), objectClass, true);
        if (node == nullptr)
            return nullptr;
        node->SetPosition(math::Vector3(x, 0.0f, z));
        if (code == 'F')
            node->SetClampOffset(lua.GetGlobalFloat("FLYING_UNIT_OFFSET"));
        m_scene.AddNode(node);
        m_scene.ClampNode(node);
        auto* model = dynamic_cast<tessel::ModelNode*>(node);
        if (model != nullptr && model->animatedMesh != nullptr) {
            auto pose = std::make_unique<tessel::AnimatedMeshInstance>();
            if (pose->Init(model->animatedMesh)) {
                pose->PlayAnimation(m_poses.size() % 2 == 0 ? 0 : 1);
                pose->Update(0.05 * static_cast<double>(m_poses.size() % 7));
                model->animationInstance = pose.get();
                m_poses.push_back(std::move(pose));
            }
        }
        m_nodes.push_back(node);
        return node;
    }

    // Advances every animation.
    void Animate(double seconds)
    {
        for (const auto& pose : m_poses)
            pose->Update(seconds);
    }

    void Clear()
    {
        for (tessel::RenderNode* node : m_nodes) {
            m_scene.RemoveNode(node);
            if (auto* model = dynamic_cast<tessel::ModelNode*>(node))
                model->animationInstance = nullptr;
            tessel::Singleton<tessel::ResourceManager>::Instance().Release(node->effect);
            node->ReleaseResources();
            delete node;
        }
        m_nodes.clear();
        m_poses.clear();
    }

    const std::vector<tessel::RenderNode*>& Nodes() const { return m_nodes; }
    size_t AnimatedCount() const { return m_poses.size(); }

private:
    static const char* ClassOf(int code)
    {
        switch (code) {
        case 'F': return "CLASS_FLYING_UNIT";
        case 'G': return "CLASS_RANGED_UNIT";
        case 'H': return "CLASS_MELEE_UNIT";
        case 'I': return "CLASS_HERO_UNIT";
        case 'J': return "CLASS_ENERGY_UNIT";
        case 'K': return "CLASS_ENERGY_NODE";
        case 'L': return "CLASS_MAIN_BASE";
        default: return "CLASS_POWER_CELL";
        }
    }

    tessel::Scene& m_scene;
    std::vector<tessel::RenderNode*> m_nodes;
    std::vector<std::unique_ptr<tessel::AnimatedMeshInstance>> m_poses;
};

}  // namespace testsupport
