// The match suite runs on the world suite's headless fixture.
#include "../world/WorldFixture.cpp"
