#pragma once
// What the game world needs of its scripts, checked once the start-up scripts have run: every
// enumeration family the code compares with (object types, classes, factions, event types, unit
// states, ...) and every state table a unit class or the hero runs. A family or table that is
// missing would fail silently later (every object creation giving -1, units that never fight), so
// each missing one is named and the start-up fails.
#include <string>
#include <vector>

// A family of enumeration globals: within one, values are distinct and lie in [low, high].
struct ContentFamily {
    const char* name;
    std::vector<const char*> globals;
    int low;
    int high;
};

class GameContentCheck {
public:
    static const std::vector<ContentFamily>& Families();
    // Every state table the unit classes and the hero name, each once.
    static std::vector<std::string> StateTables();
    // What is missing, each as "<family>: <global>" or "state table <name>"; empty when nothing is.
    static std::vector<std::string> FindMissing();
    // Names each missing piece on standard error; true when nothing is missing.
    static bool Run();
};
