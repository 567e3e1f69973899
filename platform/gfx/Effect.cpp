/*
 * Turns effect text into programs, parameter values and pass states, and applies them to a device
 * around the caller's draws. The create functions parse the text and make one program for each
 * pass; the setters then fill m_values and m_textures. To draw, a caller runs Begin, then
 * BeginPass, its draws and EndPass for each pass, and finally End. m_begun and m_pass hold the
 * place in that sequence, and a call out of order returns InvalidCall. Handles are plain indexes
 * into the parsed source, so they mean something only to the effect that gave them.
 */
#include "platform/gfx/Effect.h"

#include "platform/gfx/EffectParser.h"
#include "platform/gfx/gl/GLEffectProgram.h"
#include "platform/gfx/null/NullShaderProgram.h"
#include "platform/text.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace gfx {

namespace {

void SetResult(Result* result, Result value)
{
    if (result != nullptr)
        *result = value;
}

}  // namespace

std::unique_ptr<Effect> Effect::CreateFromFile(Device& device, const std::string& path, std::string* messages,
                                               Result* result)
{
    std::string text, log;
    if (!EffectParser::ReadText(path, text, log)) {
        if (messages != nullptr)
            *messages += log;
        SetResult(result, Result::NotFound);
        return nullptr;
    }
    return CreateFromText(device, text, path, messages, result);
}

std::unique_ptr<Effect> Effect::CreateFromText(Device& device, const std::string& text, const std::string& path,
                                               std::string* messages, Result* result)
{
    std::string log;
    EffectSource source;
    std::unique_ptr<Effect> effect;
    if (EffectParser::Parse(text, path, source, log)) {
        effect.reset(new Effect(device, std::move(source)));
        // One failed pass drops the whole effect, so a caller never receives an effect with a
        // missing program.
        if (!effect->MakePrograms(log))
            effect.reset();
    }
    // The log is handed over on success too, and appended, so text the caller has already gathered
    // stays.
    if (messages != nullptr)
        *messages += log;
    SetResult(result, effect ? Result::Ok : Result::InvalidData);
    return effect;
}

// Every parameter gets both a value store and a texture slot, whatever its type, so that one
// handle index fits m_source.parameters, m_values and m_textures alike.
Effect::Effect(Device& device, EffectSource source) : m_device(device), m_source(std::move(source))
{
    for (const EffectParameterSource& p : m_source.parameters)
        m_values.Add(p.desc.bytes);
    m_textures.assign(m_source.parameters.size(), nullptr);
    for (const EffectTechniqueSource& t : m_source.techniques) {
        m_techniqueDescs.push_back(TechniqueDesc{t.name, static_cast<uint32_t>(t.passes.size())});
        m_passDescs.emplace_back();
        for (const EffectPassSource& pass : t.passes)
            m_passDescs.back().push_back(PassDesc{pass.name});
    }
    // The texture slots and the saved state hold borrowed pointers; watching the device is how the
    // effect learns that one of them has died.
    m_device.AddWatcher(this);
}

Effect::~Effect()
{
    // An effect destroyed inside Begin and End closes the bracket itself. This must happen here,
    // before the members go: it takes the pass program off the device while m_programs still owns
    // it, and puts the saved state back.
    if (m_begun)
        End();
    m_device.RemoveWatcher(this);
}

// A dying object has to leave the saved state as well as the slots, or End would bind a freed
// object to the device again. The object may also be a buffer; the cast serves only to compare
// addresses, and a buffer then matches no slot.
void Effect::OnObjectGone(const void* object)
{
    std::replace(m_textures.begin(), m_textures.end(), static_cast<const Texture*>(object),
                 static_cast<const Texture*>(nullptr));
    m_saved.Forget(object);
}

// Carries on after a failed pass, so the messages cover all passes. The null program is stored
// too, which keeps m_programs[technique][pass] in step with the source.
bool Effect::MakePrograms(std::string& messages)
{
    bool compiled = true;
    for (const EffectTechniqueSource& technique : m_source.techniques) {
        m_programs.emplace_back();
        for (const EffectPassSource& pass : technique.passes) {
            std::string name = technique.name + "." + pass.name;
            std::unique_ptr<ShaderProgram> program;
            // On a backend other than OpenGL a pass gets a program made from its name alone, so
            // shader errors cannot show up there.
            if (m_device.Kind() == BackendKind::OpenGL)
                program = GLEffectProgram::Create(m_source, pass, name, m_values, messages);
            else
                program = std::make_unique<NullShaderProgram>(name);
            compiled = compiled && program != nullptr;
            m_programs.back().push_back(std::move(program));
        }
    }
    return compiled;
}

EffectDesc Effect::GetDesc() const
{
    return EffectDesc{static_cast<uint32_t>(m_source.parameters.size()),
                      static_cast<uint32_t>(m_source.techniques.size())};
}

ParameterHandle Effect::GetParameter(uint32_t index) const
{
    return index < m_source.parameters.size() ? ParameterHandle{static_cast<int32_t>(index)} : ParameterHandle{};
}

