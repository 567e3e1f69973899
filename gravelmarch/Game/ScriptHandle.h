#pragma once
// How a game object (or a projectile) is handed to scripts. A script may keep what it was given (in
// a table, in a global) and use it after the object has left the world; the object's memory is gone
// by then. So scripts never hold a raw pointer: they hold a handle that shares the object's life
// token (GetScriptLife, a shared pointer to a pointer to the object), which the object clears as it
// is destroyed. A call through the handle of a live object reaches it as
// before, with every method of its class; a call through the handle of a removed object matches no
// method, so Lua raises an error ("No matching overload found") that the script's caller reports,
// and nothing reads freed memory.
//
// Push with luabind as a value: luabind::call_function<void>(f, ScriptHandle<T>(object)), or return
// one from a bound function. A null object, like a removed one at the time of the push, becomes nil.
//
// A part an object owns and frees with itself (its render node) goes to scripts the same way, under the
// owner's token: ScriptHandle<tessel::RenderNode, IBaseObject>(node, object) reaches the node while the
// object lives and nothing once it is gone.
#include "gravelmarch/Game/IBaseObject.h"

#include <memory>
#include <utility>

#include <luabind/luabind.hpp>

template <class T, class Owner = T>
class ScriptHandle {
public:
    explicit ScriptHandle(T* object) : ScriptHandle(object, object) {}
    ScriptHandle(T* part, Owner* owner)
        : m_object(part), m_life(part != nullptr && owner != nullptr ? owner->GetScriptLife() : nullptr)
    {
    }

    // The object (or part) while its owner lives, else null.
    T* Get() const { return m_life && *m_life != nullptr ? m_object : nullptr; }

private:
    T* m_object;
    decltype(std::declval<Owner&>().GetScriptLife()) m_life;
};

template <class T, class Owner>
T* get_pointer(const ScriptHandle<T, Owner>& handle)
{
    return handle.Get();
}

namespace luabind {
namespace detail {

// What a script's value of a handle holds. luabind's own holder answers a null pointer as a match,
// so a method would run on a null object; this one answers no match once the object is gone.
template <class T, class Owner>
class pointer_holder<ScriptHandle<T, Owner>, void const> : public instance_holder {
public:
    pointer_holder(ScriptHandle<T, Owner> handle, class_id dynamicId, void* dynamicPointer)
        : instance_holder(false), m_handle(std::move(handle)), m_dynamicId(dynamicId), m_dynamicPointer(dynamicPointer)
    {
    }

    std::pair<void*, int> get(cast_graph const& casts, class_id target) const override
    {
        if (target == registered_class<ScriptHandle<T, Owner>>::id)
            return std::pair<void*, int>(&m_handle, 0);
        T* object = m_handle.Get();
        if (object == nullptr)
            return std::pair<void*, int>(nullptr, -1);
        return casts.cast(object, registered_class<T>::id, target, m_dynamicId, m_dynamicPointer);
    }

    void release() override { throw std::runtime_error("a script cannot take ownership of a game object"); }

private:
    mutable ScriptHandle<T, Owner> m_handle;
    class_id m_dynamicId;
    void* m_dynamicPointer;
};

}  // namespace detail
}  // namespace luabind
