/*
 * Turns a material name into a compiled effect and passes drawing calls on to it. Load runs the
 * material to learn the effect file's path, compiles that file and hands the effect, renderer,
 * material and atmosphere to m_parameters, which supplies the values for drawing. A draw goes
 * through SelectTechnique, Begin, the object values and textures, BeginPass, EndPass and End.
 * Without a compiled effect the pass calls do nothing and Begin returns 0.
 */
#include "core/Renderer/DirectX/ShaderEffect.h"

#include "core/Renderer/Renderer.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "platform/fs.h"
#include "platform/gfx/Effect.h"
#include "platform/text.h"

#include <cstdio>

namespace tessel {

namespace {

namespace gfx = platform::gfx;

constexpr const char* kEffectSuffix = ".effect";

bool NamesEffectFile(const std::string& name)
{
    const std::string suffix(kEffectSuffix);
    // The length has to exceed the suffix, so ".effect" alone does not count, while "a.EFFECT"
    // does.
    return name.size() > suffix.size() &&
           platform::EqualIgnoringCase(name.substr(name.size() - suffix.size()), suffix);
}

}  // namespace

ShaderEffect::ShaderEffect() = default;

ShaderEffect::~ShaderEffect()
{
    Unload();
    // Unload keeps the atmosphere, so the destructor signs off here; otherwise the atmosphere
    // could keep a pointer to a destroyed effect.
    if (m_atmosphere != nullptr)
        m_atmosphere->RemoveUser(this);
}

Renderer* ShaderEffect::GetRenderer() const
{
    ResourceManager* manager = GetManager();
    if (manager == nullptr && Singleton<ResourceManager>::Exists())
        manager = &Singleton<ResourceManager>::Instance();
    return manager != nullptr ? manager->GetRenderer() : nullptr;
}

bool ShaderEffect::Load(std::string name)
{
    Unload();
    SetName(name);
    Renderer* renderer = GetRenderer();
    if (renderer == nullptr || renderer->GetDevice() == nullptr) {
        std::printf("ShaderEffect: \"%s\": no graphics device to load the effect on\n", name.c_str());
        return false;
    }
    if (!RunMaterial(name)) {
        // The default material has no replacement of its own, so its failure ends the load instead
        // of running it a second time.
        if (name == kDefaultMaterial)
            return false;
        std::printf("ShaderEffect: \"%s\" is drawn with \"%s\" in its place\n", name.c_str(), kDefaultMaterial);
        // A script that failed halfway may have left colours or textures behind, which must not
        // mix with the default's.
        m_material.Clear();
        m_standIn = true;
        if (!RunMaterial(kDefaultMaterial))
            return false;
    }
    return CompileEffect(*renderer);
}

bool ShaderEffect::RunMaterial(const std::string& name)
{
    if (NamesEffectFile(name)) {
        m_material.SetEffectPath(name);
        return true;
    }
    const std::string looseEffect = std::string(kEffectFolder) + name + kEffectSuffix;
    // A script wins over a loose file: the file named after the material in kEffectFolder is taken
    // only when no Lua function has that name.
    if (!Material::HasScript(name.c_str()) && platform::FileExists(looseEffect)) {
        m_material.SetEffectPath(looseEffect);
        return true;
    }
    if (!m_material.LoadScript(name.c_str()))
        return false;
    if (m_material.GetEffectPath().empty()) {
        std::printf("ShaderEffect: the material \"%s\" names no effect file (SetEffectPath)\n", name.c_str());
        return false;
    }
    return true;
}

bool ShaderEffect::CompileEffect(Renderer& renderer)
{
    const std::string& path = m_material.GetEffectPath();
    std::string messages;
    m_effect = gfx::Effect::CreateFromFile(*renderer.GetDevice(), path, &messages);
    if (!messages.empty())
        std::printf("ShaderEffect WARN: the effect compiler said:\n%s\n", messages.c_str());
    if (!m_effect) {
        std::printf("ShaderEffect: \"%s\" (%s) could not be loaded\n", GetName().c_str(), path.c_str());
        return false;
    }
    m_parameters.Init(m_effect.get());
    m_parameters.SetRenderer(&renderer);
    m_parameters.SetMaterial(&m_material);
    m_parameters.SetAtmosphere(m_atmosphere);
    return true;
}

void ShaderEffect::Unload()
{
    m_material.Clear();
    // m_parameters was given the raw effect pointer, so it is replaced before the effect is
    // destroyed.
    m_parameters = ShaderParameters();
    m_effect.reset();
    m_passCount = 0;
    m_standIn = false;
}

void ShaderEffect::OnLostDevice()
{
    if (m_effect)
        m_effect->OnLostDevice();
}

void ShaderEffect::OnResetDevice()
{
    if (m_effect)
        m_effect->OnResetDevice();
}

bool ShaderEffect::SelectTechnique()
{
    return m_parameters.SelectTechnique();
}

void ShaderEffect::UpdateObjectParameters()
{
    m_parameters.UpdateObjectParameters();
}

void ShaderEffect::BindMaterialTextures()
{
    m_parameters.BindMaterialTextures();
}

void ShaderEffect::SetMatrixPalette(const math::Matrix4* matrices, uint32_t count)
{
    m_parameters.SetMatrixPalette(matrices, count);
}

void ShaderEffect::SetVertexInfluences(uint32_t count)
{
    m_parameters.SetVertexInfluences(count);
}

gfx::TechniqueHandle ShaderEffect::GetTechnique() const
{
    return m_effect ? m_effect->GetCurrentTechnique() : gfx::TechniqueHandle();
}

uint32_t ShaderEffect::Begin()
{
    m_passCount = 0;
    // A failed Begin may have written a count, so it is set back to 0, which BeginFirstPass reads
    // as failure.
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
    // The check lets End be called after a failed Begin, as BeginFirstPass does.
    if (m_effect && m_effect->InBegin())
        m_effect->End();
}

bool ShaderEffect::InBegin() const
{
    return m_effect && m_effect->InBegin();
}

void ShaderEffect::SetAtmosphere(Atmosphere* atmosphere)
{
    // The first atmosphere stays until OnAtmosphereGone clears it; others offered meanwhile are
    // ignored, so AddUser runs once for each atmosphere taken.
    if (m_atmosphere != nullptr || atmosphere == nullptr)
        return;
    m_atmosphere = atmosphere;
    m_atmosphere->AddUser(this);
    m_parameters.SetAtmosphere(atmosphere);
}

void ShaderEffect::OnAtmosphereGone(Atmosphere* atmosphere)
{
    if (m_atmosphere != atmosphere)
        return;
    m_atmosphere = nullptr;
    m_parameters.SetAtmosphere(nullptr);  // until the scene hands the next level's
}

}  // namespace tessel
