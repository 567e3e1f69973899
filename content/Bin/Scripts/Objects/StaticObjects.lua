-- The static objects a level's object map may place: a pixel whose green byte is 0 (no owner) and whose red
-- byte is a code below names the object type (its objectName) the level environment sets there. The codes
-- stay clear of the game objects' letters 'F' to 'M' (70 to 77), so a map reads the same to every reader.
StaticObjectType_100 = "Rock"
StaticObjectType_101 = "DeadTree"
StaticObjectType_102 = "RuinedPillar"
StaticObjectType_103 = "ScrapHeap"
StaticObjectType_104 = "BonePile"
StaticObjectType_105 = "CrystalCluster"
