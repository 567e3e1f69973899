-- The object-type catalogue: the type script of every kind of game object, by faction ("none" for the
-- objects of no faction), and of every static object a level's object map may place. The render-node factory
-- runs this file, then every script named here (file names relative to this folder), robots first, then
-- zombies, the factionless and the static objects. A type's "objectType" is its line in _objectTypes.dat.
gameObjects = {
    robots = {
        "RobotQuade.lua",
        "RobotScrapper.lua",
        "RobotGunner.lua",
        "RobotNautilus.lua",
        "RobotCrawler.lua",
        "RobotBase.lua",
    },
    zombies = {
        "ZombieKai.lua",
        "ZombieBrawler.lua",
        "ZombieFlinger.lua",
        "ZombieImp.lua",
        "ZombieMaggot.lua",
        "ZombieBase.lua",
    },
    none = {
        "PowerCell.lua",
        "EnergyNode.lua",
    },
}

staticObjects = {
    "Rock.lua",
    "DeadTree.lua",
    "RuinedPillar.lua",
    "ScrapHeap.lua",
    "BonePile.lua",
    "CrystalCluster.lua",
}
