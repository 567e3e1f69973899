#include "../units/UnitsFixture.cpp"
