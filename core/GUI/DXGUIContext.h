#pragma once
// The renderer and scene that every dialog shares: the GUI's drawing goes to the renderer (through its
// GUIDrawing), and the dialogs' sprites are put into and taken out of the scene's sprite list.
// Client states also show their own full-screen sprites through AddNode and RemoveNode.
namespace tessel {

class GUIDrawing;
class Renderer;
class Scene;
class SpriteNode;

class DXGUIContext {
public:
    void Set(Renderer* renderer, Scene* scene);
    void SetDrawing(GUIDrawing* drawing) { drawing_ = drawing; }

    Renderer* GetRenderer() const { return renderer_; }
    Scene* GetScene() const { return scene_; }
    GUIDrawing* GetDrawing() const { return drawing_; }

    // Forward to the scene; nothing happens without one.
    void AddNode(SpriteNode* node);
    void RemoveNode(SpriteNode* node);
    bool HasNode(const SpriteNode* node) const;

private:
    Renderer* renderer_ = nullptr;
    Scene* scene_ = nullptr;
    GUIDrawing* drawing_ = nullptr;
};

}  // namespace tessel
