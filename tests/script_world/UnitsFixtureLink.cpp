// The units suite's fixture: statuses, formations and the server's tick.
#include "../units/UnitsFixture.cpp"
