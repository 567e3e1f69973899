#include "core/Renderer/AtmosphereSun.h"

#include <algorithm>
#include <cmath>

namespace tessel {

namespace {

constexpr float kDegreesPerRadian = 57.295776f;
// The air-mass fit grows without bound as the sun reaches this zenith angle (in degrees) and has no real value
// past it; a sun below the horizon takes the colour it has just before.
constexpr float kAirMassLimitDegrees = 93.885f;
constexpr float kLowestSunDegrees = 93.8f;
// Red, green and blue light, in micrometres.
constexpr float kWavelengths[3] = {0.65f, 0.57f, 0.475f};

// How much air the sunlight crosses, relative to the sun at the zenith.
float RelativeAirMass(float theta)
{
    float degrees = std::min(theta * kDegreesPerRadian, kLowestSunDegrees);
    float radians = degrees / kDegreesPerRadian;
    return 1.0f / (std::cos(radians) + 0.15f * std::pow(kAirMassLimitDegrees - degrees, -1.253f));
}

}  // namespace

void AtmosphereSun::Set(float newTheta, float newPhi, float newIntensity, float newTurbidity)
{
    theta = newTheta;
    phi = newPhi;
    intensity = newIntensity;
    turbidity = newTurbidity;
    m_changed = true;
}

const float* AtmosphereSun::GetDirection()
{
    m_direction[0] = std::sin(theta) * std::cos(phi);
    m_direction[1] = std::cos(theta);
    m_direction[2] = std::sin(theta) * std::sin(phi);
    m_direction[3] = 1.0f;
    m_changed = false;
    return m_direction;
}

const float* AtmosphereSun::ComputeColor()
{
    const float beta = 0.04608366f * turbidity - 0.04586026f;  // the haze's share of the extinction
    const float airMass = RelativeAirMass(theta);
    for (int channel = 0; channel < 3; ++channel) {
        const float lambda = kWavelengths[channel];
        const float aerosol = std::exp(-beta * std::pow(lambda, -1.3f) * airMass);
        const float rayleigh = std::exp(-0.008735f * std::pow(lambda, -4.08f) * airMass);
        m_colour[channel] = rayleigh * aerosol;
    }
    m_colour[3] = 1.0f;
    m_changed = false;
    return m_colour;
}

const float* AtmosphereSun::GetColorIntensity()
{
    const float* colour = ComputeColor();
    std::copy(colour, colour + 3, m_colourIntensity);
    m_colourIntensity[3] = intensity;
    return m_colourIntensity;
}

}  // namespace tessel
