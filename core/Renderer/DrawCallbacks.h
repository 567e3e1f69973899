#pragma once
// The draw callbacks of the node kinds: plain functions a render node calls with the renderer to draw itself.
// A node without a callback gets its kind's default the first time the renderer draws it.
#include "core/Renderer/RenderNode.h"

namespace tessel {

// Kind 5: the sprite on the screen, in back-buffer pixels.
void DrawScreenSprite(Renderer* renderer, RenderNode* node);
// Kind 6: the sprite in the world; the renderer's billboard batch turns it to face the camera.
void DrawBillboardSprite(Renderer* renderer, RenderNode* node);

// The callback of a kind when it has one drawn by the 3-D pass, else null (the sprite kinds get theirs from
// the sprite passes).
DrawCallback DefaultDrawCallback(int kind);

}  // namespace tessel
