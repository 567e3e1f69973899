-- Material scripts, run at start-up before config.lua. Paths are relative to the program's
-- folder (Bin/Client or Bin/Server). Every file directly in a listed folder is run as Lua, so
-- effect files belong in a subfolder (subfolders are not entered).

-- Run first: the default material stands in for any material that cannot be had, so it must
-- exist even when another script of the folder is broken.
gCriticalScripts = {
    "../../Shaders/Scripts/defaultMaterial.lua",
}

gDirectories = {
    "../../Shaders/Scripts",
}
