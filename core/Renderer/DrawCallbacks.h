#pragma once
// The draw callbacks of the node kinds: plain functions a render node calls with the renderer to draw itself.
// A node without a callback gets its kind's default the first time the renderer draws it. Each callback draws
// only the node class it knows (a mesh callback a mesh node, ...); any other node given that kind draws nothing.
// The mesh and ground callbacks draw inside the passes of the node's effect, which the renderer has begun.
#include "core/Renderer/RenderNode.h"
#include "core/Renderer/SkyNode.h"
#include "core/Renderer/TerrainNode.h"

namespace tessel {

// Kind 0: subset 0 of the static mesh, at the node's world matrix.
void DrawStaticMeshNode(Renderer* renderer, RenderNode* node);
// Kind 1: the skinned mesh posed by the node's animation instance (the bone palette goes to the effect first).
void DrawSkinnedMeshNode(Renderer* renderer, RenderNode* node);
// Kind 7, the ground: DrawTerrainNode (TerrainNode.h). Kind 10, the sky: DrawSkyNode (SkyNode.h).
// Kind 5: the sprite on the screen, in back-buffer pixels.
void DrawScreenSprite(Renderer* renderer, RenderNode* node);
// Kind 6: the sprite in the world; the renderer's billboard batch turns it to face the camera.
void DrawBillboardSprite(Renderer* renderer, RenderNode* node);

// The callback the 3-D pass gives a node of that kind, or null: kinds 3 and 4 have none, the sprite kinds get
// theirs from the sprite passes, and the kinds whose drawables the engine does not have yet (tinted meshes, mesh
// arrays) draw nothing until they do.
DrawCallback DefaultDrawCallback(int kind);

}  // namespace tessel
