-- The pulse a robot gunner fires; collides.

PS_name = "gunner pulse"
PS_systemID = 14
PS_deathSystemID = 0
PS_texRow = 0
PS_texCol = 2

-- The emitter
PS_emitterType = 0
PS_emitSpawnMin = Vector3(0, 0, 0)
PS_emitSpawnMax = Vector3(0, 0, 0)
PS_emitSpawnRadius = 0
PS_emitCount = 2
PS_emitRate = 0.02
PS_emitterLifeTime = 6.0
PS_emitterLiveForever = false
PS_isCollidable = true

-- Its particles
PS_lifeTimeMin = 0.2
PS_lifeTImeMax = 0.4
PS_force = Vector3(0, 0, 0)
PS_accelMin = Vector3(0, 0, 0)
PS_accelMax = Vector3(0, 0, 0)
PS_velocityMin = Vector3(0, 0, 0)
PS_velocityMax = Vector3(0, 0, 0)
PS_speedMin = 0
PS_speedMax = 0
PS_rotateSpeedMin = -6
PS_rotateSpeedMax = 6
PS_isOrientedToVelocity = false
PS_colorMin = ColorRGBA(0.24, 0.76, 0.8, 1)
PS_colorMax = ColorRGBA(0.3, 0.95, 1, 1)
PS_colorDT = ColorRGBA(0, 0, 0, -3)
PS_colorDTTime = 0
PS_widthMin = 0.44000000000000006
PS_widthMax = 0.55
PS_heightMin = 0.44000000000000006
PS_heightMax = 0.55
PS_widthDT = -0.55
PS_heightDT = -0.55
PS_widthDTTime = 0
PS_heightDTTime = 0
