/*
 * Keeps each binding as a code and a kind in two parallel arrays, and edits them through a
 * three-state capture that Update advances one step per call. Load has to run first, since it
 * makes the capture map and the name table the later steps read. A pressed box moves kIdle to
 * kCapturing, PollCapture stores a free press and moves on to kApplying, and the next Update has
 * ApplyCapture copy it into the arrays and return to kIdle. Commit copies the arrays into Lua
 * tables for the scripts, which can call back into SaveKeyBinds; Apply only reads the arrays.
 */
#include "gravelmarch/Client/ControlBindings.h"

#include "core/GUI/DXDialog.h"
#include "core/GUI/DXEditBox.h"
#include "core/Input/DXInputManager.h"
#include "core/Input/Input.h"
#include "core/LuaEnv.h"
#include "core/LuaLookup.h"
#include "core/LuaStack.h"
#include "core/Singleton.h"
#include "gravelmarch/Client/InputFocus.h"
#include "gravelmarch/Client/KeyNames.h"
#include "gravelmarch/Client/MenuState.h"

#include <cstdio>

namespace {

// Box ids count from 1 and the arrays from 0, so box 5 edits entry 4.
constexpr int kFirstBox = 1;
constexpr int kParkedCursor = -1000;

// Both ends of the box range are script globals, looked up anew at each call. Code that indexes
// the arrays with such an id checks it against kFirstBox and kBindingCount first.
int FirstBoxId()
{
    return tessel::GetLuaInt("GUI_OPTIONS_PLAYER_FORWARD");
}

int LastBoxId()
{
    return tessel::GetLuaInt("GUI_OPTIONS_CAMERA_LOOK");
}

// Binding i of a table argument as a binding; -1 entries where it is not a number.
KeyBinding EntryOf(lua_State* state, int table, int kindTable, int i)
{
    KeyBinding binding;
    lua_rawgeti(state, table, i);
    // The strict type test matters: Lua would convert the string "17" to a number, but here it
    // counts as not a number.
    if (lua_type(state, -1) == LUA_TNUMBER)
        binding.code = tessel::TruncateToward0<int>(lua_tonumber(state, -1));
    lua_rawgeti(state, kindTable, i);
    if (lua_type(state, -1) == LUA_TNUMBER)
        binding.kind = tessel::TruncateToward0<int>(lua_tonumber(state, -1));
    lua_pop(state, 2);
    return binding;
}

// saveKeyBinds(keyBinds, inputType): writes the file; raises the reason when it cannot.
void SaveTables(lua_State* state, char* message, std::size_t size)
{
    // An empty message is how SaveKeyBinds recognises success, so it must be set before any
    // return.
    message[0] = '\0';
    if (!lua_istable(state, 1) || !lua_istable(state, 2)) {
        std::snprintf(message, size, "saveKeyBinds(keyBinds, inputType) takes two tables");
        return;
    }
    KeyBindingFile::Set bindings;
    // All the bindings are checked before the file is touched, so one bad entry leaves the earlier
    // file as it was.
    for (int i = 1; i <= KeyBindingFile::kCount; ++i) {
        bindings[i - 1] = EntryOf(state, 1, 2, i);
        if (!KeyBindingFile::IsValid(bindings[i - 1])) {
            std::snprintf(message, size, "key binding %d (code %d, kind %d) is not a key or mouse button; nothing written",
                          i, bindings[i - 1].code, bindings[i - 1].kind);
            return;
        }
    }
    std::string writtenTo, why;
    if (!KeyBindingFile::Save(bindings, writtenTo, why))
        std::snprintf(message, size, "the key bindings were not written: %s", why.c_str());
    else
        std::fprintf(stderr, "Client: key bindings written to %s\n", writtenTo.c_str());
}

int SaveKeyBinds(lua_State* state)
{
    // No C++ object may be alive when luaL_error unwinds this frame.
    char message[768];
    SaveTables(state, message, sizeof message);
    // luaL_error formats the text into a Lua string before it jumps out, so a buffer in this frame
    // is enough.
    if (message[0] != '\0')
        return luaL_error(state, "%s", message);
    return 0;
}

}  // namespace

