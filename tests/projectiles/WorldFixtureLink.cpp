// The projectiles suite runs on the world suite's headless fixture and the units suite's server tick.
#include "../world/WorldFixture.cpp"
