#pragma once
// The binding of one effect's parameters to engine values by semantic, and the effect's techniques by level of
// detail. Init files every parameter whose semantic the table knows: values that change once a frame (set when
// the effect becomes current), values per object (set before each node), textures (by material slot: "texture0"
// .. "texture7" by their number, any other name slot 0) and one bone palette (the last matrix array). At most
// 20, 10 and 8 of the first three are bound; the rest are named on standard output and left unset.
//
// Techniques count only under the six level-of-detail names; the one chosen is the first, in file order, whose
// level the device allows (the device's vertex shader version sets the cap), else the first recorded one.
#include "core/Renderer/DirectX/ShaderParameterRecord.h"

#include <array>
#include <cstdint>
#include <vector>

namespace math {
class Matrix4;
}
namespace platform {
namespace gfx {
class Effect;
}
}  // namespace platform

namespace tessel {

class Atmosphere;
class Material;
class Renderer;

class ShaderParameters {
public:
    static constexpr uint32_t kMaxFrameParameters = 20;
    static constexpr uint32_t kMaxObjectParameters = 10;
    static constexpr uint32_t kMaxTextureParameters = 8;
    static constexpr uint32_t kMaxTechniques = 6;
    static constexpr int kLevelsOfDetail = 6;
    // "SHADER_1_1_LOD_LOW" is level 0, ..., "SHADER_2_0_LOD_HIGH" level 5.
    static const char* const kLevelOfDetailNames[kLevelsOfDetail];

    // Binds the effect's parameters and records its techniques; false when already done once.
    bool Init(platform::gfx::Effect* effect);
    // Store the context object and bind the records to it; the renderer also sets the level-of-detail cap.
    void SetRenderer(Renderer* renderer);
    void SetMaterial(Material* material);
    void SetAtmosphere(Atmosphere* atmosphere);

    // Chooses the technique, makes it current and sets the once-a-frame values. False (nothing set) when the
    // effect has no technique of a level-of-detail name.
    bool SelectTechnique();
    void UpdateObjectParameters();
    // The material's textures on the texture parameters, by slot; an empty slot sets nothing.
    void BindMaterialTextures();
    // The first `count` matrices (never more than the palette holds) to the bone palette, when there is one.
    void SetMatrixPalette(const math::Matrix4* matrices, uint32_t count);
    // The most bones any vertex of the mesh drawn next has, to the vertex-influence count, when there is one.
    void SetVertexInfluences(uint32_t count);

    // The level of detail of a technique name (any letter case), or -1.
    static int LevelOfDetail(const std::string& techniqueName);
    // The material slot of a texture parameter's name.
    static uint16_t TextureSlot(const std::string& parameterName);

    const ShaderParameterRecord* GetFrameRecords() const { return m_frame.data(); }
    const ShaderParameterRecord* GetObjectRecords() const { return m_object.data(); }
    const ShaderParameterRecord* GetTextureRecords() const { return m_textures.data(); }
    const TechniqueRecord* GetTechniques() const { return m_techniques.data(); }
    const ShaderParameterRecord& GetPaletteRecord() const { return m_palette; }
    const ShaderParameterRecord& GetInfluencesRecord() const { return m_influences; }
    uint32_t GetFrameCount() const { return m_frameCount; }
    uint32_t GetObjectCount() const { return m_objectCount; }
    uint32_t GetTextureCount() const { return m_textureCount; }
    uint32_t GetTechniqueCount() const { return m_techniqueCount; }
    uint32_t GetPaletteCount() const { return m_paletteCount; }
    uint32_t GetCurrentTechnique() const { return m_currentTechnique; }
    int32_t GetLevelOfDetailCap() const { return m_levelOfDetailCap; }

private:
    std::vector<platform::gfx::ParameterHandle> EnumerateParameters() const;
    std::vector<platform::gfx::TechniqueHandle> EnumerateTechniques() const;
    void BindParameters(const std::vector<platform::gfx::ParameterHandle>& parameters);
    void CollectTechniques(const std::vector<platform::gfx::TechniqueHandle>& techniques);
    void File(const ShaderParameterRecord& record);
    void RebindContexts();
    void SetValue(const ShaderParameterRecord& record);

    platform::gfx::Effect* m_effect = nullptr;
    Material* m_material = nullptr;
    Atmosphere* m_atmosphere = nullptr;
    Renderer* m_renderer = nullptr;
    std::array<ShaderParameterRecord, kMaxFrameParameters> m_frame;
    std::array<ShaderParameterRecord, kMaxObjectParameters> m_object;
    std::array<ShaderParameterRecord, kMaxTextureParameters> m_textures;
    std::array<TechniqueRecord, kMaxTechniques> m_techniques;
    ShaderParameterRecord m_palette;
    ShaderParameterRecord m_influences;  // also filed among the object records, which give it no value
    uint32_t m_paletteCount = 0;
    uint32_t m_frameCount = 0;
    uint32_t m_objectCount = 0;
    uint32_t m_textureCount = 0;
    uint32_t m_techniqueCount = 0;
    uint32_t m_currentTechnique = 0;
    int32_t m_levelOfDetailCap = 0;
    bool m_initialised = false;
};

}  // namespace tessel
