// The atmosphere's values for the shaders: the defaults, the values derived from them, the sun's direction and
// colour for two positions of the sun against values worked out here in double precision, and what the
// environment script does to them.
#include "MaterialsFixture.h"

#include "core/Renderer/Atmosphere.h"

#include <cmath>

namespace {

using materialstest::MaterialsTest;

// One position of the sun and the state of the air. Theta is measured from the zenith and phi
// around the vertical, both in radians; intensity ends up in the fourth component of the sun's
// colour, and turbidity feeds the haze term.
struct Sun {
    double theta, phi, intensity, turbidity;
};

// The sun's colour after the air, by the daylight model's three formulas.
std::array<double, 3> ReferenceColour(const Sun& sun)
{
    // Haze grows linearly with turbidity: 3 gives about 0.092 and 8 about 0.323.
    const double beta = 0.04608366 * sun.turbidity - 0.04586026;
    const double degrees = sun.theta * 180.0 / M_PI;
    // The path through the air relative to the zenith: theta 0.6 gives about 1.21 and theta 1.47
    // about 9.14. The base of the power must stay positive, so this reference holds only below
    // 93.885 degrees.
    const double airMass = 1.0 / (std::cos(sun.theta) + 0.15 * std::pow(93.885 - degrees, -1.253));
    // Micrometres, in the order red, green, blue. The first exponential weighs them by about 5.8
    // for red against 20.8 for blue, which is why a low sun turns red.
    const double wavelengths[3] = {0.65, 0.57, 0.475};
    std::array<double, 3> colour{};
    for (int i = 0; i < 3; ++i)
        colour[i] = std::exp(-0.008735 * std::pow(wavelengths[i], -4.08) * airMass) *
                    std::exp(-beta * std::pow(wavelengths[i], -1.3) * airMass);
    return colour;
}

// Checks three components only, so callers check a fourth one themselves. The relative part lets
// one helper serve values near 1e-5 and near 15000 alike; the absolute part leaves a little room
// when the expected value is 0.
void ExpectTriple(const float* actual, double x, double y, double z, double relative = 1e-5, double absolute = 1e-12)
{
    const double expected[3] = {x, y, z};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], relative * std::fabs(expected[i]) + absolute) << i;
}

// GoogleTest builds a new fixture for each test, so each starts with an atmosphere no script has
// touched. Within a test, repeated loads act on the same object.
class AtmosphereValues : public MaterialsTest {
protected:
    // Loads an environment script of that text, with what it reported.
    bool LoadScript(const std::string& text)
    {
        ::testing::internal::CaptureStderr();
        // Each call overwrites the same environment.effect, and the errors kept are those of the
        // latest load alone.
        const bool loaded = atmosphere.Load(WriteEffect("environment", text));
        errors = ::testing::internal::GetCapturedStderr();
        return loaded;
    }

    tessel::Atmosphere atmosphere;
    std::string errors;
};

TEST_F(AtmosphereValues, StartFromTheDefaults)
{
    ExpectTriple(atmosphere.GetBetaRay(), 6.955496e-6, 1.1761114e-5, 2.4387849e-5);
    ExpectTriple(atmosphere.GetBetaDashRay(), 4.1509335e-7, 7.0193983e-7, 1.4555425e-6);
    // The Mie values are written as 0.01 times a base because the default multiplier is already
    // applied to them.
    ExpectTriple(atmosphere.GetBetaMie(), 0.01 * 0.0057405969, 0.01 * 0.0073996866, 0.01 * 0.010514312);
    ExpectTriple(atmosphere.GetBetaDashMie(), 0.01 * 0.0013337875, 0.01 * 0.0017344576, 0.01 * 0.002497619);
    // The three terms for the default HGg of 0.8: 1 - 0.64, 1 + 0.64 and 2 * 0.8.
    ExpectTriple(atmosphere.GetHenyeyGreenstein(), 0.36, 1.64, 1.6);
    // The sum takes the Mie part after its 0.01 multiplier, so red is 6.955496e-6 + 5.7405969e-5,
    // and its reciprocal below is about 15537.
    const double sum[3] = {6.955496e-6 + 5.7405969e-5, 1.1761114e-5 + 7.3996866e-5, 2.4387849e-5 + 1.0514312e-4};
    ExpectTriple(atmosphere.GetBetaRayPlusMie(), sum[0], sum[1], sum[2]);
    ExpectTriple(atmosphere.GetOneOverBetaRayPlusMie(), 1.0 / sum[0], 1.0 / sum[1], 1.0 / sum[2]);
    ExpectTriple(atmosphere.GetConstants(), 1.0, 1.0 / std::log(2.0), 0.5);
    EXPECT_FLOAT_EQ(atmosphere.GetConstants()[3], 0.0138f);
    ExpectTriple(atmosphere.GetTerrainReflectance(), 0.0138, 0.0113, 0.008);
    ExpectTriple(atmosphere.GetTermMultipliers(), 1.0, 1.0, 0.0);
    EXPECT_EQ(*atmosphere.GetInScatteringScale(), 1.0f);
    EXPECT_EQ(*atmosphere.GetExtinctionScale(), 1.0f);
    EXPECT_EQ(*atmosphere.GetBetaRayScale(), 1.0f);
    EXPECT_EQ(*atmosphere.GetBetaDashMieScale(), 0.01f);
    // The flag starts raised, before any script is loaded.
    EXPECT_TRUE(atmosphere.GetSun().IsChanged());
}

