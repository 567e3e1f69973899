/*
 * Construction asks for the active context and keeps the answer in held; destruction calls the
 * release whatever that answer was.
 */
#include "gravelmarch/Client/InputFocus.h"

#include "core/Input/DXInputManager.h"
#include "core/Singleton.h"

InputFocus::InputFocus(tessel::Input* input)
    : input(input), held(tessel::Singleton<tessel::DXInputManager>::Instance().TakeActiveInput(input))
{
}

InputFocus::~InputFocus()
{
    tessel::Singleton<tessel::DXInputManager>::Instance().ReleaseActiveInput(input);
}
