#pragma once
// Runs the start-up scripts a configuration script names:
//   gCriticalScripts = { "../Scripts/Enums.lua" }   -- run first, in table order
//   gDirectories     = { "../Scripts/Objects" }     -- then every file of every directory so far
//
//   tessel::ScriptLoader loader;
//   if (!loader.LoadConfig("config.lua")) return false;   // start-up fails: exit non-zero
//
// Directories accumulate over calls and every pass lists all of them again, so a script in a
// directory named by two configuration scripts runs more than once: scripts must be idempotent
// (assign globals, never append to them). Listings are sorted byte-wise; subdirectories are not
// descended into; every file is run whatever its extension. A critical script (one that failed
// included) is skipped by the directory pass only when named there byte for byte as
// `directory + "/" + file`.
// Failures never stop the loading: each is reported on standard error with the script's name
// (Lua's own message goes to "_ALERT" or standard error) and recorded in GetBadScripts().
// Needs the LuaEnv singleton opened (LuaEnv::Init) before the first call.
#include <string>
#include <vector>

namespace tessel {

class ScriptLoader {
public:
    // Runs `configFile`, appends its "gDirectories", then the critical and the directory pass.
    // Returns true when the configuration and every script of both passes ran without error.
    bool LoadConfig(const std::string& configFile);
    // Runs every non-empty "gCriticalScripts" entry; true when all ran.
    bool LoadCriticalScripts();
    // Runs every file of every directory named so far; true when all ran and every directory
    // could be listed.
    bool LoadDirectories();

    // Directory scripts that ran in the latest directory pass, in run order.
    const std::vector<std::string>& GetScripts() const { return scripts_; }
    // Critical scripts that ran in the latest critical pass.
    const std::vector<std::string>& GetCriticalScripts() const { return critical_; }
    // Every script (or unreadable directory) that failed, in failure order, over all calls.
    const std::vector<std::string>& GetBadScripts() const { return bad_; }
    // Every directory named by every configuration so far, in the order read.
    const std::vector<std::string>& GetDirectories() const { return directories_; }

private:
    bool ReadConfigTable(const char* tableName, std::vector<std::string>& values) const;
    bool RunListed(const std::string& path, std::vector<std::string>& ran);

    std::vector<std::string> scripts_;
    std::vector<std::string> critical_;
    std::vector<std::string> criticalTried_;  // every critical script of the latest pass, run or failed
    std::vector<std::string> bad_;
    std::vector<std::string> directories_;
};

}  // namespace tessel
