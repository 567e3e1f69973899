#pragma once
// Registers the scene classes scripts hold: "Node" (SetWeight, SetClampOffset), "RenderNode" (a Node;
// SetShadowRadius), which the game classes take and return, "TextureFromFile" (no constructor: textures are
// the resource manager's), "Material" with its setters and "LoadMaterialTexture". luabind must be open on the
// state.
struct lua_State;

namespace tessel {

void RegisterRenderBindings(lua_State* state);

}  // namespace tessel
