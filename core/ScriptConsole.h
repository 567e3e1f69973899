#pragma once
// Where the scripts' console functions write: "conout" and "stackdump" append lines to the console's
// output, "screenout" shows a text at a screen position for one frame. The program's console installs
// itself with SetScriptConsole; until one does (and in the server, which has none), lines go to standard
// output and screen texts are dropped.
#include <string>

namespace tessel {

class ScriptConsole {
public:
    virtual ~ScriptConsole() = default;
    virtual void AppendLine(const std::string& text) = 0;
    virtual void ShowForOneFrame(float x, float y, const std::string& text) = 0;
};

// The console the script functions write to; null puts standard output back.
void SetScriptConsole(ScriptConsole* console);
ScriptConsole& GetScriptConsole();

}  // namespace tessel