// The names stay empty until InitKeyNames fills them. This object owns the array and the
// destructor frees it, which is why the class cannot be copied.
ControlBindings::ControlBindings() : keyNames(new std::string[kKeyNameCount])
{
    for (int i = 0; i < kBindingCount; ++i)
        bindingCodes[i] = bindingKinds[i] = -1;
}

ControlBindings::~ControlBindings()
{
    delete[] keyNames;
}

void ControlBindings::KeyBindEvent::operator()(tessel::DXControl* sender, int event, int, int) const
{
    if (sender == nullptr || MenuState::IsControl(sender, "GUI_KEYBIND_NOUSE"))
        return;
    if (event == tessel::EVENT_CHAR_TYPED || event == tessel::EVENT_EDIT_KEY)
        if (auto* box = dynamic_cast<tessel::DXEditBox*>(sender))
            box->SetText("");
}

KeyBindingFile::Set ControlBindings::Defaults()
{
    return {KeyBinding{0x11, kKindKey}, KeyBinding{0x1F, kKindKey}, KeyBinding{0x1E, kKindKey},
            KeyBinding{0x20, kKindKey}, KeyBinding{3, kKindMouse}};
}

tessel::DXDialog* ControlBindings::Dialog()
{
    return MenuState::FindDialog("GUI_OPTIONS_DIALOG");
}

// Null when the dialog or the control is missing, or when the control is no edit box; Show accepts
// that null, other callers test for it.
tessel::DXEditBox* ControlBindings::Box(int id)
{
    tessel::DXDialog* dialog = Dialog();
    return dialog != nullptr ? dynamic_cast<tessel::DXEditBox*>(dialog->GetControl(id)) : nullptr;
}

void ControlBindings::Show(tessel::DXEditBox* box, const std::string& text)
{
    if (box == nullptr)
        return;
    box->SetText(text);
    box->SetCaret(static_cast<int>(text.size()));
}

const std::string& ControlBindings::GetKeyName(int index) const
{
    // Static, so that the reference returned for an index outside 0..240 outlives the call.
    static const std::string none;
    return index >= 0 && index < kKeyNameCount ? keyNames[index] : none;
}

const std::string& ControlBindings::NameOf(int code, int kind) const
{
    // Keys and mouse buttons share one name table, with the buttons shifted up by kMouseBase. An
    // unbound code of -1 with kind -1 falls outside the table and gives the empty name.
    return GetKeyName(kind == kKindMouse ? code + KeyNames::kMouseBase : code);
}

void ControlBindings::Load()
{
    if (tessel::DXDialog* dialog = Dialog())
        dialog->SetCallback(KeyBindEvent());
    tessel::DXInputManager& inputs = tessel::Singleton<tessel::DXInputManager>::Instance();
    captureInput = inputs.CreateInput();
    // Each action number equals its key code, so PollCapture can turn a pressed action back into a
    // code without a table.
    for (int action = 1; action <= kLastKeyAction; ++action)
        captureInput->MapActionToKey(action, tessel::Key(action, 0, 0));
    for (int i = 0; i < kBindingCount; ++i)
        bindingCodes[i] = bindingKinds[i] = -1;
    // Buttons follow the keys: action 238 is button 1 (238 - 237) and action 240 is button 3.
    for (int action = kFirstButtonAction; action <= kLastButtonAction; ++action)
        captureInput->MapActionToMouse(action, tessel::Key(action - kLastKeyAction, 0, 0));
    // Must come before UseBindings and UseDefaults, which show names from this table; otherwise
    // the boxes would be filled with empty text.
    InitKeyNames();
    if (tessel::DXDialog* dialog = Dialog())
        for (int id = FirstBoxId(); id <= LastBoxId(); ++id)
            if (tessel::DXControl* box = dialog->GetControl(id))
                box->SetConsumeInput(false);
    tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
    if (lua.GetState() != nullptr)
        lua_register(lua.GetState(), kSaveFunction, &SaveKeyBinds);
    KeyBindingFile::Set read;
    std::string why;
    if (KeyBindingFile::Load(read, why)) {
        UseBindings(read);
    } else {
        std::fprintf(stderr, "Client: the key bindings were not read (%s); the default bindings are used\n",
                     why.c_str());
        UseDefaults();
    }
}

