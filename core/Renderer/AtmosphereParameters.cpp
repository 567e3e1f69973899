/*
 * Fills a new parameter set with its default scattering values.
 */
#include "core/Renderer/AtmosphereParameters.h"

namespace tessel {

namespace {

void Copy(float (&to)[3], float r, float g, float b)
{
    to[0] = r;
    to[1] = g;
    to[2] = b;
}

}  // namespace

void AtmosphereParameters::SetDefaults()
{
    inScatteringMultiplier = 1.0f;
    extinctionMultiplier = 1.0f;
    rayleighMultiplier = 1.0f;
    // The Mie totals below are roughly 400 to 800 times the Rayleigh ones; 0.01 cuts that to 4 to
    // 8.
    mieMultiplier = 0.01f;
    henyeyGreensteinG = 0.8f;
    Copy(rayleighTotal, 6.955496e-6f, 1.1761114e-5f, 2.4387849e-5f);
    Copy(rayleighAngular, 4.1509335e-7f, 7.0193983e-7f, 1.4555425e-6f);
    Copy(mieTotal, 0.0057405969f, 0.0073996866f, 0.010514312f);
    Copy(mieAngular, 0.0013337875f, 0.0017344576f, 0.002497619f);
}

}  // namespace tessel