class SunPositions : public AtmosphereValues, public ::testing::WithParamInterface<Sun> {};

TEST_P(SunPositions, GiveTheDirectionAndColourOfTheDaylightModel)
{
    const Sun& sun = GetParam();
    // The script sets all nine keys to numbers, because a key left out is reported and the check
    // for empty errors would then fail.
    ASSERT_TRUE(LoadScript("Theta = " + std::to_string(sun.theta) + " Phi = " + std::to_string(sun.phi) +
                           " Intensity = " + std::to_string(sun.intensity) +
                           " Turbidity = " + std::to_string(sun.turbidity) +
                           " InScatteringMultiplier = 1 ExtinctionMultiplier = 1 BetaRayMultiplier = 1"
                           " BetaMieMultiplier = 0.01 HGg = 0.8"))
        << errors;
    EXPECT_TRUE(errors.empty()) << errors;
    const float* direction = atmosphere.GetSunDirection();
    // Y is up. With phi 1.57 the x component is only about 0.0008, where a relative tolerance of
    // 1e-5 would demand more than float trigonometry gives; hence the absolute 1e-6.
    ExpectTriple(direction, std::sin(sun.theta) * std::cos(sun.phi), std::cos(sun.theta),
                 std::sin(sun.theta) * std::sin(sun.phi), 1e-5, 1e-6);
    EXPECT_EQ(direction[3], 1.0f);
    const std::array<double, 3> colour = ReferenceColour(sun);
    const float* withIntensity = atmosphere.GetSunColorIntensity();
    // For the low, hazy sun red comes to about 0.0036 and blue to about 0.00008.
    ExpectTriple(withIntensity, colour[0], colour[1], colour[2], 1e-4);
    // The fourth component carries the intensity here, while ComputeColor, checked last, puts 1
    // there.
    EXPECT_FLOAT_EQ(withIntensity[3], static_cast<float>(sun.intensity));
    EXPECT_GT(withIntensity[0], withIntensity[1]) << "red light gets through best";
    EXPECT_GT(withIntensity[1], withIntensity[2]);
    EXPECT_EQ(atmosphere.GetSun().ComputeColor()[3], 1.0f);
}

// A hazy sun about 84 degrees from the zenith, and a clearer one at about 34 degrees whose
// negative phi makes both x and z negative.
INSTANTIATE_TEST_SUITE_P(Atmosphere, SunPositions,
                         ::testing::Values(Sun{1.47, 1.57, 100.0, 8.0}, Sun{0.6, -2.0, 40.0, 3.0}));

TEST_F(AtmosphereValues, AtTheZenithTheSunIsStraightUp)
{
    // Phi is set to show that it has no effect here: the sine of 0 removes it from x and z, so
    // exact comparison is possible.
    ASSERT_TRUE(LoadScript("Theta = 0 Phi = 1.2"));
    const float* direction = atmosphere.GetSunDirection();
    EXPECT_EQ(direction[0], 0.0f);
    EXPECT_EQ(direction[1], 1.0f);
    EXPECT_EQ(direction[2], 0.0f);
    EXPECT_EQ(direction[3], 1.0f);
}

