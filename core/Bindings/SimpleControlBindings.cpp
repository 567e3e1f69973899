/*
 * Registers the simple GUI controls as Lua classes derived from DXControl, in one luabind call. A
 * small wrapper stands in for one method whose result scripts should not receive.
 */
#include "GUIBindings.h"

#include "core/GUI/DXButton.h"
#include "core/GUI/DXCheckBox.h"
#include "core/GUI/DXCheckBoxGroup.h"
#include "core/GUI/DXEditBox.h"
#include "core/GUI/DXRadioButton.h"
#include "core/GUI/DXRadioGroup.h"
#include "core/GUI/DXStaticText.h"

#include <luabind/luabind.hpp>

namespace tessel {
namespace {

// Scripts add boxes for their side effect; the box is the group's to hand out.
void AddBox(DXCheckBoxGroup& group, int id)
{
    group.AddBox(id);
}

}  // namespace

// DXControl must already be registered on this state, which RegisterGUIBindings ensures by calling
// RegisterDialogBindings first. Classes listed without methods still matter: the entry gives
// luabind the type and its base, so scripts can use the control through what DXControl offers.
void RegisterSimpleControlBindings(lua_State* state)
{
    using namespace luabind;
    module(state)[class_<DXButton, DXControl>("DXButton"),
                  class_<DXStaticText, DXControl>("DXStaticText").def("SetTextColor", &DXStaticText::SetTextColor),
                  class_<DXEditBox, DXControl>("DXEditBox"),
                  class_<DXCheckBox, DXControl>("DXCheckBox"),
                  class_<DXCheckBoxGroup, DXControl>("DXCheckBoxGroup").def("AddBox", &AddBox),
                  class_<DXRadioButton, DXControl>("DXRadioButton")
                      .def("Select", &DXRadioButton::Select)
                      .def("Unselect", &DXRadioButton::Unselect),
                  class_<DXRadioGroup, DXControl>("DXRadioGroup")
                      .def("AddRadio", &DXRadioGroup::AddRadio)
                      .def("SetSelected", &DXRadioGroup::SetSelected)];
}

}  // namespace tessel
