-- A short burst of hot streaks flying apart and falling: the impact of small projectiles, and the effect any
-- unknown number falls back to.

PS_name = "sparks"
PS_systemID = 0
PS_deathSystemID = MAXINT
PS_texRow = 3
PS_texCol = 3

-- The emitter
PS_emitterType = 6
PS_emitSpawnMin = Vector3(0, 0, 0)
PS_emitSpawnMax = Vector3(0, 0, 0)
PS_emitSpawnRadius = 0.2
PS_emitCount = 6
PS_emitRate = 0.02
PS_emitterLifeTime = 0.15
PS_emitterLiveForever = false
PS_isCollidable = false

-- Its particles
PS_lifeTimeMin = 0.25
PS_lifeTImeMax = 0.5
PS_force = Vector3(0, -12, 0)
PS_accelMin = Vector3(0, 0, 0)
PS_accelMax = Vector3(0, 0, 0)
PS_velocityMin = Vector3(-6, -2, -6)
PS_velocityMax = Vector3(6, 8, 6)
PS_speedMin = 1
PS_speedMax = 1.5
PS_rotateSpeedMin = 0
PS_rotateSpeedMax = 0
PS_isOrientedToVelocity = true
PS_colorMin = ColorRGBA(1, 0.75, 0.3, 1)
PS_colorMax = ColorRGBA(1, 1, 0.7, 1)
PS_colorDT = ColorRGBA(0, -1, -1, -2.5)
PS_colorDTTime = 0
PS_widthMin = 0.5
PS_widthMax = 0.5
PS_heightMin = 0.5
PS_heightMax = 0.5
PS_widthDT = 0
PS_heightDT = 0
PS_widthDTTime = 0
PS_heightDTTime = 0
