#include "../projectiles/ProjectileFixture.cpp"
