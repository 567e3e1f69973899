#pragma once
// What a material script says about a surface: the effect file it is drawn with, four colours, a specular power
// and up to eight textures. Every shader effect owns one; loading the effect runs the material script of the
// effect's name, a Lua function of that name that receives the material and calls its setters:
//
//   function crate(material)
//       material:SetEffectPath("../../Shaders/Scripts/Effects/LitTextured.effect")
//       material:SetDiffuse(Vector4(0.8, 0.6, 0.4, 1.0))
//       material:SetTexture(0, LoadMaterialTexture("Textures/crate.dds"))
//   end
//
// The material holds one reference of every texture in its slots and gives them back in ReleaseTextures.
#include "core/Math/Vector4.h"

#include <array>
#include <string>

namespace tessel {

class TextureFromFile;

class Material {
public:
    static constexpr unsigned kTextureSlots = 8;

    Material() = default;
    ~Material() = default;
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    void SetAmbient(const math::Vector4& colour) { m_ambient = colour; }
    void SetDiffuse(const math::Vector4& colour) { m_diffuse = colour; }
    void SetSpecular(const math::Vector4& colour) { m_specular = colour; }
    void SetEmissive(const math::Vector4& colour) { m_emissive = colour; }
    void SetSpecularPower(float power) { m_specularPower = power; }
    // Puts the texture in the slot, giving back the one that was there; a slot of 8 or more changes nothing.
    void SetTexture(unsigned slot, TextureFromFile* texture);
    // Null for an empty slot and for slot 8 or more.
    TextureFromFile* GetTexture(unsigned slot) const;
    void SetEffectPath(std::string path) { m_effectPath = std::move(path); }

    const std::string& GetEffectPath() const { return m_effectPath; }
    const std::string& GetScriptName() const { return m_scriptName; }
    const math::Vector4& GetAmbient() const { return m_ambient; }
    const math::Vector4& GetDiffuse() const { return m_diffuse; }
    const math::Vector4& GetSpecular() const { return m_specular; }
    const math::Vector4& GetEmissive() const { return m_emissive; }
    const float& GetSpecularPower() const { return m_specularPower; }

    // Calls the Lua function of that name with this material. False, with the reason on standard output (Lua's
    // file:line where the script raised), when there is no such function or it raises; the material keeps what
    // the function set before it stopped.
    bool LoadScript(const char* name);
    // True when the scripts define a function of that name.
    static bool HasScript(const char* name);
    // Gives every texture in the slots back to the resource manager and empties the slots.
    void ReleaseTextures();
    // Everything back to how a new material starts (the textures given back).
    void Clear();

    // A texture for a material script ("LoadMaterialTexture" in Lua): the file under the media path, through the
    // resource manager, with an entry naming it written to "materialDebug.html". Null when it cannot be loaded.
    static TextureFromFile* LoadTexture(std::string path);

private:
    bool HoldsElsewhere(unsigned slot, const TextureFromFile* texture) const;

    std::string m_effectPath;
    std::string m_scriptName;
    math::Vector4 m_ambient{0.0f, 0.0f, 0.0f, 0.0f};
    math::Vector4 m_diffuse{0.0f, 0.0f, 0.0f, 0.0f};
    math::Vector4 m_specular{0.0f, 0.0f, 0.0f, 0.0f};
    float m_specularPower = 0.0f;
    math::Vector4 m_emissive{0.0f, 0.0f, 0.0f, 0.0f};
    std::array<TextureFromFile*, kTextureSlots> m_textures{};
};

}  // namespace tessel
