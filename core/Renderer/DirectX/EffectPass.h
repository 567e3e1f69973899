#pragma once
// Drawing with the first pass of a shader effect outside the scene's own walk (particles, beams, decals): the
// technique the device allows with its frame values, then the object values (the renderer's world), the
// material's textures, and the pass.
namespace tessel {

class ShaderEffect;

// False, with nothing begun, when the effect cannot begin.
bool BeginFirstPass(ShaderEffect& effect);
void EndFirstPass(ShaderEffect& effect);

}  // namespace tessel
