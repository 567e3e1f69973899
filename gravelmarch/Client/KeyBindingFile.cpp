/*
 * Turns the five key bindings into a small Lua text and back. Loading picks a path, reads the text
 * and hands it to Parse, which runs it in a short-lived Lua state whose memory and instruction use
 * are both charged to one Budget, then copies out five checked code and kind pairs. Saving formats
 * the set first and then chooses where the text goes. Failures come back as false with a reason,
 * and the caller's bindings are assigned only after the whole set has passed.
 */
#include "gravelmarch/Client/KeyBindingFile.h"

#include "platform/fs.h"

#include <lua.hpp>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// What a settings file may take: enough for two small tables many times over, and no loop that runs on.
constexpr std::size_t kMemoryLimit = 1 << 20;
// The hook runs once per 1000 VM instructions and its 101st run raises the error, so a file gets
// about 100,000 instructions.
constexpr int kHookEvery = 1000;
constexpr int kHookLimit = 100;

// What one Parse call has spent: bytes currently held and hook runs so far. It travels as the
// allocator's user data, which lets the hook find it without a global.
struct Budget {
    std::size_t used = 0;
    int hooks = 0;
};

// Serves every allocation of the Lua state: size 0 frees, other sizes allocate or resize, and null
// reports that memory is out. Only growth is held against the limit: with 1,000,000 bytes used,
// growing a block from 100 to 50,000 would reach 1,049,900, above 1,048,576, and is refused.
void* BoundedAlloc(void* userData, void* block, std::size_t oldSize, std::size_t newSize)
{
    auto* budget = static_cast<Budget*>(userData);
    // For a new block Lua may pass a type tag in oldSize instead of a size, so it must not enter
    // the count.
    const std::size_t old = block != nullptr ? oldSize : 0;
    if (newSize == 0) {
        budget->used -= old;
        std::free(block);
        return nullptr;
    }
    if (newSize > old && budget->used + (newSize - old) > kMemoryLimit)
        return nullptr;
    void* grown = std::realloc(block, newSize);
    // A failed realloc leaves the old block alive, so the count must stay as it was.
    if (grown != nullptr)
        budget->used = budget->used - old + newSize;
    return grown;
}

Budget* BudgetOf(lua_State* state)
{
    void* userData = nullptr;
    lua_getallocf(state, &userData);
    return static_cast<Budget*>(userData);
}

void CountInstructions(lua_State* state, lua_Debug*)
{
    // luaL_error does not return here; it unwinds to the lua_pcall in Parse, which turns an
    // endless loop into an ordinary failure.
    if (++BudgetOf(state)->hooks > kHookLimit)
        luaL_error(state, "runs too long for a settings file");
}

struct CloseState {
    void operator()(lua_State* state) const { lua_close(state); }
};

// Entry i (1..5) of the global table `name` as an integer; false when it is missing or not a whole number.
bool ReadEntry(lua_State* state, const char* name, int i, int& value)
{
    lua_getglobal(state, name);
    bool read = false;
    if (lua_istable(state, -1)) {
        lua_rawgeti(state, -1, i);
        // The exact type is tested because lua_isnumber would also accept a string of digits.
        if (lua_type(state, -1) == LUA_TNUMBER) {
            const lua_Number number = lua_tonumber(state, -1);
            // NaN fails the first test and infinity the second, so the cast below stays within an
            // int. 17.0 passes, 2.5 does not.
            if (std::floor(number) == number && std::fabs(number) < 1.0e6) {
                value = static_cast<int>(number);
                read = true;
            }
        }
        lua_pop(state, 1);
    }
    lua_pop(state, 1);
    return read;
}

bool ReadBindings(lua_State* state, KeyBindingFile::Set& read, std::string& why)
{
    for (int i = 1; i <= KeyBindingFile::kCount; ++i) {
        // Lua tables count from 1 and the array from 0: keyBinds[1] and inputType[1] fill read[0].
        KeyBinding& binding = read[i - 1];
        if (!ReadEntry(state, "keyBinds", i, binding.code) || !ReadEntry(state, "inputType", i, binding.kind)) {
            why = "keyBinds[" + std::to_string(i) + "] or inputType[" + std::to_string(i) + "] is missing or not a whole number";
            return false;
        }
        if (!KeyBindingFile::IsValid(binding)) {
            why = "binding " + std::to_string(i) + " (code " + std::to_string(binding.code) + ", kind " +
                  std::to_string(binding.kind) + ") is neither a key 1..237 (kind 4) nor a mouse button 1..3 (kind 5)";
            return false;
        }
    }
    return true;
}

}  // namespace

