-- The ground: the height map the level generator makes from Layout.txt (under the media path), the tree the
-- terrain tree builder makes from it (opened as named), and the world size of a height-map pixel and of the
-- highest byte. 128 pixels of 5 units make a ground 645 units across.
TerrainHeightMap = "Levels/RustmireDelta/height.dds"
TerrainBVH = "../../Media/Levels/RustmireDelta/terrain.bvh"
HeightScale = 120
WidthScale = 5
LengthScale = 5
