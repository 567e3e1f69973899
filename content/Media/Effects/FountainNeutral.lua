-- Energy rising from an energy node nobody holds and falling back: lives until the node retires it.

PS_name = "fountain (neutral)"
PS_systemID = 2
PS_deathSystemID = MAXINT
PS_texRow = 0
PS_texCol = 0

-- The emitter
PS_emitterType = 2
PS_emitSpawnMin = Vector3(0, 0, 0)
PS_emitSpawnMax = Vector3(0, 0, 0)
PS_emitSpawnRadius = 0.6
PS_emitCount = 2
PS_emitRate = 0.04
PS_emitterLifeTime = 1
PS_emitterLiveForever = true
PS_isCollidable = false

-- Its particles
PS_lifeTimeMin = 1.4
PS_lifeTImeMax = 2.2
PS_force = Vector3(0, -1.5, 0)
PS_accelMin = Vector3(0, 0, 0)
PS_accelMax = Vector3(0, 0, 0)
PS_velocityMin = Vector3(-0.25, 1.6, -0.25)
PS_velocityMax = Vector3(0.25, 2.4, 0.25)
PS_speedMin = 1.8
PS_speedMax = 2.6
PS_rotateSpeedMin = 0
PS_rotateSpeedMax = 0
PS_isOrientedToVelocity = false
PS_colorMin = ColorRGBA(0.68, 0.68, 0.64, 0.9)
PS_colorMax = ColorRGBA(0.85, 0.85, 0.8, 1)
PS_colorDT = ColorRGBA(0, 0, 0, -0.6)
PS_colorDTTime = 0.6
PS_widthMin = 0.35
PS_widthMax = 0.6
PS_heightMin = 0.35
PS_heightMax = 0.6
PS_widthDT = -0.1
PS_heightDT = -0.1
PS_widthDTTime = 0
PS_heightDTTime = 0