// The kind decides the range: code 4 is valid as a key but not as a mouse button. An unset
// binding, with kind -1, matches neither kind and is refused.
bool KeyBindingFile::IsValid(const KeyBinding& binding)
{
    if (binding.kind == kKindKey)
        return binding.code >= 1 && binding.code <= kLastKey;
    if (binding.kind == kKindMouse)
        return binding.code >= 1 && binding.code <= kLastMouseButton;
    return false;
}

std::string KeyBindingFile::UserPath(bool makeFolder)
{
    const std::string folder = platform::UserConfigFolder(makeFolder);
    return folder.empty() ? std::string() : folder + "/" + kFileName;
}

std::string KeyBindingFile::ReadPath()
{
    const std::string user = UserPath();
    return !user.empty() && platform::FileExists(user) ? user : std::string(kFileName);
}

bool KeyBindingFile::Load(Set& bindings, std::string& why)
{
    const std::string path = ReadPath();
    std::string text;
    if (!platform::FileExists(path) || !platform::ReadFile(path, text)) {
        why = "cannot read " + path;
        return false;
    }
    return Parse(text, path, bindings, why);
}

bool KeyBindingFile::Parse(const std::string& text, const std::string& source, Set& bindings, std::string& why)
{
    // Must be declared before the state: lua_close frees through BoundedAlloc, which still writes
    // to the budget.
    Budget budget;
    std::unique_ptr<lua_State, CloseState> owned(lua_newstate(&BoundedAlloc, &budget));
    lua_State* state = owned.get();
    if (state == nullptr) {
        why = "no memory to read " + source;
        return false;
    }
    lua_sethook(state, &CountInstructions, LUA_MASKCOUNT, kHookEvery);
    // Text only: a precompiled chunk could do what no source can.
    const std::string chunkName = "@" + source;
    if (luaL_loadbufferx(state, text.data(), text.size(), chunkName.c_str(), "t") != LUA_OK ||
        lua_pcall(state, 0, 0, 0) != LUA_OK) {
        // The message belongs to the Lua state, so it is copied into why before the state closes
        // on return.
        const char* message = lua_tostring(state, -1);
        why = message != nullptr ? message : "(an error without a message)";
        return false;
    }
    // Filled separately so that a bad fifth entry cannot leave the caller with four new bindings
    // and one old.
    Set read;
    if (!ReadBindings(state, read, why)) {
        why = source + ": " + why;
        return false;
    }
    bindings = read;
    return true;
}

std::string KeyBindingFile::Format(const Set& bindings)
{
    // The first entry gets a space and later ones a comma, so codes 17 and 31 begin the list as "{
    // 17, 31".
    std::string codes, kinds;
    for (const KeyBinding& binding : bindings) {
        codes += (codes.empty() ? " " : ", ") + std::to_string(binding.code);
        kinds += (kinds.empty() ? " " : ", ") + std::to_string(binding.kind);
    }
    return "-- The player's key bindings, written by the options screen and read back as data at the next start.\n"
           "-- Bindings 1 to 5: hero forward, hero backward, turn the hero left, turn it right, turn the camera.\n"
           "-- keyBinds[i] is the code (a key's scan code, or mouse button 1 left, 2 right, 3 middle) and\n"
           "-- inputType[i] its kind (4 a key, 5 a mouse button).\n"
           "keyBinds = {" + codes + " }\n"
           "inputType = {" + kinds + " }\n";
}

bool KeyBindingFile::Save(const Set& bindings, std::string& writtenTo, std::string& why)
{
    const std::string text = Format(bindings);
    // Asked for without making the folder, so none is created when the file beside the program can
    // be written.
    const std::string user = UserPath();
    // Once the player has a copy of their own it is the one read, so it is the one kept up to date.
    if (!user.empty() && platform::FileExists(user)) {
        writtenTo = user;
        return platform::WriteFileWhole(user, text, &why);
    }
    std::string besideProgram;
    if (platform::WriteFileWhole(kFileName, text, &besideProgram)) {
        writtenTo = kFileName;
        return true;
    }
    // Reached only when there was no player's copy and the write beside the program failed. That
    // first reason is kept and joined to the second, so the message explains both attempts.
    const std::string madeUser = UserPath(true);
    if (madeUser.empty()) {
        why = besideProgram + "; and there is no configuration folder to write to (HOME is not set, or it cannot be made)";
        return false;
    }
    writtenTo = madeUser;
    if (platform::WriteFileWhole(madeUser, text, &why))
        return true;
    why = besideProgram + "; " + why;
    return false;
}
