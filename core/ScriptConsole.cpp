/*
 * Keeps one process-wide console pointer without owning it, so a console that is going away must
 * first be replaced through SetScriptConsole, or later output reaches a dead object.
 */
#include "core/ScriptConsole.h"

#include <iostream>

namespace tessel {
namespace {

class StandardOutputConsole : public ScriptConsole {
public:
    void AppendLine(const std::string& text) override { std::cout << text << '\n'; }
    void ShowForOneFrame(float, float, const std::string&) override {}
};

StandardOutputConsole standardOutput;
ScriptConsole* installed = nullptr;

}  // namespace

void SetScriptConsole(ScriptConsole* console) { installed = console; }

ScriptConsole& GetScriptConsole() { return installed ? *installed : standardOutput; }

}  // namespace tessel
