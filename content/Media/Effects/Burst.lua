-- A small fiery blast: where a missile or an EMP pulse ends.

PS_name = "burst"
PS_systemID = 1
PS_deathSystemID = MAXINT
PS_texRow = 1
PS_texCol = 0

-- The emitter
PS_emitterType = 6
PS_emitSpawnMin = Vector3(0, 0, 0)
PS_emitSpawnMax = Vector3(0, 0, 0)
PS_emitSpawnRadius = 0.6
PS_emitCount = 8
PS_emitRate = 0.03
PS_emitterLifeTime = 0.3
PS_emitterLiveForever = false
PS_isCollidable = false

-- Its particles
PS_lifeTimeMin = 0.4
PS_lifeTImeMax = 0.7
PS_force = Vector3(0, 0, 0)
PS_accelMin = Vector3(0, 0, 0)
PS_accelMax = Vector3(0, 0, 0)
PS_velocityMin = Vector3(-1, -0.5, -1)
PS_velocityMax = Vector3(1, 1.5, 1)
PS_speedMin = 2
PS_speedMax = 4
PS_rotateSpeedMin = -2
PS_rotateSpeedMax = 2
PS_isOrientedToVelocity = false
PS_colorMin = ColorRGBA(1, 0.45, 0.1, 1)
PS_colorMax = ColorRGBA(1, 0.8, 0.3, 1)
PS_colorDT = ColorRGBA(0, -0.8, -0.4, -1.8)
PS_colorDTTime = 0
PS_widthMin = 0.8
PS_widthMax = 1.4
PS_heightMin = 0.8
PS_heightMax = 1.4
PS_widthDT = 2
PS_heightDT = 2
PS_widthDTTime = 0
PS_heightDTTime = 0
