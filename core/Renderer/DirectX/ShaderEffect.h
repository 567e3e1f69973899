#pragma once
// A shader effect resource: one effect file, the technique it draws with and the engine values its parameters
// take, shared by name through the resource manager. The renderer drives it per frame: SelectTechnique and
// Begin when it becomes current, BindMaterialTextures when the material's first texture changes, End; draw
// callbacks set the per-object values and run the passes.
//
// For now the resource's name is the effect file's path, or the name of an effect in the content's effect
// folder ("postProcess" is ../../Shaders/Scripts/Effects/postProcess.effect, found without regard to case);
// material scripts will name the file and give the colours and textures. The binding of parameters to engine
// values lives in BindFrameValues and BindObjectValues alone, so the table of semantics can take their place.
#include "core/Resource.h"
#include "platform/gfx/EffectDescription.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace math {
class Matrix4;
}
namespace platform {
namespace gfx {
class Effect;
}  // namespace gfx
}  // namespace platform

namespace tessel {

class Atmosphere;
class Renderer;
class TextureFromFile;

class ShaderEffect : public Resource {
public:
    static constexpr uint32_t kMaterialTextures = 8;
    static constexpr const char* kEffectFolder = "../../Shaders/Scripts/Effects/";

    ShaderEffect();
    ~ShaderEffect() override;

    // Reads and compiles the effect on the device of the manager's renderer; false, with the file and the
    // compiler's messages on standard output, when it cannot.
    bool Load(std::string name) override;
    void OnLostDevice() override {}
    void OnResetDevice() override {}
    void Unload() override;

    // Chooses the technique the device's shader version allows (the first, in file order, whose level-of-detail
    // name is within the cap) and sets the values that change once a frame. False when the effect has no
    // technique of a known level of detail (it then draws with its first technique).
    bool SelectTechnique();
    // Sets the values that change per object (the world matrix and its products) from the renderer.
    void UpdateObjectParameters();
    // Sets the material's textures on the texture parameters (texture0 .. texture7 by their slot, others slot 0).
    void BindMaterialTextures();
    // The bone palette: the first `count` matrices go to the matrix array of the "transformarray" semantic, when the
    // effect has one (never more than the array holds).
    void SetMatrixPalette(const math::Matrix4* matrices, uint32_t count);

    // The pass count of the current technique (0 when the effect cannot begin).
    uint32_t Begin();
    void BeginPass(uint32_t pass);
    void EndPass();
    void End();
    uint32_t GetPassCount() const { return m_passCount; }
    bool InBegin() const;

    // The scene's atmosphere, handed once by the cull; the first one given is kept.
    void SetAtmosphere(Atmosphere* atmosphere);
    Atmosphere* GetAtmosphere() const { return m_atmosphere; }

    // The material's textures by slot (null when the slot is empty), resources of the resource manager.
    void SetMaterialTexture(uint32_t slot, TextureFromFile* texture);
    TextureFromFile* GetMaterialTexture(uint32_t slot) const;

    platform::gfx::Effect* GetEffect() const { return m_effect.get(); }
    // The technique SelectTechnique chose (the first technique until then).
    platform::gfx::TechniqueHandle GetTechnique() const { return m_technique; }

private:
    Renderer* GetRenderer() const;
    std::string FindFile(const std::string& name) const;
    // The highest level of detail the device allows (see LevelOfDetail).
    int LevelOfDetailCap() const;
    void BindFrameValues(const Renderer& renderer);
    void BindObjectValues(const Renderer& renderer);

    std::unique_ptr<platform::gfx::Effect> m_effect;
    platform::gfx::TechniqueHandle m_technique;
    uint32_t m_passCount = 0;
    Atmosphere* m_atmosphere = nullptr;
    std::array<TextureFromFile*, kMaterialTextures> m_materialTextures{};
};

}  // namespace tessel
