/*
 * Opens the dialog system to Lua: scripts get the manager from GetDlgMgr, create dialogs through
 * it and fill them with the Add operations. Coordinates for placing controls pass through small
 * wrappers that refuse values that are not finite before the control or dialog sees them. luabind
 * must already be open on the state.
 */
#include "GUIBindings.h"

#include "core/GUI/DXButton.h"
#include "core/GUI/DXCheckBoxGroup.h"
#include "core/GUI/DXDialog.h"
#include "core/GUI/DXDialogManager.h"
#include "core/GUI/DXDropList.h"
#include "core/GUI/DXEditBox.h"
#include "core/GUI/DXListBox.h"
#include "core/GUI/DXRadioGroup.h"
#include "core/GUI/DXSlider.h"
#include "core/GUI/DXSpriteSheet.h"
#include "core/GUI/DXStaticText.h"
#include "core/GUI/DXVScrollbar.h"
#include "core/Singleton.h"

#include <luabind/luabind.hpp>

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace tessel {
namespace {

DXDialogManager* GetDlgMgr()
{
    // A plain pointer, so Lua does not own the manager and never deletes it.
    return &Singleton<DXDialogManager>::Instance();
}

// A place no pixel can hold (0/0, 1/0 from a script) is the script's error, raised in the calling script.
void CheckFinite(const char* what, float x, float y, float z = 0.0f)
{
    // Callers with only two coordinates leave z at 0, which always passes.
    if (std::isfinite(x) && std::isfinite(y) && std::isfinite(z))
        return;
    std::ostringstream message;
    message << "GUI: " << what << " must be finite numbers (got " << x << ", " << y << ", " << z << ")";
    // luabind catches the exception and turns its text into a Lua error.
    throw std::invalid_argument(message.str());
}

// An Add operation for scripts: the fractions checked, then the dialog's own operation.
template <auto Add, class... Rest>
auto ScriptAdd(DXDialog& dialog, int id, float x, float y, Rest... rest)
{
    // Add is fixed at compile time, so every binding gets a function of its own. Rest names the
    // argument types after y, from which luabind converts the script's values.
    CheckFinite("a control's place on the screen", x, y);
    return (dialog.*Add)(id, x, y, rest...);
}

void SetPosition(DXControl& control, const math::Vector3& position)
{
    // The check comes first, so a refused position leaves the control where it was.
    CheckFinite("a control's position", position.x, position.y, position.z);
    control.SetPosition(position);
}

// A copy: the script's vector does not refer into the control.
math::Vector3 GetPosition(const DXControl& control)
{
    return control.GetPosition();
}

// Holds what every control offers; classes registered with DXControl as their base inherit these
// methods in Lua.
luabind::scope ControlBase()
{
    using namespace luabind;
    return class_<DXControl>("DXControl")
        .def("SetID", &DXControl::SetID)
        .def("SetWidth", &DXControl::SetWidth)
        .def("SetHeight", &DXControl::SetHeight)
        .def("SetPosition", &SetPosition)
        .def("SetVisible", &DXControl::SetVisible)
        .def("GetWidth", &DXControl::GetWidth)
        .def("GetHeight", &DXControl::GetHeight)
        .def("GetPosition", &GetPosition);
}

luabind::scope Dialog()
{
    using namespace luabind;
    using Text = const std::string&;
    // The types after each operation are its arguments beyond id, x and y: AddEditBox takes one
    // whole number more, AddSlider four, AddRadioGroup none.
    return class_<DXDialog, DXControl>("DXDialog")
        .def("ShowBoundingBox", &DXDialog::ShowBoundingBox)
        .def("SetVisible", &DXDialog::SetVisible)
        .def("AddStaticText", &ScriptAdd<&DXDialog::AddStaticText, Text>)
        .def("AddButton", &ScriptAdd<&DXDialog::AddButton, Text>)
        .def("AddCustomButton", &ScriptAdd<&DXDialog::AddCustomButton, Text, Text>)
        .def("AddRadioGroup", &ScriptAdd<&DXDialog::AddRadioGroup>)
        .def("AddCheckBoxGroup", &ScriptAdd<&DXDialog::AddCheckBoxGroup>)
        .def("AddEditBox", &ScriptAdd<&DXDialog::AddEditBox, int>)
        .def("AddVScrollbar", &ScriptAdd<&DXDialog::AddVScrollbar, int, int, int, int>)
        .def("AddListBox", &ScriptAdd<&DXDialog::AddListBox, int, int>)
        .def("AddDropList", &ScriptAdd<&DXDialog::AddDropList, int, int>)
        .def("AddSlider", &ScriptAdd<&DXDialog::AddSlider, int, int, int, int>);
}

luabind::scope Manager()
{
    using namespace luabind;
    // None of these classes has a constructor here, so scripts cannot make a second manager.
    return class_<DXDialogManager>("DXDialogManager")
               .def("AddSpriteSheet", &DXDialogManager::AddSpriteSheet)
               .def("CreateDlg", &DXDialogManager::CreateDlg),
           class_<DXSpriteSheet>("DXSpriteSheet"), def("GetDlgMgr", &GetDlgMgr);
}

}  // namespace

void RegisterDialogBindings(lua_State* state)
{
    // The order matters: DXControl has to be registered before DXDialog, which names it as its
    // base.
    luabind::module(state)[ControlBase(), Dialog(), Manager()];
}

}  // namespace tessel
