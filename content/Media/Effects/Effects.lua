-- The particle effects: the atlas they draw from (under the media folder) and one definition script per
-- effect, in the folder of this script. An effect's place in ParticleEffects, counted from 0, is the number
-- the game spawns it by; a number outside the list gets effect 0.

ParticleTexture = "Effects/particles.dds"
NumberOfSystems = 25

ParticleEffects = {
    "Sparks.lua",              -- 0 sparks
    "Burst.lua",               -- 1 burst
    "FountainNeutral.lua",     -- 2 fountain (neutral)
    "FountainPlayer1.lua",     -- 3 fountain (first player)
    "FountainPlayer2.lua",     -- 4 fountain (second player)
    "CellGlowPlayer1.lua",     -- 5 power cell glow (first player)
    "CellGlowOther.lua",       -- 6 power cell glow (other)
    "BaseFire.lua",            -- 7 base explosion fire
    "BaseSmoke.lua",           -- 8 base explosion smoke
    "FlingerSpit.lua",         -- 9 flinger spit
    "ImpBolt.lua",             -- 10 imp bolt
    "SwarmCloud.lua",          -- 11 swarm
    "MissileTrail.lua",        -- 12 missile
    "MeteorTrail.lua",         -- 13 meteor
    "GunnerPulse.lua",         -- 14 gunner pulse
    "NautilusLaser.lua",       -- 15 nautilus laser
    "EmpPulse.lua",            -- 16 emp pulse
    "Blood.lua",               -- 17 blood
    "Heal.lua",                -- 18 heal
    "IonBuild.lua",            -- 19 ion strike build
    "Haste.lua",               -- 20 haste
    "Capture.lua",             -- 21 capture
    "Convert.lua",             -- 22 convert
    "RobotCast.lua",           -- 23 robot cast
    "ZombieCast.lua",          -- 24 zombie cast
}
