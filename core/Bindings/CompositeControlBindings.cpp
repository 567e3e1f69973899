/*
 * Makes the scrollbars, lists and slider known to Lua as kinds of DXControl. That base must
 * already be registered, which RegisterDialogBindings does, so it has to run first.
 */
#include "GUIBindings.h"

#include "core/GUI/DXDropList.h"
#include "core/GUI/DXHScrollbar.h"
#include "core/GUI/DXListBox.h"
#include "core/GUI/DXListItem.h"
#include "core/GUI/DXSlider.h"
#include "core/GUI/DXVScrollbar.h"

#include <luabind/luabind.hpp>

namespace tessel {
namespace {

// Scripts add rows for their side effect; rows stay the list's.
template <class List>
void AddItem(List& list, int id, const std::string& text)
{
    list.AddItem(id, text);
}

}  // namespace

void RegisterCompositeControlBindings(lua_State* state)
{
    using namespace luabind;
    // Only DXHScrollbar has a constructor for scripts; objects of the other classes have to come
    // from C++ calls.
    module(state)[class_<DXVScrollbar, DXControl>("DXVScrollbar"),
                  class_<DXHScrollbar, DXControl>("DXHScrollbar").def(constructor<>()),
                  class_<DXListItem, DXControl>("DXListItem"),
                  class_<DXListBox, DXControl>("DXListBox").def("AddItem", &AddItem<DXListBox>),
                  class_<DXDropList, DXControl>("DXDropList").def("AddItem", &AddItem<DXDropList>),
                  class_<DXSlider, DXControl>("DXSlider")];
}

}  // namespace tessel
