-- The fireball of a main base that falls.

PS_name = "base explosion fire"
PS_systemID = 7
PS_deathSystemID = MAXINT
PS_texRow = 1
PS_texCol = 0

-- The emitter
PS_emitterType = 6
PS_emitSpawnMin = Vector3(0, 0, 0)
PS_emitSpawnMax = Vector3(0, 0, 0)
PS_emitSpawnRadius = 3
PS_emitCount = 10
PS_emitRate = 0.04
PS_emitterLifeTime = 1.2
PS_emitterLiveForever = false
PS_isCollidable = false

-- Its particles
PS_lifeTimeMin = 0.8
PS_lifeTImeMax = 1.5
PS_force = Vector3(0, 2, 0)
PS_accelMin = Vector3(0, 0, 0)
PS_accelMax = Vector3(0, 0, 0)
PS_velocityMin = Vector3(-1, 0, -1)
PS_velocityMax = Vector3(1, 1.5, 1)
PS_speedMin = 3
PS_speedMax = 6
PS_rotateSpeedMin = -1.5
PS_rotateSpeedMax = 1.5
PS_isOrientedToVelocity = false
PS_colorMin = ColorRGBA(1, 0.4, 0.05, 1)
PS_colorMax = ColorRGBA(1, 0.75, 0.25, 1)
PS_colorDT = ColorRGBA(0, -0.5, -0.2, -0.9)
PS_colorDTTime = 0
PS_widthMin = 1.5
PS_widthMax = 3
PS_heightMin = 1.5
PS_heightMax = 3
PS_widthDT = 1.5
PS_heightDT = 1.5
PS_widthDTTime = 0
PS_heightDTTime = 0
