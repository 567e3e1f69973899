#pragma once
// The outdoor light scattering of a level, as the sky and terrain shaders read it: the Rayleigh and Mie
// scattering of the air and the haze scaled by their multipliers, their sum and its reciprocal, the haze's
// phase terms, a few shader constants, the ground's reflectance, and the sun's direction and colour.
//
// Each level's environment makes one, loads it from its environment script and gives it to the scene, whose cull
// hands it to the effects of the nodes that use it; the shader-semantic table reads the values below by name.
// Effects that took an atmosphere are told when it goes, so none keeps reading it after its level is gone.
#include "core/Renderer/AtmosphereParameters.h"
#include "core/Renderer/AtmosphereSun.h"

#include <string>
#include <vector>

namespace tessel {

class Atmosphere {
public:
    // Told when an atmosphere it holds is destroyed.
    class User {
    public:
        virtual void OnAtmosphereGone(Atmosphere* atmosphere) = 0;

    protected:
        ~User() = default;
    };

    Atmosphere();
    ~Atmosphere();
    Atmosphere(const Atmosphere&) = delete;
    Atmosphere& operator=(const Atmosphere&) = delete;

    // Runs the environment script and reads the nine atmosphere keys from it. A script that fails leaves every
    // value as it was; a key the script does not set as a number keeps its default and is named on standard
    // error. False when the script failed.
    bool Load(const std::string& environmentScript);
    // Works the derived values out again from the parameters.
    void Recompute();

    AtmosphereParameters& GetParameters() { return m_parameters; }
    AtmosphereSun& GetSun() { return m_sun; }

    // The shader values.
    const float* GetBetaRay() const { return m_rayleigh; }
    const float* GetBetaDashRay() const { return m_rayleighAngular; }
    const float* GetBetaMie() const { return m_mie; }
    const float* GetBetaDashMie() const { return m_mieAngular; }
    const float* GetInScatteringScale() const { return &m_parameters.inScatteringMultiplier; }
    const float* GetExtinctionScale() const { return &m_parameters.extinctionMultiplier; }
    const float* GetBetaRayScale() const { return &m_parameters.rayleighMultiplier; }
    const float* GetBetaDashMieScale() const { return &m_parameters.mieMultiplier; }
    const float* GetHenyeyGreenstein() const { return m_phaseTerms; }
    const float* GetBetaRayPlusMie() const { return m_sum; }
    const float* GetOneOverBetaRayPlusMie() const { return m_inverseSum; }
    // (1, 1 / ln 2, 0.5, the red terrain reflectance)
    const float* GetConstants() const { return m_constants; }
    const float* GetTermMultipliers() const { return m_termMultipliers; }
    const float* GetSunDirection() { return m_sun.GetDirection(); }
    const float* GetSunColorIntensity() { return m_sun.GetColorIntensity(); }
    const float* GetTerrainReflectance() const { return m_terrainReflectance; }

    // Effects that hold this atmosphere register, and deregister when they let it go.
    void AddUser(User* user);
    void RemoveUser(User* user);

private:
    void ReadKeys(const std::string& script);

    AtmosphereParameters m_parameters;
    AtmosphereSun m_sun;
    float m_rayleigh[3];
    float m_rayleighAngular[3];
    float m_mie[3];
    float m_mieAngular[3];
    float m_sum[3];
    float m_inverseSum[3];
    float m_phaseTerms[3];
    float m_constants[4];
    float m_terrainReflectance[3];
    float m_termMultipliers[3];
    float m_reflectanceScale = 0.1f;
    std::vector<User*> m_users;
};

}  // namespace tessel
