#pragma once
// The scattering constants of a level's atmosphere: how strongly the in-scattered light, the extinction and the
// two kinds of scattering (Rayleigh by the air, Mie by haze) count, the haze's phase asymmetry, and the physical
// scattering coefficients of each kind per colour channel (per metre, for red, green and blue light).
namespace tessel {

struct AtmosphereParameters {
    float inScatteringMultiplier;
    float extinctionMultiplier;
    float rayleighMultiplier;
    float mieMultiplier;
    float henyeyGreensteinG;
    float rayleighTotal[3];
    float rayleighAngular[3];
    float mieTotal[3];
    float mieAngular[3];

    AtmosphereParameters() { SetDefaults(); }
    void SetDefaults();
};

}  // namespace tessel
