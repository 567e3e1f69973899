-- Start-up scripts of the client. Paths are relative to the client's folder (Bin/Client).
-- The critical scripts run first, in this order; then every file of every listed directory
-- runs, sorted by name (subfolders are not entered). Every file there is run as Lua.
-- Directories named by the material configuration run again after these are listed, so each
-- script must be safe to run more than once: assign values, never append to existing ones.

gCriticalScripts = {
    "../Scripts/Enumerations.lua",
    "Scripts/GUIEnumerations.lua",
    "Scripts/FrontEndSheet.lua",
}

gDirectories = {
    "../Scripts",
    "Scripts",
}

-- The first program state: 0 the splash pictures, 1 the main menu at once (states are numbered 0 to 12).
initialGameState = 0

-- true: the client fills the screen; false: it runs in an 800 x 600 window.
startFullscreen = true
