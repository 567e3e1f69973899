-- Initialisers of the eight projectiles: each receives the new projectile and sets its damage, range (from
-- its start), speed and, for the homing and blast kinds, turn rate or blast radius. Each particle effect a
-- projectile rides on must outlive range / speed (they live 6 s), or live until its spell ends it.
-- This file may run more than once: it only assigns.

-- The fall of lobbed shots, per second per second; negative, so they come down.
GRAVITY = -20.0

local function Apply(projectile, s)
    projectile:SetDamage(s.damage)
    projectile:SetRange(s.range)
    projectile:SetSpeed(s.speed)
    if s.turnRate ~= nil then projectile:SetTurnToRate(s.turnRate) end
    if s.blastRadius ~= nil then projectile:SetBlastRadius(s.blastRadius) end
end

-- Unit shots: their damage matches the shooter's attack damage; the target's modifier for the shooter's
-- class scales it. The range reaches a little past the attack range, measured from the launch point.
local flingerSpit = { damage = 16, range = 40, speed = 30 }
local impBolt = { damage = 15, range = 40, speed = 35 }
local gunnerPulse = { damage = 15, range = 42, speed = 40 }
local nautilusLaser = { damage = 14, range = 40, speed = 45 }

-- Spell projectiles.
local missile = { damage = 60, range = 150, speed = 35, turnRate = 3.0 }
local swarm = { damage = 12, range = 120, speed = 22, turnRate = 4.0 }
local meteor = { damage = 150, range = 0, speed = 45, blastRadius = 14 }
-- The pulse reaches at most speed^2 / -GRAVITY (45 units) on flat ground.
local empPulse = { damage = 0, range = 0, speed = 30, blastRadius = 16 }

function InitProjectileZombieFlinger(p) Apply(p, flingerSpit) end
function InitProjectileZombieImp(p) Apply(p, impBolt) end
function InitProjectileRobotGunner(p) Apply(p, gunnerPulse) end
function InitProjectileRobotNautilus(p) Apply(p, nautilusLaser) end
function InitProjectileSpellMissile(p) Apply(p, missile) end
function InitProjectileSpellSwarm(p) Apply(p, swarm) end
function InitProjectileSpellMeteor(p) Apply(p, meteor) end
function InitProjectileSpellEMP(p) Apply(p, empPulse) end