void ControlBindings::InitKeyNames()
{
    for (int i = 0; i < kKeyNameCount; ++i)
        keyNames[i] = KeyNames::Of(i);
}

void ControlBindings::UseDefaults()
{
    const KeyBindingFile::Set defaults = Defaults();
    for (int i = 0; i < kBindingCount; ++i)
        bindingCodes[i] = defaults[i].code;
    for (int id = FirstBoxId(); id <= LastBoxId(); ++id) {
        if (id >= kFirstBox && id <= kBindingCount)
            bindingKinds[id - kFirstBox] = kKindKey;
        if (id >= kFirstBox && id <= kBindingCount)
            Show(Box(id), NameOf(bindingCodes[id - kFirstBox], kKindKey));
    }
    // The loop above treated the last binding as a key too. Its text and kind are replaced here,
    // so this has to stay after the loop.
    Show(Box(LastBoxId()), NameOf(defaults[kBindingCount - 1].code, kKindMouse));
    bindingKinds[kBindingCount - 1] = kKindMouse;
}

void ControlBindings::UseBindings(const KeyBindingFile::Set& bindings)
{
    for (int i = 0; i < kBindingCount; ++i)
        bindingCodes[i] = bindings[i].code;
    for (int i = 0; i < kBindingCount; ++i) {
        bindingKinds[i] = bindings[i].kind;
        Show(Box(i + kFirstBox), NameOf(bindingCodes[i], bindingKinds[i]));
    }
}

void ControlBindings::Update()
{
    switch (captureState) {
    case kIdle:
        for (int id = FirstBoxId(); id <= LastBoxId(); ++id) {
            tessel::DXEditBox* box = Box(id);
            if (box != nullptr && box->IsPressed()) {
                Show(box, kWaitingText);
                captureState = kCapturing;
                selectedBox = id;
                // Leaves only the loop, so the first pressed box wins; polling starts with the
                // next Update.
                break;
            }
        }
        break;
    case kCapturing:
        // Repeated on each capturing step, so mouse movement cannot bring the cursor back while a
        // press is awaited.
        tessel::DXInputManager::SetCursorPosition(kParkedCursor, kParkedCursor);
        PollCapture();
        break;
    case kApplying:
        ApplyCapture();
        break;
    default:
        break;
    }
}

void ControlBindings::ApplyCapture()
{
    if (tessel::DXDialog* dialog = Dialog())
        tessel::DXInputManager::SetCursorPosition(static_cast<int>(dialog->ScreenX(1.0f)) / 2,
                                                  static_cast<int>(dialog->ScreenY(1.0f)) / 2);
    // After Commit there is usually no selected box (-1): the cursor has been placed and only the
    // reset is left to do.
    if (selectedBox < kFirstBox || selectedBox > kBindingCount) {
        ResetCapture();
        return;
    }
    bindingCodes[selectedBox - kFirstBox] = capturedCode;
    bindingKinds[selectedBox - kFirstBox] = capturedKind;
    if (tessel::DXEditBox* box = Box(selectedBox)) {
        box->SetCaret(static_cast<int>(box->GetText().size()));
        box->DeleteText(static_cast<int>(box->GetText().size()));
        Show(box, NameOf(capturedCode, capturedKind));
        box->Release();
    }
    // The other boxes whose binding is still -1 are shown empty; boxes with a code keep their
    // text.
    for (int id = FirstBoxId(); id <= LastBoxId(); ++id) {
        if (id == selectedBox || id < kFirstBox || id > kBindingCount || bindingCodes[id - kFirstBox] != -1)
            continue;
        if (tessel::DXEditBox* other = Box(id)) {
            other->Release();
            Show(other, "");
        }
    }
    ResetCapture();
}

