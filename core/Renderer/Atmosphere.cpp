/*
 * Turns the numbers a level's Lua script sets into the scattering constants kept by the
 * atmosphere. Load clears the script's globals, runs it, lets ReadKeys copy them into the
 * parameters and the sun, and then calls Recompute, which derives the remaining arrays from those
 * parameters. Users register themselves and are told when the atmosphere is destroyed, so they can
 * drop their pointer to it.
 */
#include "core/Renderer/Atmosphere.h"

#include "core/LuaEnv.h"
#include "core/LuaStack.h"
#include "core/Singleton.h"

#include <algorithm>
#include <cstdio>

namespace tessel {

namespace {

constexpr float kTerrainReflectance[3] = {0.138f, 0.113f, 0.08f};

// The environment script's keys, in the order they are read.
enum Key { kInScattering, kExtinction, kBetaRay, kBetaMie, kHGg, kTheta, kPhi, kIntensity, kTurbidity, kKeys };
// Same order as the enum; the target and fallback tables in ReadKeys are indexed by it too, so a
// new key needs an entry in all four.
const char* const kKeyNames[kKeys] = {"InScatteringMultiplier", "ExtinctionMultiplier", "BetaRayMultiplier",
                                      "BetaMieMultiplier", "HGg", "Theta", "Phi", "Intensity", "Turbidity"};

// The global as a number; false (and value untouched) when the script did not set it to one.
bool ReadNumber(LuaEnv& lua, const char* name, float& value)
{
    lua_State* state = lua.GetState();
    StackGuard guard(state);
    // lua_type is strict: a string such as "0.5" is refused here, where lua_isnumber would accept
    // it.
    if (!lua.PushGlobal(name) || lua_type(state, -1) != LUA_TNUMBER)
        return false;
    value = static_cast<float>(lua_tonumber(state, -1));
    return true;
}

}  // namespace

Atmosphere::Atmosphere()
{
    // Derives the arrays from the default parameters, so they hold values before any Load.
    Recompute();
}

Atmosphere::~Atmosphere()
{
    std::vector<User*> users;
    // The list is emptied first: a user that calls RemoveUser from its callback then edits
    // m_users, not the vector being walked.
    users.swap(m_users);
    for (User* user : users)
        user->OnAtmosphereGone(this);
}

void Atmosphere::AddUser(User* user)
{
    // A second registration is ignored, so each user is notified once.
    if (std::find(m_users.begin(), m_users.end(), user) == m_users.end())
        m_users.push_back(user);
}

void Atmosphere::RemoveUser(User* user)
{
    m_users.erase(std::remove(m_users.begin(), m_users.end(), user), m_users.end());
}

bool Atmosphere::Load(const std::string& environmentScript)
{
    LuaEnv& lua = Singleton<LuaEnv>::Instance();
    if (!lua.IsInitialised())
        lua.Init();
    // A level that leaves a key out must not inherit the value the previous level's script set.
    std::string clear;
    for (const char* name : kKeyNames)
        clear += std::string(name) + " = nil\n";
    // Must run before the script, or it would wipe what the script sets. If the script then fails,
    // the parameters and derived arrays have not been touched.
    lua.DoString(clear);
    if (lua.DoFile(environmentScript) != 0) {
        std::fprintf(stderr, "Atmosphere: %s did not run; the atmosphere keeps its values\n",
                     environmentScript.c_str());
        return false;
    }
    ReadKeys(environmentScript);
    Recompute();
    return true;
}

void Atmosphere::ReadKeys(const std::string& script)
{
    LuaEnv& lua = Singleton<LuaEnv>::Instance();
    // Fallbacks come from freshly built structs, not from the current members, so a missing key
    // returns to its default instead of keeping the previous level's value.
    AtmosphereParameters defaults;
    AtmosphereSun sunDefaults;
    float* const targets[kKeys] = {&m_parameters.inScatteringMultiplier, &m_parameters.extinctionMultiplier,
                                   &m_parameters.rayleighMultiplier,     &m_parameters.mieMultiplier,
                                   &m_parameters.henyeyGreensteinG,      &m_sun.theta,
                                   &m_sun.phi,                           &m_sun.intensity,
                                   &m_sun.turbidity};
    const float fallbacks[kKeys] = {defaults.inScatteringMultiplier, defaults.extinctionMultiplier,
                                    defaults.rayleighMultiplier,     defaults.mieMultiplier,
                                    defaults.henyeyGreensteinG,      sunDefaults.theta,
                                    sunDefaults.phi,                 sunDefaults.intensity,
                                    sunDefaults.turbidity};
    for (int key = 0; key < kKeys; ++key) {
        float value = fallbacks[key];
        if (!ReadNumber(lua, kKeyNames[key], value))
            std::fprintf(stderr, "Atmosphere: %s sets no number \"%s\"; it keeps its default %g\n", script.c_str(),
                         kKeyNames[key], static_cast<double>(value));
        *targets[key] = value;
    }
    // Runs after the loop, when all four sun values have been replaced.
    m_sun.Set(m_sun.theta, m_sun.phi, m_sun.intensity, m_sun.turbidity);
}

void Atmosphere::Recompute()
{
    const AtmosphereParameters& p = m_parameters;
    for (int i = 0; i < 3; ++i) {
        m_rayleigh[i] = p.rayleighMultiplier * p.rayleighTotal[i];
        m_rayleighAngular[i] = p.rayleighMultiplier * p.rayleighAngular[i];
        m_mie[i] = p.mieMultiplier * p.mieTotal[i];
        m_mieAngular[i] = p.mieMultiplier * p.mieAngular[i];
        m_sum[i] = m_rayleigh[i] + m_mie[i];
        m_inverseSum[i] = 1.0f / m_sum[i];
        m_terrainReflectance[i] = kTerrainReflectance[i] * m_reflectanceScale;
    }
    const float g = p.henyeyGreensteinG;
    // The parts of the Henyey-Greenstein phase function that do not depend on the angle: g = 0.8
    // gives 0.36, 1.64 and 1.6.
    m_phaseTerms[0] = 1.0f - g * g;
    m_phaseTerms[1] = 1.0f + g * g;
    m_phaseTerms[2] = 2.0f * g;
    m_constants[0] = 1.0f;
    m_constants[1] = 1.442695f;  // 1 / ln 2
    m_constants[2] = 0.5f;
    // Taken from the scaled reflectance, so it has to follow the loop above.
    m_constants[3] = m_terrainReflectance[0];
    m_termMultipliers[0] = p.inScatteringMultiplier;
    m_termMultipliers[1] = p.extinctionMultiplier;
    m_termMultipliers[2] = 0.0f;
}

}  // namespace tessel
