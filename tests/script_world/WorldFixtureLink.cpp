// The suite runs on the world suite's headless fixture, the units suite's server tick and the projectiles suite's
// ground.
#include "../world/WorldFixture.cpp"