TEST_F(AtmosphereValues, LoadingRaisesTheChangedFlagAndComputingTheSunLowersIt)
{
    // Called only to lower the flag, which starts raised. Without it the check after the load
    // would pass even if loading never touched the flag.
    atmosphere.GetSunDirection();
    EXPECT_FALSE(atmosphere.GetSun().IsChanged());
    ASSERT_TRUE(LoadScript("Theta = 0.3"));
    EXPECT_TRUE(atmosphere.GetSun().IsChanged());
    atmosphere.GetSunColorIntensity();
    EXPECT_FALSE(atmosphere.GetSun().IsChanged());
}

TEST_F(AtmosphereValues, MultipliersScaleWhatTheyName)
{
    // The Mie multiplier replaces the default 0.01 instead of multiplying it, so the values below
    // are 0.5 times the base. HGg 0.5 gives 1 - 0.25, 1 + 0.25 and 2 * 0.5.
    ASSERT_TRUE(LoadScript("InScatteringMultiplier = 2 ExtinctionMultiplier = 3 BetaRayMultiplier = 4"
                           " BetaMieMultiplier = 0.5 HGg = 0.5"));
    ExpectTriple(atmosphere.GetBetaRay(), 4 * 6.955496e-6, 4 * 1.1761114e-5, 4 * 2.4387849e-5);
    ExpectTriple(atmosphere.GetBetaDashMie(), 0.5 * 0.0013337875, 0.5 * 0.0017344576, 0.5 * 0.002497619);
    ExpectTriple(atmosphere.GetHenyeyGreenstein(), 0.75, 1.25, 1.0);
    ExpectTriple(atmosphere.GetTermMultipliers(), 2.0, 3.0, 0.0);
}

TEST_F(AtmosphereValues, AScriptThatFailsLeavesEveryValueAsItWas)
{
    // A value other than the default 0.8, so that keeping it can be told from falling back to the
    // default.
    ASSERT_TRUE(LoadScript("HGg = 0.5"));
    // Lua compiles the whole text before running it, so the valid first line must not take effect
    // either; HGg 0.1 would make the first term 0.99.
    EXPECT_FALSE(LoadScript("HGg = 0.1\nthis is not Lua"));
    EXPECT_NE(errors.find("environment.effect"), std::string::npos) << errors;
    ExpectTriple(atmosphere.GetHenyeyGreenstein(), 0.75, 1.25, 1.0);
}

TEST_F(AtmosphereValues, AKeyTheScriptLeavesOutKeepsItsDefaultAndIsNamed)
{
    // Sets a value the second script leaves out, to show that each load starts again from the
    // defaults.
    ASSERT_TRUE(LoadScript("BetaMieMultiplier = 0.002 HGg = 0.7"));
    // The load still succeeds: a string that is no number is treated like a missing key, reported
    // and replaced by the default.
    ASSERT_TRUE(LoadScript("HGg = 0.6 BetaRayMultiplier = 'strong'"));
    EXPECT_NE(errors.find("\"BetaMieMultiplier\""), std::string::npos) << errors;
    EXPECT_NE(errors.find("\"BetaRayMultiplier\""), std::string::npos) << errors;
    EXPECT_EQ(errors.find("\"HGg\""), std::string::npos) << errors;
    EXPECT_EQ(*atmosphere.GetBetaDashMieScale(), 0.01f) << "not the previous script's value, nor 0";
    EXPECT_EQ(*atmosphere.GetBetaRayScale(), 1.0f);
    // If both multipliers had fallen to 0, the sum would be 0 and its reciprocal infinite.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(std::isfinite(atmosphere.GetOneOverBetaRayPlusMie()[i]));
}

TEST_F(AtmosphereValues, ASunBelowTheHorizonStillHasAColour)
{
    // ReferenceColour cannot serve here: 93.885 - 100.27 is negative, and its fractional power is
    // not a number. The test therefore asks only for finite values that are not negative.
    ASSERT_TRUE(LoadScript("Theta = 1.75"));  // about 100 degrees from the zenith
    const float* colour = atmosphere.GetSunColorIntensity();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(std::isfinite(colour[i])) << i;
        EXPECT_GE(colour[i], 0.0f);
    }
}

}  // namespace