// The match is case-sensitive and the first one wins; an unknown name gives a default handle,
// which the setters go on to check.
ParameterHandle Effect::GetParameterByName(const std::string& name) const
{
    for (size_t i = 0; i < m_source.parameters.size(); ++i)
        if (m_source.parameters[i].desc.name == name)
            return ParameterHandle{static_cast<int32_t>(i)};
    return ParameterHandle{};
}

ParameterHandle Effect::GetParameterBySemantic(const std::string& semantic) const
{
    // Semantics match without regard to case. An empty one is refused, since it would otherwise
    // find the first parameter that has no semantic.
    for (size_t i = 0; i < m_source.parameters.size(); ++i)
        if (!semantic.empty() && EqualIgnoringCase(m_source.parameters[i].desc.semantic, semantic))
            return ParameterHandle{static_cast<int32_t>(i)};
    return ParameterHandle{};
}

// The common check of parameter handles: an unset handle or one past the end gives null. The
// methods that index m_values or m_textures call it first and rely on it for the range.
const EffectParameterSource* Effect::Parameter(ParameterHandle parameter) const
{
    if (!parameter || static_cast<size_t>(parameter.index) >= m_source.parameters.size())
        return nullptr;
    return &m_source.parameters[static_cast<size_t>(parameter.index)];
}

const ParameterDesc* Effect::GetParameterDesc(ParameterHandle parameter) const
{
    const EffectParameterSource* p = Parameter(parameter);
    return p ? &p->desc : nullptr;
}

TechniqueHandle Effect::GetTechnique(uint32_t index) const
{
    return index < m_source.techniques.size() ? TechniqueHandle{static_cast<int32_t>(index)} : TechniqueHandle{};
}

TechniqueHandle Effect::GetTechniqueByName(const std::string& name) const
{
    for (size_t i = 0; i < m_source.techniques.size(); ++i)
        if (m_source.techniques[i].name == name)
            return TechniqueHandle{static_cast<int32_t>(i)};
    return TechniqueHandle{};
}

const TechniqueDesc* Effect::GetTechniqueDesc(TechniqueHandle technique) const
{
    if (!technique || static_cast<size_t>(technique.index) >= m_techniqueDescs.size())
        return nullptr;
    return &m_techniqueDescs[static_cast<size_t>(technique.index)];
}

// Checks the technique and the pass together, so PassProgram can index m_programs directly once
// this has returned a description.
const PassDesc* Effect::GetPassDesc(TechniqueHandle technique, uint32_t pass) const
{
    const TechniqueDesc* t = GetTechniqueDesc(technique);
    if (t == nullptr || pass >= t->passes)
        return nullptr;
    return &m_passDescs[static_cast<size_t>(technique.index)][pass];
}

const ShaderProgram* Effect::PassProgram(TechniqueHandle technique, uint32_t pass) const
{
    if (GetPassDesc(technique, pass) == nullptr)
        return nullptr;
    return m_programs[static_cast<size_t>(technique.index)][pass].get();
}

Result Effect::SetTechnique(TechniqueHandle technique)
{
    // The technique is fixed between Begin and End, because the pass count Begin reported and the
    // passes BeginPass looks up both depend on it.
    if (m_begun || GetTechniqueDesc(technique) == nullptr)
        return Result::InvalidCall;
    m_technique = technique.index;
    return Result::Ok;
}

Result Effect::SetValue(ParameterHandle parameter, const void* data, uint32_t bytes)
{
    const EffectParameterSource* p = Parameter(parameter);
    if (p == nullptr || data == nullptr || p->desc.type == ParameterType::Texture)
        return Result::InvalidCall;
    const size_t index = static_cast<size_t>(parameter.index);
    // At most the parameter's own size is stored, and the call still succeeds: 64 bytes offered to
    // a 16-byte parameter pass on 16.
    m_values.Store(index, 0, data, std::min<size_t>(bytes, m_values.bytes[index].size()));
    return Result::Ok;
}

Result Effect::GetValue(ParameterHandle parameter, void* data, uint32_t bytes) const
{
    const EffectParameterSource* p = Parameter(parameter);
    if (p == nullptr || data == nullptr || p->desc.type == ParameterType::Texture)
        return Result::InvalidCall;
    const std::vector<uint8_t>& store = m_values.bytes[static_cast<size_t>(parameter.index)];
    // Asking for more than the parameter holds fills just the front of the buffer: a request for
    // 64 bytes from a 16-byte parameter leaves the last 48 untouched.
    std::memcpy(data, store.data(), std::min<size_t>(bytes, store.size()));
    return Result::Ok;
}

Result Effect::SetBool(ParameterHandle parameter, bool value)
{
    int32_t number = value ? 1 : 0;  // booleans are held as 32-bit integers
    return SetValue(parameter, &number, sizeof number);
}

Result Effect::SetVector(ParameterHandle parameter, const math::Vector4& value)
{
    const float v[4] = {value.x, value.y, value.z, value.w};
    return SetValue(parameter, v, sizeof v);
}

Result Effect::SetMatrix(ParameterHandle parameter, const math::Matrix4& value)
{
    return SetValue(parameter, value.Data(), 16 * sizeof(float));
}

