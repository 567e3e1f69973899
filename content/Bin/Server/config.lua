-- Start-up scripts of the server. Paths are relative to the server's folder (Bin/Server).
-- The critical scripts run first, in this order; then every file of every listed directory
-- runs, sorted by name (subfolders are not entered). Every file there is run as Lua.
-- Directories named by the material configuration run again after these are listed, so each
-- script must be safe to run more than once: assign values, never append to existing ones.
-- Scripts/FactionList.lua is read by the lobby itself and needs no listing here.

gCriticalScripts = {
    "../Scripts/Enumerations.lua",
}

gDirectories = {
    "../Scripts",
}
