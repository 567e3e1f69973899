#pragma once
// One change to the game world on behalf of a player or a rule: an event type (the value of a
// Lua global such as "MOVE_ORDER") and three script values whose meaning depends on the type.
// Copying copies the three references; destroying releases them.
//
// Values are read back as ints (a Lua number truncated toward zero) or as vectors; a value of the
// wrong kind throws BadEventValue, so the event that carries it can be dropped.
#include "core/Math/Vector3.h"

#include <stdexcept>
#include <string>

#include <luabind/object.hpp>

class BadEventValue : public std::runtime_error {
public:
    explicit BadEventValue(const std::string& what) : std::runtime_error(what) {}
};

struct Event {
    // Type "BAD_STATE" with the number -1 in a, b and c.
    Event();
    Event(int type, const luabind::object& a, const luabind::object& b, const luabind::object& c);

    int type;
    luabind::object a;
    luabind::object b;
    luabind::object c;

    // Script values made in the program's Lua state, for events produced by native code.
    static luabind::object Value(int number);
    static luabind::object Value(float number);
    static luabind::object Value(const math::Vector3& vector);
    // The number "BAD_STATE" reads as: the filler of a value the type does not use.
    static luabind::object Filler();

    static int ToInt(const luabind::object& value);
    static float ToFloat(const luabind::object& value);
    // A vector value, or a table {x, y, z} / {x = , y = , z = } of numbers.
    static math::Vector3 ToVector(const luabind::object& value);
};
