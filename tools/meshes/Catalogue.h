#pragma once
// Every mesh the game names, made by code: the ten skinned units and heroes, both factions' bases, the energy
// node and power cell, the projectile and spell meshes, the gunner's gun, the default arrow, and the scenery of
// the levels. The file names here are the names the object types and the game code ask for.
#include "Model.h"

#include <vector>

namespace meshgen {

// Robots: RobotQuade (hero), RobotScrapper (melee), RobotGunner (ranged), RobotNautilus (air), RobotCrawler
// (channeler), the robot base and the gunner's gun.
std::vector<Model> RobotModels();
// Zombies: ZombieKai (hero), ZombieBrawler (melee), ZombieFlinger (ranged), ZombieImp (air), ZombieMaggot
// (channeler) and the zombie base.
std::vector<Model> ZombieModels();
// The energy node, the power cell, "arrow.x", "meteor.x", "ion_strike.x" and the scenery.
std::vector<Model> WorldModels();

std::vector<Model> AllModels();

}  // namespace meshgen
