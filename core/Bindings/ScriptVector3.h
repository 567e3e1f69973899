#pragma once
// A vector a bound function hands to scripts as a copy they may keep (a position, a target point).
// The copy lives inside the script's Vector3 object itself, so a read makes that object and nothing
// else; luabind's own way of returning a Vector3 puts the copy, and the holder of it, on the heap:
// two allocations and two frees per read on the scripts' hottest paths. Scripts cannot tell the two
// apart: the object is of the registered class Vector3, with its fields and operators, and error
// messages name it so.
//
//   tessel::ScriptVector3 GetPosition(const IBaseObject& object) { return tessel::ScriptVector3(object.GetPosition()); }
//   class_<IBaseObject>("IBaseObject").def("GetPosition", &GetPosition)
#include "core/Math/Vector3.h"

#include <luabind/detail/format_signature.hpp>
#include <luabind/detail/inheritance.hpp>
#include <luabind/detail/instance_holder.hpp>
#include <luabind/detail/object_rep.hpp>
#include <luabind/luabind.hpp>

#include <new>
#include <stdexcept>
#include <utility>

namespace tessel {

struct ScriptVector3 {
    explicit ScriptVector3(const math::Vector3& v) : value(v) {}
    math::Vector3 value;
};

namespace script_vector_detail {

// Holds the vector by value; small enough for the buffer inside the Lua object.
class VectorHolder : public luabind::detail::instance_holder {
public:
    explicit VectorHolder(const math::Vector3& value) : instance_holder(false), m_value(value) {}

    std::pair<void*, int> get(luabind::detail::cast_graph const& casts, luabind::detail::class_id target) const override
    {
        const luabind::detail::class_id own = luabind::detail::registered_class<math::Vector3>::id;
        if (target == own)
            return std::pair<void*, int>(&m_value, 0);
        return casts.cast(&m_value, own, target, own, &m_value);
    }

    void release() override { throw std::runtime_error("a script's copy of a vector cannot be adopted"); }

private:
    mutable math::Vector3 m_value;
};

// Pushes a new instance of the registered Vector3 class holding the value.
inline void Push(lua_State* state, const math::Vector3& value)
{
    lua_rawgetp(state, LUA_REGISTRYINDEX, &luabind::detail::class_map_tag);
    const auto& classes = *static_cast<const luabind::detail::class_map*>(lua_touserdata(state, -1));
    lua_pop(state, 1);
    luabind::detail::class_rep* vectorClass = classes.get(luabind::detail::registered_class<math::Vector3>::id);
    if (vectorClass == nullptr)
        throw std::runtime_error("Trying to use unregistered class");
    luabind::detail::object_rep* instance = luabind::detail::push_new_instance(state, vectorClass);
    // luabind keeps 32 bytes inside each object for its holder; a larger one would go to the heap.
    static_assert(sizeof(VectorHolder) <= 32, "the vector must fit inside the Lua object");
    void* storage = instance->allocate(sizeof(VectorHolder));
    instance->set_instance(new (storage) VectorHolder(value));
}

}  // namespace script_vector_detail
}  // namespace tessel

namespace luabind {

template <>
struct default_converter<tessel::ScriptVector3> : native_converter_base<tessel::ScriptVector3> {
    // Only ever returned to scripts, never taken from them.
    static int compute_score(lua_State*, int) { return -1; }
    tessel::ScriptVector3 from(lua_State*, int) { return tessel::ScriptVector3(math::Vector3()); }
    void to(lua_State* state, const tessel::ScriptVector3& vector) { tessel::script_vector_detail::Push(state, vector.value); }
};

namespace detail {

// Signatures in error messages read as they did with a plain Vector3.
template <>
struct type_to_string<tessel::ScriptVector3> {
    static void get(lua_State* state)
    {
        const std::string name = get_class_name(state, typeid(math::Vector3));
        lua_pushlstring(state, name.c_str(), name.size());
    }
};

}  // namespace detail
}  // namespace luabind
