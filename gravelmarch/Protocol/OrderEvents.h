#pragma once
// How the client's kinds hand what the server sent on to the client's world: orders become posted
// events (which a client's world only queues; the authority is the one that works them off), and
// casts go to the spell casting hook of the events code.
#include <string>

#include "gravelmarch/Game/Event.h"

// Posts the event of the order whose type is the Lua global typeGlobal (values: Event::Value and
// Event::Filler).
void PostOrderEvent(const std::string& typeGlobal, const luabind::object& a, const luabind::object& b,
                    const luabind::object& c);
// The point (x, 0, z) as an event value.
luabind::object GroundPoint(float x, float z);

// False when no spell manager is plugged in or it refused the cast.
bool CastOnTarget(int player, int spellType, int targetId);
bool CastAtPosition(int player, int spellType, float x, float z);