void ControlBindings::ResetCapture()
{
    // The idle values match no real capture: kind 3 is neither key nor mouse, code 0 means no
    // press, and box -1 fails the range check in ApplyCapture.
    captureState = kIdle;
    capturedKind = kKindNone;
    capturedCode = 0;
    selectedBox = -1;
}

bool ControlBindings::IsBound(int code) const
{
    for (int bound : bindingCodes)
        if (bound == code)
            return true;
    return false;
}

void ControlBindings::WaitAgain()
{
    // Puts the waiting text back after a press that was refused. The state is left alone, so the
    // capture goes on.
    for (int id = kFirstBox; id <= kBindingCount; ++id) {
        tessel::DXEditBox* box = Box(id);
        if (box != nullptr && box->IsPressed()) {
            Show(box, "");
            Show(box, kWaitingText);
            return;
        }
    }
}

// Actions start at 1, so 0 is free to mean that nothing usable was pressed. With offset 237,
// action 239 gives button code 2.
int ControlBindings::FirstFreePress(int first, int last, int codeOffset)
{
    for (int action = first; action <= last; ++action) {
        if (!captureInput->WasActionPressed(action))
            continue;
        const int code = action - codeOffset;
        // The selected box's own code counts as bound as well, so pressing its present key keeps
        // the capture waiting. A refused press does not end the scan; a later free one can still
        // be taken in the same call.
        if (!IsBound(code))
            return code;
        WaitAgain();
    }
    return 0;
}

void ControlBindings::PollCapture()
{
    if (captureInput == nullptr)
        return;
    InputFocus focus(captureInput);
    capturedCode = 0;
    // Without the focus nothing is read, and the state stays kCapturing for another try at the
    // next Update.
    if (!focus)
        return;
    // Keys are scanned before buttons, so a free key wins over a button pressed in the same frame.
    capturedCode = FirstFreePress(1, kLastKeyAction, 0);
    if (capturedCode != 0) {
        captureState = kApplying;
        capturedKind = kKindKey;
        return;
    }
    capturedCode = FirstFreePress(kFirstButtonAction, kLastButtonAction, kLastKeyAction);
    if (capturedCode != 0) {
        captureState = kApplying;
        capturedKind = kKindMouse;
    }
}

void ControlBindings::Commit()
{
    tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
    // Fresh tables each time, so no entries from an earlier commit remain.
    lua.DoString("keyBinds = {}");
    lua.DoString("inputType = {}");
    if (lua_State* state = lua.GetState()) {
        tessel::StackGuard guard(state);
        for (const auto& [table, values] : {std::pair{"keyBinds", bindingCodes}, std::pair{"inputType", bindingKinds}}) {
            lua_getglobal(state, table);
            if (!lua_istable(state, -1))
                continue;
            for (int i = 0; i < kBindingCount; ++i) {
                lua_pushnumber(state, values[i]);
                // Lua arrays start at 1: bindingCodes[0] becomes keyBinds[1], the numbering
                // EntryOf reads back.
                lua_rawseti(state, -2, i + 1);
            }
            lua_pop(state, 1);
        }
    }
    lua.DoString("commitKeyBinds( )");
    // Lets the next Update run ApplyCapture, which puts the cursor back on the dialog and resets
    // the capture.
    captureState = kApplying;
}

void ControlBindings::Apply(tessel::Input* input, const std::vector<int>& actionIds) const
{
    if (input == nullptr)
        return;
    // The shorter of the two lists sets the limit, so a short actionIds leaves the remaining
    // bindings unmapped.
    for (int i = 0; i < kBindingCount && i < static_cast<int>(actionIds.size()); ++i) {
        if (bindingCodes[i] == -1)
            continue;
        const unsigned action = static_cast<unsigned>(actionIds[i]);
        if (bindingKinds[i] == kKindKey)
            input->MapActionToKey(action, tessel::Key(bindingCodes[i], 0, 0));
        else if (bindingKinds[i] == kKindMouse)
            input->MapActionToMouse(action, tessel::Key(bindingCodes[i], 0, 0));
    }
}
