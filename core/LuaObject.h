#pragma once
// Native values as Lua values of the program's state, for event records and arguments of script
// calls:  EventManager::AddEvent(type, tessel::MakeLuaObject(unitId), tessel::MakeLuaObject(pos));
// Every object must be destroyed before the state is closed. A Vector3 needs the math classes
// registered with Lua (RegisterEngineLuaBindings) before the first call.
#include "core/Math/Vector3.h"

#include <luabind/object.hpp>

namespace tessel {

luabind::object MakeLuaObject(int value);
luabind::object MakeLuaObject(unsigned value);  // a Lua number
luabind::object MakeLuaObject(const math::Vector3& value);  // a copy, as the bound "Vector3"

}  // namespace tessel
