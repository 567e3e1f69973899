-- Initialisers of the eight unit types: each receives the new unit and sets its mesh and every
-- statistic. Damage modifiers scale what this unit takes from melee, ranged and flying
-- attackers; a unit left at 0 would be immune, so every type sets all three.
-- The mesh name is not used by the engine (the node comes from the unit's faction and class).
-- This file may run more than once: it only assigns.

local function ApplyStats(unit, s)
    unit:SetMesh(s.mesh)
    unit:SetStatMaxHealth(s.health)
    unit:SetStatAttackDamage(s.damage)
    unit:SetStatAttackRange(s.attackRange)
    unit:SetStatRateOfAttack(s.rateOfAttack)
    unit:SetStatEngageRange(s.engageRange)
    unit:SetStatDefenseRange(s.defenseRange)
    unit:SetStatDecisionBuffer(1.0)
    unit:SetStatCloseEnoughBuffer(1.5)
    unit:SetStatRotationBuffer(0.2)
    unit:SetStatFollowDistance(5.0)
    unit:SetStatSlowDownBuffer(4.0)
    unit:SetStatMaxSpeed(s.maxSpeed)
    unit:SetStatRotationSpeed(s.rotationSpeed)
    unit:SetStatAcceleration(s.acceleration)
    unit:SetStatDecceleration(s.decceleration)
    unit:SetStatMeleeDamageModifier(s.fromMelee)
    unit:SetStatRangedDamageModifier(s.fromRanged)
    unit:SetStatFlyingDamageModifier(s.fromFlying)
    unit:SetDroppedPowerCells(s.cells)
    unit:SetExperienceValue(s.experience)
end

local function Stats(base, changes)
    local s = {}
    for k, v in pairs(base) do s[k] = v end
    for k, v in pairs(changes) do s[k] = v end
    return s
end

local melee = { mesh = "melee", health = 300, damage = 20, attackRange = 1.5, rateOfAttack = 1.0,
    engageRange = 40, defenseRange = 15, maxSpeed = 8, rotationSpeed = 4, acceleration = 16,
    decceleration = 32, fromMelee = 1.0, fromRanged = 0.8, fromFlying = 1.2, cells = 1, experience = 10 }
local ranged = Stats(melee, { mesh = "ranged", health = 200, damage = 15, attackRange = 25,
    rateOfAttack = 1.5, engageRange = 45, defenseRange = 25, maxSpeed = 7, fromMelee = 1.3,
    fromRanged = 1.0, fromFlying = 0.9, experience = 12 })
local flying = Stats(melee, { mesh = "flying", health = 180, damage = 14, attackRange = 20,
    rateOfAttack = 1.2, engageRange = 50, defenseRange = 25, maxSpeed = 10, rotationSpeed = 5,
    fromMelee = 0.5, fromRanged = 1.3, fromFlying = 1.0, experience = 14 })
local carrier = Stats(melee, { mesh = "carrier", health = 150, damage = 0, attackRange = 0,
    rateOfAttack = 0, engageRange = 0, defenseRange = 0, maxSpeed = 6, fromMelee = 1.2,
    fromRanged = 1.2, fromFlying = 1.2, cells = 2, experience = 8 })

local robotScrapper = Stats(melee, {})
local zombieBrawler = Stats(melee, { health = 340, damage = 17, maxSpeed = 7 })
local robotGunner = Stats(ranged, {})
local zombieFlinger = Stats(ranged, { health = 220, damage = 16, attackRange = 22 })
local robotNautilus = Stats(flying, {})
local zombieImp = Stats(flying, { health = 160, damage = 15, maxSpeed = 11 })
local robotCrawler = Stats(carrier, {})
local zombieMaggot = Stats(carrier, { health = 170, maxSpeed = 5 })

function InitRobotScrapper(unit) ApplyStats(unit, robotScrapper) end
function InitZombieBrawler(unit) ApplyStats(unit, zombieBrawler) end

function InitRobotGunner(unit)
    ApplyStats(unit, robotGunner)
    unit:SetProjectileSpeed(40)
end

function InitZombieFlinger(unit)
    ApplyStats(unit, zombieFlinger)
    unit:SetProjectileSpeed(30)
end

function InitRobotNautilus(unit) ApplyStats(unit, robotNautilus) end
function InitZombieImp(unit) ApplyStats(unit, zombieImp) end

function InitRobotCrawler(unit)
    ApplyStats(unit, robotCrawler)
    unit:SetEnergyRange(60)
end

function InitZombieMaggot(unit)
    ApplyStats(unit, zombieMaggot)
    unit:SetEnergyRange(60)
end
