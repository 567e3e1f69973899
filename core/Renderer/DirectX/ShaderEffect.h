#pragma once
// A shader effect resource, named after its material: loading runs the material script of that name (which names
// the effect file and gives the colours and textures), compiles the file on the renderer's device, and binds the
// effect's parameters to engine values by their semantics. Shared by name through the resource manager.
//
// The renderer drives it per frame: SelectTechnique and Begin when it becomes current, BindMaterialTextures when
// the material's first texture changes, End; draw callbacks set the per-object values (and skinned meshes the
// bone palette) and run the passes.
//
// A material that cannot be had (no function of its name, a function that raises, no effect file named) is
// reported and "defaultMaterial" is loaded in its place, so the thing still draws; IsStandIn then says so. A name
// ending in ".effect" loads that effect file with an empty material (tests and tools draw bare effects so), and so
// does a name no script defines a material function for when the effect folder holds an effect file of that name
// (found without regard to case), so code whose scripts have not run can still draw the content's effects.
#include "core/Renderer/Atmosphere.h"
#include "core/Renderer/DirectX/Material.h"
#include "core/Renderer/DirectX/ShaderParameters.h"
#include "core/Resource.h"
#include "platform/gfx/EffectDescription.h"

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

class Renderer;
class TextureFromFile;

class ShaderEffect : public Resource, private Atmosphere::User {
public:
    static constexpr uint32_t kMaterialTextures = Material::kTextureSlots;
    static constexpr const char* kDefaultMaterial = "defaultMaterial";
    static constexpr const char* kEffectFolder = "../../Shaders/Scripts/Effects/";

    ShaderEffect();
    ~ShaderEffect() override;

    // Runs the material and compiles its effect on the device of the manager's renderer. False, with the file and
    // the compiler's messages on standard output, when neither the material nor the default material gives an
    // effect that compiles.
    bool Load(std::string name) override;
    void OnLostDevice() override;
    void OnResetDevice() override;
    void Unload() override;

    // Chooses the technique the device's shader version allows and sets the values that change once a frame.
    // False when the effect has no technique of a level-of-detail name (it then draws with its first technique).
    bool SelectTechnique();
    void UpdateObjectParameters();
    void BindMaterialTextures();
    // The first `count` matrices of the bone palette (never more than the effect's palette holds).
    void SetMatrixPalette(const math::Matrix4* matrices, uint32_t count);
    // The most bones any vertex of the skinned mesh drawn next has (an effect may then read no more).
    void SetVertexInfluences(uint32_t count);

    // The pass count of the current technique (0 when the effect cannot begin).
    uint32_t Begin();
    void BeginPass(uint32_t pass);
    void EndPass();
    void End();
    uint32_t GetPassCount() const { return m_passCount; }
    bool InBegin() const;

    // The scene's atmosphere, handed by the cull; the first one given is kept until it is destroyed.
    void SetAtmosphere(Atmosphere* atmosphere);
    Atmosphere* GetAtmosphere() const { return m_atmosphere; }

    Material& GetMaterial() { return m_material; }
    const Material& GetMaterial() const { return m_material; }
    // The material's textures by slot; a texture set here is held by the material like one its script set.
    void SetMaterialTexture(uint32_t slot, TextureFromFile* texture) { m_material.SetTexture(slot, texture); }
    TextureFromFile* GetMaterialTexture(uint32_t slot) const { return m_material.GetTexture(slot); }
    const ShaderParameters& GetParameters() const { return m_parameters; }
    // True when the material of this name could not be had and the default material stands in for it.
    bool IsStandIn() const { return m_standIn; }

    platform::gfx::Effect* GetEffect() const { return m_effect.get(); }
    // The technique the effect draws with.
    platform::gfx::TechniqueHandle GetTechnique() const;

private:
    void OnAtmosphereGone(Atmosphere* atmosphere) override;
    Renderer* GetRenderer() const;
    // Fills the material for the name; false when it cannot be had.
    bool RunMaterial(const std::string& name);
    bool CompileEffect(Renderer& renderer);

    std::unique_ptr<platform::gfx::Effect> m_effect;
    ShaderParameters m_parameters;
    Material m_material;
    Atmosphere* m_atmosphere = nullptr;
    uint32_t m_passCount = 0;
    bool m_standIn = false;
};

}  // namespace tessel
