#pragma once
// Makes the render nodes of game objects from the object types of the object-script folder.
// Until the object-type reader exists every request gets the default node: a static model node
// with a capsule from (0, 0, 0) to (0, 2.6, 0) of radius 1, collidable, movable and clamped.
// Reached through the singleton facility: tessel::Singleton<RenderNodeFactory>::Instance().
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

    // Remembers the folder the object types are read from.
    void Init(const char* objectScriptFolder);
    bool IsInitialised() const { return m_initialised; }
    const std::string& GetFolder() const { return m_folder; }

    // A new node for a game object of that faction and class (owned by the caller), or null.
    // withModel is false on the authority, which needs the node's bounds but no mesh.
    RenderNode* CreateGameObjectNode(int faction, int objectClass, bool withModel);

    // Every request so far, in order (for tests and diagnostics).
    const std::vector<Request>& Requests() const { return m_requests; }

private:
    std::string m_folder;
    bool m_initialised = false;
    std::vector<Request> m_requests;
};

}  // namespace tessel
