-- Where the level's objects stand: the image the level generator makes from Layout.txt (under the media path).
-- Red is an object's code, green its owner (0 scenery, 1 and 2 the players, 255 neutral).
ObjectMapTexture = "Levels/AshenCrossing/objects.dds"
