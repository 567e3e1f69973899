#include "InputBindings.h"

#include "core/Input/Input.h"
#include "core/Input/Key.h"

#include <luabind/luabind.hpp>

namespace tessel {

// Out-of-range codes and modifiers are refused (and named) by the action map itself.
void RegisterInputBindings(lua_State* state)
{
    using namespace luabind;
    module(state)[class_<Input>("Input")
                      .def("MapActionToKey", &Input::MapActionToKey)
                      .def("MapActionToMouse", &Input::MapActionToMouse)
                      .def("MapActionToMouseUp", &Input::MapActionToMouseUp),
                  class_<Key>("Key").def(constructor<int, int, int>())];
}

}  // namespace tessel
