-- The charge gathering where an ion strike will fall; lives until the spell releases the strike.

PS_name = "ion strike build"
PS_systemID = 19
PS_deathSystemID = MAXINT
PS_texRow = 0
PS_texCol = 0

-- The emitter
PS_emitterType = 1
PS_emitSpawnMin = Vector3(0, 0, 0)
PS_emitSpawnMax = Vector3(0, 0, 0)
PS_emitSpawnRadius = 4
PS_emitCount = 4
PS_emitRate = 0.04
PS_emitterLifeTime = 1
PS_emitterLiveForever = true
PS_isCollidable = false

-- Its particles
PS_lifeTimeMin = 0.8
PS_lifeTImeMax = 1.2
PS_force = Vector3(0, 0, 0)
PS_accelMin = Vector3(0, 0, 0)
PS_accelMax = Vector3(0, 0, 0)
PS_velocityMin = Vector3(0, 2, 0)
PS_velocityMax = Vector3(0, 4, 0)
PS_speedMin = 1
PS_speedMax = 2
PS_rotateSpeedMin = 0
PS_rotateSpeedMax = 0
PS_isOrientedToVelocity = false
PS_colorMin = ColorRGBA(0.5, 0.8, 1, 0.9)
PS_colorMax = ColorRGBA(0.8, 0.95, 1, 1)
PS_colorDT = ColorRGBA(0, 0, 0, -0.9)
PS_colorDTTime = 0
PS_widthMin = 0.4
PS_widthMax = 0.7
PS_heightMin = 0.4
PS_heightMax = 0.7
PS_widthDT = -0.3
PS_heightDT = -0.3
PS_widthDTTime = 0
PS_heightDTTime = 0
