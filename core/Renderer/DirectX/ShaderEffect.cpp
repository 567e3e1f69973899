#include "core/Renderer/DirectX/ShaderEffect.h"

#include "core/Math/Matrix4.h"
#include "core/Renderer/Renderer.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "core/TextureFromFile.h"
#include "platform/fs.h"
#include "platform/gfx/Effect.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace tessel {

namespace {

namespace gfx = platform::gfx;

// The technique names by level of detail, lowest first: a technique of level n needs a cap of n or more.
const char* const kLevelsOfDetail[] = {"SHADER_1_1_LOD_LOW", "SHADER_1_1_LOD_MED", "SHADER_1_1_LOD_HIGH",
                                       "SHADER_2_0_LOD_LOW", "SHADER_2_0_LOD_MED", "SHADER_2_0_LOD_HIGH"};

bool SameWithoutCase(const std::string& a, const char* b)
{
    std::string other(b);
    return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

int LevelOfDetail(const std::string& technique)
{
    for (int level = 0; level < 6; ++level)
        if (SameWithoutCase(technique, kLevelsOfDetail[level]))
            return level;
    return -1;
}

// The slot of a texture parameter: n for "texture0" .. "texture7" (any case), else 0.
uint32_t TextureSlot(const std::string& name)
{
    for (uint32_t slot = 0; slot < ShaderEffect::kMaterialTextures; ++slot)
        if (SameWithoutCase(name, ("texture" + std::to_string(slot)).c_str()))
            return slot;
    return 0;
}

void SetMatrix(gfx::Effect& effect, const char* semantic, const math::Matrix4& value)
{
    gfx::ParameterHandle parameter = effect.GetParameterBySemantic(semantic);
    if (parameter)
        effect.SetMatrix(parameter, value);
}

}  // namespace

ShaderEffect::ShaderEffect() = default;

ShaderEffect::~ShaderEffect()
{
    Unload();
}

Renderer* ShaderEffect::GetRenderer() const
{
    ResourceManager* manager = GetManager();
    if (manager == nullptr && Singleton<ResourceManager>::Exists())
        manager = &Singleton<ResourceManager>::Instance();
    return manager != nullptr ? manager->GetRenderer() : nullptr;
}

std::string ShaderEffect::FindFile(const std::string& name) const
{
    if (platform::FileExists(name))
        return name;
    return std::string(kEffectFolder) + name + ".effect";
}

bool ShaderEffect::Load(std::string name)
{
    Unload();
    Renderer* renderer = GetRenderer();
    gfx::Device* device = renderer != nullptr ? renderer->GetDevice() : nullptr;
    if (device == nullptr) {
        std::printf("ShaderEffect: \"%s\": no graphics device to load the effect on\n", name.c_str());
        return false;
    }
    std::string path = FindFile(name);
    std::string messages;
    m_effect = gfx::Effect::CreateFromFile(*device, path, &messages);
    if (!messages.empty())
        std::printf("ShaderEffect WARN: the effect compiler said:\n%s\n", messages.c_str());
    if (!m_effect) {
        std::printf("ShaderEffect: \"%s\" (%s) could not be loaded\n", name.c_str(), path.c_str());
        return false;
    }
    m_technique = m_effect->GetTechnique(0);
    SetName(name);
    return true;
}

void ShaderEffect::Unload()
{
    m_effect.reset();
    m_technique = gfx::TechniqueHandle();
    m_passCount = 0;
    m_materialTextures.fill(nullptr);
}

int ShaderEffect::LevelOfDetailCap() const
{
    Renderer* renderer = GetRenderer();
    uint32_t version = renderer != nullptr ? renderer->GetVertexShaderVersion() : 0;
    if (version == Renderer::VertexShaderVersion(2, 0) || version == Renderer::VertexShaderVersion(3, 0))
        return 5;
    if (version == Renderer::VertexShaderVersion(1, 1))
        return 2;
    return 0;
}

bool ShaderEffect::SelectTechnique()
{
    if (!m_effect)
        return false;
    int cap = LevelOfDetailCap();
    bool known = false;
    for (uint32_t i = 0; i < m_effect->GetDesc().techniques; ++i) {
        gfx::TechniqueHandle technique = m_effect->GetTechnique(i);
        int level = LevelOfDetail(m_effect->GetTechniqueDesc(technique)->name);
        known = known || level >= 0;
        if (level >= 0 && level <= cap) {
            m_technique = technique;
            break;
        }
    }
    if (!known)
        return false;
    m_effect->SetTechnique(m_technique);
    if (Renderer* renderer = GetRenderer())
        BindFrameValues(*renderer);
    return true;
}

void ShaderEffect::UpdateObjectParameters()
{
    Renderer* renderer = GetRenderer();
    if (m_effect && renderer != nullptr)
        BindObjectValues(*renderer);
}

void ShaderEffect::BindFrameValues(const Renderer& renderer)
{
    SetMatrix(*m_effect, "view", renderer.GetView());
    SetMatrix(*m_effect, "projection", renderer.GetProjection());
    SetMatrix(*m_effect, "viewprojection", math::Matrix4Multiply(renderer.GetView(), renderer.GetProjection()));
}

void ShaderEffect::BindObjectValues(const Renderer& renderer)
{
    math::Matrix4 worldView = math::Matrix4Multiply(renderer.GetWorld(), renderer.GetView());
    SetMatrix(*m_effect, "world", renderer.GetWorld());
    SetMatrix(*m_effect, "worldview", worldView);
    SetMatrix(*m_effect, "worldviewprojection", math::Matrix4Multiply(worldView, renderer.GetProjection()));
}

void ShaderEffect::BindMaterialTextures()
{
    if (!m_effect)
        return;
    for (uint32_t i = 0; i < m_effect->GetDesc().parameters; ++i) {
        gfx::ParameterHandle parameter = m_effect->GetParameter(i);
        const gfx::ParameterDesc* desc = m_effect->GetParameterDesc(parameter);
        if (desc->type != gfx::ParameterType::Texture)
            continue;
        TextureFromFile* texture = m_materialTextures[TextureSlot(desc->name)];
        if (texture != nullptr && texture->GetTexture() != nullptr)
            m_effect->SetTexture(parameter, texture->GetTexture());
    }
}

void ShaderEffect::SetMatrixPalette(const math::Matrix4* matrices, uint32_t count)
{
    if (!m_effect)
        return;
    // The skinning palette is the matrix array of the "transformarray" semantic; SetMatrixArray keeps to its size.
    const gfx::ParameterHandle palette = m_effect->GetParameterBySemantic("transformarray");
    if (palette)
        m_effect->SetMatrixArray(palette, matrices, count);
}

uint32_t ShaderEffect::Begin()
{
    m_passCount = 0;
    if (m_effect && !gfx::Succeeded(m_effect->Begin(&m_passCount)))
        m_passCount = 0;
    return m_passCount;
}

void ShaderEffect::BeginPass(uint32_t pass)
{
    if (m_effect)
        m_effect->BeginPass(pass);
}

void ShaderEffect::EndPass()
{
    if (m_effect)
        m_effect->EndPass();
}

void ShaderEffect::End()
{
    if (m_effect && m_effect->InBegin())
        m_effect->End();
}

bool ShaderEffect::InBegin() const
{
    return m_effect && m_effect->InBegin();
}

void ShaderEffect::SetAtmosphere(Atmosphere* atmosphere)
{
    if (m_atmosphere == nullptr)
        m_atmosphere = atmosphere;
}

void ShaderEffect::SetMaterialTexture(uint32_t slot, TextureFromFile* texture)
{
    if (slot < kMaterialTextures)
        m_materialTextures[slot] = texture;
}

TextureFromFile* ShaderEffect::GetMaterialTexture(uint32_t slot) const
{
    return slot < kMaterialTextures ? m_materialTextures[slot] : nullptr;
}

}  // namespace tessel
