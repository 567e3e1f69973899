-- The levels the server's lobby offers, by the bare file name of each level's script in this
-- folder; the first one is chosen until the first player picks another. Each level script sets
-- Level_Name (shown to the players) and Number_of_Players (2).
levelList = {
    "AshenCrossing.lua",
    "RustmireDelta.lua",
}
