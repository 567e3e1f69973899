-- Ashen Crossing: two bases on plateaus at the north and south ends of a valley ringed by mountains, a dry
-- river of ash across its middle and two fords over it, where the energy nodes stand. The lobby reads the name
-- and the number of players; a match loads the ground, the object map and the sky from the scripts below.
Level_Name = "Ashen Crossing"
Number_of_Players = 2

TerrainScript = "../../Media/Levels/AshenCrossing/Terrain.lua"
TerrainMaterial = "ashenTerrain"
ObjectMapScript = "../../Media/Levels/AshenCrossing/ObjectMap.lua"
EnvironmentScript = "../../Media/Levels/AshenCrossing/Environment.lua"
