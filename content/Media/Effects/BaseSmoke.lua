-- The smoke that rises after a main base falls.

PS_name = "base explosion smoke"
PS_systemID = 8
PS_deathSystemID = MAXINT
PS_texRow = 0
PS_texCol = 3

-- The emitter
PS_emitterType = 2
PS_emitSpawnMin = Vector3(0, 0, 0)
PS_emitSpawnMax = Vector3(0, 0, 0)
PS_emitSpawnRadius = 4
PS_emitCount = 4
PS_emitRate = 0.1
PS_emitterLifeTime = 3
PS_emitterLiveForever = false
PS_isCollidable = false

-- Its particles
PS_lifeTimeMin = 2
PS_lifeTImeMax = 3.5
PS_force = Vector3(0, 0, 0)
PS_accelMin = Vector3(0, 0, 0)
PS_accelMax = Vector3(0, 0, 0)
PS_velocityMin = Vector3(-0.3, 1, -0.3)
PS_velocityMax = Vector3(0.3, 2, 0.3)
PS_speedMin = 1.5
PS_speedMax = 2.5
PS_rotateSpeedMin = -0.5
PS_rotateSpeedMax = 0.5
PS_isOrientedToVelocity = false
PS_colorMin = ColorRGBA(0.25, 0.25, 0.25, 0.7)
PS_colorMax = ColorRGBA(0.4, 0.38, 0.35, 0.85)
PS_colorDT = ColorRGBA(0, 0, 0, -0.3)
PS_colorDTTime = 0
PS_widthMin = 2
PS_widthMax = 3
PS_heightMin = 2
PS_heightMax = 3
PS_widthDT = 1.2
PS_heightDT = 1.2
PS_widthDTTime = 0
PS_heightDTTime = 0
