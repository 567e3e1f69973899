#pragma once
// Makes the render nodes of game objects and of a level's static objects from the object-type catalogue of the
// object-script folder: "GameObjects.lua" lists the type scripts per category (tables "staticObjects" and
// "gameObjects" with "robots", "zombies" and "none"), "_objectTypes.dat" names the type indices (line i is the
// name of type index i: "HERO", "MELEE", "RANGED", "AIR", "CHANNELER", "BASE", "POWER_CELL", "RESOURCE_NODE"),
// and each type script describes one type (ObjectType).
//
// A request for a type that is not in the catalogue gets the default node: a static model node with the mesh
// "arrow.x" and the effect "defaultMaterial", collidable, movable and clamped, with a capsule from (0, 0, 0) to
// (0, 2.6, 0) of radius 1. Nodes belong to the caller; their meshes and effects are shared resources.
// Reached through the singleton facility: tessel::Singleton<RenderNodeFactory>::Instance().
#include "core/Renderer/ObjectType.h"

#include <string>
#include <vector>

namespace tessel {

class RenderNode;

class RenderNodeFactory {
public:
    struct Request {
        int faction;
        int objectClass;
        bool withModel;
    };

    static constexpr const char* kCatalogueScript = "GameObjects.lua";
    static constexpr const char* kTypeNamesFile = "_objectTypes.dat";
    static constexpr const char* kDefaultMesh = "arrow.x";

    // With a folder (ending in '/'), stores it and reads the catalogue from it; with null does nothing.
    void Init(const char* objectScriptFolder);
    // Reads the catalogue of the folder again, replacing the types read before. Scripts that fail, and types
    // whose script fails, are named on standard output and left out.
    void Load();
    bool IsInitialised() const { return m_initialised; }
    const std::string& GetFolder() const { return m_folder; }

    // A new node for a game object of that faction and class (owned by the caller), or null before Init and for
    // a type whose resource type makes no node. withModel is false on the authority, which needs the node's
    // bounds but no mesh. Factions other than the robots' and the factionless look among the zombie types;
    // classes the factory does not know ask for "MELEE".
    RenderNode* CreateGameObjectNode(int faction, int objectClass, bool withModel);
    // A new node of the type: category "STATIC" finds the static type by its object name (letter case counts);
    // "ROBOT(S)", "ZOMBIE(S)" and "NONE" (in any letter case) find the first type of the category whose type
    // index names typeName. Any other category, or no match, gives the default node; null before Init.
    RenderNode* CreateNode(const std::string& category, const std::string& typeName, const std::string& objectName,
                           bool withModel);

    const std::vector<ObjectType>& GetRobotTypes() const { return m_robots; }
    const std::vector<ObjectType>& GetZombieTypes() const { return m_zombies; }
    const std::vector<ObjectType>& GetFactionlessTypes() const { return m_none; }
    const std::vector<ObjectType>& GetStaticTypes() const { return m_static; }
    const std::vector<std::string>& GetTypeNames() const { return m_typeNames; }

    // Every game-object request so far, in order (for tests and diagnostics).
    const std::vector<Request>& Requests() const { return m_requests; }

private:
    // The category's list (upper-case name), or null for a category the catalogue does not have.
    const std::vector<ObjectType>* CategoryTypes(const std::string& category) const;
    const ObjectType* FindType(const std::string& category, const std::string& typeName,
                               const std::string& objectName) const;
    bool ReadTypeNames();
    void ReadCategory(const char* table, const char* field, std::vector<ObjectType>& types);
    static RenderNode* CreateDefaultNode(bool withModel);

    std::vector<ObjectType> m_zombies;
    std::vector<ObjectType> m_robots;
    std::vector<ObjectType> m_none;
    std::vector<ObjectType> m_static;
    std::vector<std::string> m_typeNames;
    std::string m_folder;
    bool m_initialised = false;
    std::vector<Request> m_requests;
};

}  // namespace tessel
