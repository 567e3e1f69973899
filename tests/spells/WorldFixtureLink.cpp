// The spells suite runs on the world suite's headless fixture, the units suite's managers and the projectiles
// suite's ground and media.
#include "../world/WorldFixture.cpp"
