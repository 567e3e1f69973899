// The projectiles suite's fixture: a null device, the generated media and a ground.
#include "../projectiles/ProjectileFixture.cpp"
