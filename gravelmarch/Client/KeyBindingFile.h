#pragma once
// The player's five key bindings on disk: "KeyBinds.lua", two tables of five integers, "keyBinds" (the codes)
// and "inputType" (their kinds: 4 a keyboard key by scan code 1..237, 5 a mouse button 1 left, 2 right,
// 3 middle). The file is read as data, never run with the game's scripts: its text runs in a Lua state of
// its own that has no libraries and a bounded budget, and only those two tables are taken from it, each
// entry checked. It is written whole (a temporary file, then a rename) beside the program when that folder
// takes it, else in the player's own configuration folder, which is read first from then on.
#include <array>
#include <string>

struct KeyBinding {
    int code = -1;  // -1: unbound
    int kind = -1;  // -1: unset
};

class KeyBindingFile {
public:
    static constexpr int kCount = 5;
    static constexpr int kKindKey = 4;
    static constexpr int kKindMouse = 5;
    static constexpr int kLastKey = 237;
    static constexpr int kLastMouseButton = 3;
    static constexpr const char* kFileName = "KeyBinds.lua";

    using Set = std::array<KeyBinding, kCount>;

    // Reads the bindings from ReadPath(); false, with why, when the file is missing, fails to run as data or
    // holds anything but five valid bindings (the set is then left as it was).
    static bool Load(Set& bindings, std::string& why);
    // The same for a file's text; `source` names it in messages.
    static bool Parse(const std::string& text, const std::string& source, Set& bindings, std::string& why);
    // Writes the file whole where it belongs (see above); `writtenTo` names the file written.
    static bool Save(const Set& bindings, std::string& writtenTo, std::string& why);
    // The text Save writes, which Parse reads back.
    static std::string Format(const Set& bindings);

    // A key of code 1..237 or a mouse button 1..3.
    static bool IsValid(const KeyBinding& binding);
    // The player's copy in the configuration folder when it exists, else the file beside the program.
    static std::string ReadPath();
    // The player's copy (which may not exist), its folder made first when asked; empty when there is no
    // configuration folder (or it cannot be made).
    static std::string UserPath(bool makeFolder = false);
};