Result Effect::SetMatrixArray(ParameterHandle parameter, const math::Matrix4* matrices, uint32_t count)
{
    if (!parameter)
        return Result::Ok;  // an effect without the array: nothing to set
    const EffectParameterSource* p = Parameter(parameter);
    // The loop below writes in steps of 64 bytes, which fits only 4x4 matrices.
    if (p == nullptr || matrices == nullptr || p->glslType != "mat4")
        return Result::InvalidCall;
    // Surplus matrices are dropped without an error, so 60 offered to an array of 50 store 50. An
    // element count of 0 is taken as 1, which lets a single matrix be set this way too.
    uint32_t kept = std::min(count, std::max<uint32_t>(1, p->desc.elements));
    // A matrix is 16 floats or 64 bytes, so matrix 2 starts at byte 128.
    for (uint32_t i = 0; i < kept; ++i)
        m_values.Store(static_cast<size_t>(parameter.index), i * 64, matrices[i].Data(), 64);
    return Result::Ok;
}

Result Effect::SetTexture(ParameterHandle parameter, const Texture* texture)
{
    const EffectParameterSource* p = Parameter(parameter);
    if (p == nullptr || p->desc.type != ParameterType::Texture)
        return Result::InvalidCall;
    m_textures[static_cast<size_t>(parameter.index)] = texture;
    if (m_pass >= 0)
        BindTextures();  // a texture changed inside a pass is drawn with at once
    return Result::Ok;
}

const Texture* Effect::GetTexture(ParameterHandle parameter) const
{
    const EffectParameterSource* p = Parameter(parameter);
    // A parameter that is not a texture also gives null, because SetTexture refuses it and its
    // slot is never filled.
    return p ? m_textures[static_cast<size_t>(parameter.index)] : nullptr;
}

Result Effect::Begin(uint32_t* passes, uint32_t flags)
{
    if (m_begun)
        return Result::InvalidCall;
    m_begun = true;
    // With DontSaveState, whatever the passes set on the device stays there after End. Otherwise
    // the state is captured now, before the first pass can change it.
    m_restoreState = (flags & EffectBeginFlag::DontSaveState) == 0;
    if (m_restoreState)
        m_saved = m_device.CaptureState();
    if (passes != nullptr)
        *passes = static_cast<uint32_t>(m_source.techniques[static_cast<size_t>(m_technique)].passes.size());
    return Result::Ok;
}

void Effect::BindTextures()
{
    for (size_t i = 0; i < m_source.parameters.size(); ++i) {
        const EffectParameterSource& p = m_source.parameters[i];
        if (p.desc.type != ParameterType::Texture)
            continue;
        uint32_t unit = p.textureUnit;
        // An empty slot is bound as null, so the unit does not keep a texture from an earlier
        // effect or pass.
        m_device.SetTexture(unit, m_textures[i]);
        const std::pair<SamplerState, uint32_t> settings[] = {
            {SamplerState::MinFilter, p.sampler.minFilter}, {SamplerState::MagFilter, p.sampler.magFilter},
            {SamplerState::MipFilter, p.sampler.mipFilter}, {SamplerState::AddressU, p.sampler.addressU},
            {SamplerState::AddressV, p.sampler.addressV}};
        // A sampler setting the effect leaves unset is skipped, so the value already on the device
        // stays in force.
        for (const auto& s : settings)
            if (s.second != SamplerSettings::kUnset)
                m_device.SetSamplerState(unit, s.first, s.second);
    }
}

Result Effect::BeginPass(uint32_t pass)
{
    const EffectTechniqueSource& technique = m_source.techniques[static_cast<size_t>(m_technique)];
    // Passes do not nest: the open one must be ended before the next begins.
    if (!m_begun || m_pass >= 0 || pass >= technique.passes.size())
        return Result::InvalidCall;
    m_pass = static_cast<int32_t>(pass);
    // These states add to what the device already has. A state set by pass 0 and not mentioned by
    // pass 1 still holds in pass 1.
    for (const RenderStateSetting& setting : technique.passes[pass].states)
        m_device.SetRenderState(setting.state, setting.value);
    BindTextures();
    m_device.SetShaderProgram(m_programs[static_cast<size_t>(m_technique)][pass].get());
    return Result::Ok;
}

// Takes only the program off the device. Render states, textures and samplers stay as the pass
// left them until End restores the saved state, if one was taken.
Result Effect::EndPass()
{
    if (m_pass < 0)
        return Result::InvalidCall;
    m_pass = -1;
    m_device.SetShaderProgram(nullptr);
    return Result::Ok;
}

Result Effect::End()
{
    if (!m_begun)
        return Result::InvalidCall;
    // A pass left open is ended first. The order matters because EndPass clears the program, while
    // the saved state may bring back one that was set before Begin.
    if (m_pass >= 0)
        EndPass();
    m_begun = false;
    // The whole state goes back, so changes the caller made on the device between Begin and End,
    // such as a new viewport or vertex stream, are undone as well.
    if (m_restoreState)
        m_device.ApplyState(m_saved);
    return Result::Ok;
}

}  // namespace gfx
}  // namespace platform
