/*
 * Forwards sprites to the scene that the dialogs share; with no scene or a null node, adding and
 * removing do nothing and HasNode answers false.
 */
#include "core/GUI/DXGUIContext.h"

#include "core/Renderer/Scene.h"
#include "core/Renderer/SpriteNode.h"

namespace tessel {

void DXGUIContext::Set(Renderer* renderer, Scene* scene) {
    renderer_ = renderer;
    scene_ = scene;
}

void DXGUIContext::AddNode(SpriteNode* node) {
    if (scene_ && node) scene_->AddNode(node);
}

void DXGUIContext::RemoveNode(SpriteNode* node) {
    if (scene_ && node) scene_->RemoveNode(node);
}

bool DXGUIContext::HasNode(const SpriteNode* node) const { return scene_ && node && scene_->Contains(node); }

}  // namespace tessel
