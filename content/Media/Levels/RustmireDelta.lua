-- Rustmire Delta: two bases on the dry banks at the west and east ends of a rust-red delta, whose channels
-- split the middle into islands strewn with scrap, crystals and old pillars; the energy nodes stand on the
-- islands. The lobby reads the name and the number of players; a match loads the ground, the object map and
-- the sky from the scripts below.
Level_Name = "Rustmire Delta"
Number_of_Players = 2

TerrainScript = "../../Media/Levels/RustmireDelta/Terrain.lua"
TerrainMaterial = "rustTerrain"
ObjectMapScript = "../../Media/Levels/RustmireDelta/ObjectMap.lua"
EnvironmentScript = "../../Media/Levels/RustmireDelta/Environment.lua"
