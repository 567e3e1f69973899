/*
 * Connects one effect's parameters to live engine values, so drawing code need not know which
 * parameters an effect declares. Init sorts the parameters into fixed arrays by how often they
 * change, and the setters then point the records at the renderer, material or atmosphere their
 * semantics read from. Init binds no such object itself, so a setter has to follow it. From then
 * on SelectTechnique pushes the frame values and UpdateObjectParameters the object values, both
 * fetched from the engine at that moment. Textures, bone matrices and the influence count bypass
 * that path and go straight to the effect.
 */
#include "core/Renderer/DirectX/ShaderParameters.h"

#include "core/Math/Matrix4.h"
#include "core/Renderer/DirectX/Material.h"
#include "core/Renderer/DirectX/ShaderSemanticManager.h"
#include "core/Renderer/Renderer.h"
#include "core/Singleton.h"
#include "core/TextureFromFile.h"
#include "platform/gfx/Effect.h"
#include "platform/text.h"

#include <algorithm>
#include <cstdio>

namespace tessel {

namespace {

namespace gfx = platform::gfx;
namespace F = SemanticFlag;

ShaderSemanticManager& Semantics() { return Singleton<ShaderSemanticManager>::Instance(); }

// The type flags of a parameter as its description gives it; 0 for a type no semantic value has.
uint32_t TypeFlags(const gfx::ParameterDesc& desc)
{
    switch (desc.parameterClass) {
    case gfx::ParameterClass::MatrixRows:
    case gfx::ParameterClass::MatrixColumns:
        // Only the element count tells an array from a single matrix: float4x4 bones[30] has 30
        // elements and becomes a MatrixArray, a plain float4x4 has 0 and becomes a Matrix.
        return desc.elements > 0 ? F::MatrixArray : F::Matrix;
    case gfx::ParameterClass::Vector:
        if (desc.type != gfx::ParameterType::Float)
            return 0;
        return desc.columns == 4 ? F::Float4 : desc.columns == 3 ? F::Float3 : desc.columns == 2 ? F::Float2 : 0;
    case gfx::ParameterClass::Scalar:
        if (desc.type == gfx::ParameterType::Float)
            return desc.columns == 1 ? F::Float : 0;
        return desc.type == gfx::ParameterType::Int ? F::Int : desc.type == gfx::ParameterType::Bool ? F::Bool : 0;
    case gfx::ParameterClass::Object:
        return desc.type == gfx::ParameterType::Texture ? F::Texture : 0;
    }
    return 0;
}

// The reason is spliced in after the parameter's name, so it must be a clause that starts with its
// verb, such as "names the semantic ...".
void ReportUnbound(const gfx::Effect& effect, const std::string& parameter, const std::string& why)
{
    std::printf("ShaderEffect: %s: parameter \"%s\" %s; it is left unset\n", effect.Path().c_str(),
                parameter.c_str(), why.c_str());
}

}  // namespace

const char* const ShaderParameters::kLevelOfDetailNames[kLevelsOfDetail] = {
    "SHADER_1_1_LOD_LOW", "SHADER_1_1_LOD_MED", "SHADER_1_1_LOD_HIGH",
    "SHADER_2_0_LOD_LOW", "SHADER_2_0_LOD_MED", "SHADER_2_0_LOD_HIGH"};

int ShaderParameters::LevelOfDetail(const std::string& techniqueName)
{
    for (int level = 0; level < kLevelsOfDetail; ++level)
        if (platform::EqualIgnoringCase(techniqueName, kLevelOfDetailNames[level]))
            return level;
    return -1;
}

// The whole name has to match, so "Texture3" gives 3 while "texture8" and "bumpMap" both give 0.
// Several parameters may therefore share slot 0 and receive the same texture.
uint16_t ShaderParameters::TextureSlot(const std::string& parameterName)
{
    for (uint16_t slot = 0; slot < kMaxTextureParameters; ++slot)
        if (platform::EqualIgnoringCase(parameterName, "texture" + std::to_string(slot)))
            return slot;
    return 0;
}

// A null effect leaves the object untouched, so Init may be tried again; after one success it
// refuses, since a second run would append to the arrays already filled.
bool ShaderParameters::Init(gfx::Effect* effect)
{
    if (m_initialised || effect == nullptr)
        return false;
    m_effect = effect;
    BindParameters(EnumerateParameters());
    CollectTechniques(EnumerateTechniques());
    m_initialised = true;
    return true;
}

// Handles keep the effect's index order, which decides what is dropped when an array is full and
// which matrix array ends up as the palette.
std::vector<gfx::ParameterHandle> ShaderParameters::EnumerateParameters() const
{
    std::vector<gfx::ParameterHandle> handles;
    for (uint32_t i = 0; i < m_effect->GetDesc().parameters; ++i)
        handles.push_back(m_effect->GetParameter(i));
    return handles;
}

std::vector<gfx::TechniqueHandle> ShaderParameters::EnumerateTechniques() const
{
    std::vector<gfx::TechniqueHandle> handles;
    for (uint32_t i = 0; i < m_effect->GetDesc().techniques; ++i)
        handles.push_back(m_effect->GetTechnique(i));
    return handles;
}

void ShaderParameters::BindParameters(const std::vector<gfx::ParameterHandle>& parameters)
{
    for (gfx::ParameterHandle handle : parameters) {
        const gfx::ParameterDesc& desc = *m_effect->GetParameterDesc(handle);
        if (desc.semantic.empty())
            continue;  // set by its name by the code that draws with the effect, if at all
        const int semantic = Semantics().Find(desc.semantic);
        if (semantic < 0) {
            ReportUnbound(*m_effect, desc.name, "names the semantic \"" + desc.semantic + "\", which has no value");
            continue;
        }
        ShaderParameterRecord record;
        record.name = desc.name;
        record.semantic = semantic;
        record.handle = handle;
        // The type comes from the parameter's declaration but PerFrame from the semantic, so the
        // two together say both how many bytes fit and when the value is set.
        record.typeFlags = TypeFlags(desc) | (Semantics().IsPerFrame(semantic) ? F::PerFrame : 0);
        if (record.typeFlags & F::MatrixArray)
            record.slot = static_cast<uint16_t>(desc.elements);
        else if (record.typeFlags & F::Texture)
            record.slot = TextureSlot(desc.name);
        File(record);
    }
}

// The order of the tests matters: PerFrame wins over the type, so a parameter with a frame
// semantic lands in m_frame whatever it was declared as.
void ShaderParameters::File(const ShaderParameterRecord& record)
{
    // Generic because the arrays differ in size; the limit is the array's own. With 20 frame
    // records filed, the 21st is reported and dropped while the earlier ones stay.
    auto fileInto = [&](auto& records, uint32_t& count, const char* kind) {
        if (count < records.size())
            records[count++] = record;
        else
            ReportUnbound(*m_effect, record.name,
                          "is one " + std::string(kind) + " more than the " + std::to_string(records.size()) +
                              " an effect may have");
    };
    if (record.typeFlags & F::PerFrame)
        fileInto(m_frame, m_frameCount, "value set once a frame");
    else if (record.typeFlags & F::Texture)
        fileInto(m_textures, m_textureCount, "texture");
    else if (record.typeFlags & F::MatrixArray)
        m_palette = record;  // the last matrix array is the palette
    else
        fileInto(m_object, m_objectCount, "value set per object");
    // Kept a second time for SetVertexInfluences. The copy in m_object never gets a context, so
    // UpdateObjectParameters skips it and cannot overwrite the count set directly.
    if (record.typeFlags == F::Int && record.semantic == Semantics().Find("vertinfluencecount"))
        m_influences = record;
}

void ShaderParameters::CollectTechniques(const std::vector<gfx::TechniqueHandle>& techniques)
{
    for (gfx::TechniqueHandle handle : techniques) {
        const std::string& name = m_effect->GetTechniqueDesc(handle)->name;
        const int level = LevelOfDetail(name);
        // Techniques under other names are passed over without a message, as is a seventh that
        // qualifies. Two techniques of the same level are both recorded.
        if (level >= 0 && m_techniqueCount < kMaxTechniques)
            m_techniques[m_techniqueCount++] = TechniqueRecord{name, level, handle};
    }
}

void ShaderParameters::SetRenderer(Renderer* renderer)
{
    m_renderer = renderer;
    // A null renderer counts as version 0, which matches neither test below and so leaves the cap
    // as it was, 0 at the start.
    const uint32_t version = renderer != nullptr ? renderer->GetVertexShaderVersion() : 0;
    if (version == Renderer::VertexShaderVersion(2, 0) || version == Renderer::VertexShaderVersion(3, 0))
        m_levelOfDetailCap = 5;
    else if (version == Renderer::VertexShaderVersion(1, 1))
        m_levelOfDetailCap = 2;
    RebindContexts();
}

void ShaderParameters::SetMaterial(Material* material)
{
    m_material = material;
    RebindContexts();
}

void ShaderParameters::SetAtmosphere(Atmosphere* atmosphere)
{
    m_atmosphere = atmosphere;
    RebindContexts();
}

// Points each record at the object its semantic's flags name. Records without such a flag keep a
// null context, which SetValue takes as nothing to set. The frame loop has no material case
// because no semantic in the table is both Material and PerFrame.
void ShaderParameters::RebindContexts()
{
    for (uint32_t i = 0; i < m_frameCount; ++i) {
        ShaderParameterRecord& record = m_frame[i];
        if (Semantics().HasFlag(record.semantic, F::Renderer))
            record.context = m_renderer;
        else if (Semantics().HasFlag(record.semantic, F::Atmosphere))
            record.context = m_atmosphere;
    }
    for (uint32_t i = 0; i < m_objectCount; ++i) {
        ShaderParameterRecord& record = m_object[i];
        if (Semantics().HasFlag(record.semantic, F::Renderer))
            record.context = m_renderer;
        else if (Semantics().HasFlag(record.semantic, F::Atmosphere))
            record.context = m_atmosphere;
        else if (Semantics().HasFlag(record.semantic, F::Material))
            record.context = m_material;
    }
}

// The value may lie in the renderer's scratch matrix, which the next derived value overwrites, so
// it is handed to the effect before another getter runs.
void ShaderParameters::SetValue(const ShaderParameterRecord& record)
{
    const void* value = nullptr;
    if (record.context == nullptr || !Semantics().GetValue(record.context, value, record.semantic) || value == nullptr)
        return;
    // A parameter declared larger than its semantic's value takes only the value, never what lies past it.
    const uint32_t bytes = std::min(ShaderSemanticManager::TypeSize(record.typeFlags),
                                    ShaderSemanticManager::TypeSize(Semantics().GetFlags(record.semantic)));
    m_effect->SetValue(record.handle, value, bytes);
}

bool ShaderParameters::SelectTechnique()
{
    if (m_effect == nullptr || m_techniqueCount == 0)
        return false;
    // Takes the first technique that fits, not the best: with a cap of 2 and levels 5, 0, 2 in
    // file order, level 0 is chosen. When none fits, the current index stays as it is.
    for (uint32_t i = 0; i < m_techniqueCount; ++i)
        if (m_techniques[i].levelOfDetail <= m_levelOfDetailCap) {
            m_currentTechnique = i;
            break;
        }
    m_effect->SetTechnique(m_techniques[m_currentTechnique].handle);
    // Frame values are read here, so the renderer's view, projection and fog must already be those
    // of the coming frame.
    for (uint32_t i = 0; i < m_frameCount; ++i)
        SetValue(m_frame[i]);
    return true;
}

// Reads the renderer's world matrix as it stands now, so the node's matrix has to be set before
// this call.
void ShaderParameters::UpdateObjectParameters()
{
    if (m_effect == nullptr)
        return;
    for (uint32_t i = 0; i < m_objectCount; ++i)
        SetValue(m_object[i]);
}

// Looks textures up in the material by slot rather than through a record's context. A parameter
// whose slot is empty keeps the texture it had.
void ShaderParameters::BindMaterialTextures()
{
    if (m_effect == nullptr || m_material == nullptr)
        return;
    for (uint32_t i = 0; i < m_textureCount; ++i) {
        const TextureFromFile* texture = m_material->GetTexture(m_textures[i].slot);
        if (texture != nullptr && texture->GetTexture() != nullptr)
            m_effect->SetTexture(m_textures[i].handle, texture->GetTexture());
    }
}

// The count is remembered even for an effect without a palette, whose empty handle then stops the
// upload.
void ShaderParameters::SetMatrixPalette(const math::Matrix4* matrices, uint32_t count)
{
    m_paletteCount = count;
    if (m_effect != nullptr && m_palette.handle)
        m_effect->SetMatrixArray(m_palette.handle, matrices, count);
}

void ShaderParameters::SetVertexInfluences(uint32_t count)
{
    if (m_effect != nullptr && m_influences.handle)
        m_effect->SetInt(m_influences.handle, static_cast<int32_t>(count));
}

}  // namespace tessel
