#pragma once
// The sun of a level's atmosphere: where it stands (zenith angle theta and azimuth phi, in radians), how bright it
// is and how hazy the air is (turbidity), and what the shaders take from that: the direction towards the sun and
// the colour of its light after the air between it and the ground took its share.
//
// The changed flag says a value was written since the direction or the colour was last worked out; it is raised
// at construction and by every write, and computing either one lowers it.
namespace tessel {

class AtmosphereSun {
public:
    float theta = 1.47f;
    float phi = 1.57f;
    float intensity = 100.0f;
    float turbidity = 8.0f;

    // Writes the four values and raises the changed flag.
    void Set(float theta, float phi, float intensity, float turbidity);

    // (sin theta cos phi, cos theta, sin theta sin phi, 1), kept in the sun.
    const float* GetDirection();
    // (red, green, blue, 1): the share of each wavelength that gets through the air, kept in the sun.
    const float* ComputeColor();
    // The colour with the intensity in place of its 1, kept in the sun (the colour is computed afresh).
    const float* GetColorIntensity();

    bool IsChanged() const { return m_changed; }

private:
    float m_direction[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float m_colour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float m_colourIntensity[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool m_changed = true;
};

}  // namespace tessel
