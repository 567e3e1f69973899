#include "GUIBindings.h"

namespace tessel {

// The control base comes first: luabind needs a base registered before the classes derived from it.
void RegisterGUIBindings(lua_State* state)
{
    RegisterDialogBindings(state);
    RegisterSimpleControlBindings(state);
    RegisterCompositeControlBindings(state);
}

}  // namespace tessel
