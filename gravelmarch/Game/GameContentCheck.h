#pragma once
// What the game world needs of its scripts, checked once the start-up scripts have run: every name the
// world's code looks up. Enumeration families it compares with (object types, classes, factions, event
// types, unit states, ...), the tuning numbers it reads, the functions it calls (each type's initialiser,
// the sound functions), the sound ids it plays and every state table a unit class or the hero runs, with
// its Enter, Execute and Exit. A name that is missing would fail silently later (every object creation
// giving -1, units that never fight, a hero that never levels), so each missing one is named and the
// start-up fails; so does a value that breaks a rule the code relies on (two members of a family alike,
// a negative pick-up offset, a gravity that lifts).
#include <string>
#include <vector>

// A family of enumeration globals: within one, values are distinct and lie in [low, high].
struct ContentFamily {
    const char* name;
    std::vector<const char*> globals;
    int low;
    int high;
};

// A number the code reads (a tuning value, a "none" marker) and the rule its value keeps.
struct ContentNumber {
    const char* global;
    bool whole;        // read as an int: the value must be a whole number
    const char* rule;  // the rule in words, for the message
    bool (*keeps)(double value);
};

// Sound ids first..last, of which the code plays one at random (a single sound has first == last).
struct ContentSounds {
    const char* first;
    const char* last;
};

class GameContentCheck {
public:
    static const std::vector<ContentFamily>& Families();
    static const std::vector<ContentNumber>& Numbers();
    // The script functions the world calls by name.
    static const std::vector<const char*>& Functions();
    static const std::vector<ContentSounds>& Sounds();
    // Every state table the unit classes and the hero name, each once.
    static std::vector<std::string> StateTables();
    // Every global the lists above name.
    static std::vector<std::string> CheckedNames();

    // What is missing, each as "<family>: <global>", "number: <global>", "function <name>", "sound <global>",
    // "state table <name>" or "state table <name>.<function>"; empty when nothing is.
    static std::vector<std::string> FindMissing();
    // What is there but breaks its rule, each said in a sentence; empty when nothing does.
    static std::vector<std::string> FindInvalid();
    // Names each missing or invalid piece on standard error; true when there is none.
    static bool Run();
};
