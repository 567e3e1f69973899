-- The meteor's fiery trail: lives until its spell ends it, since it falls until it meets the ground.

PS_name = "meteor"
PS_systemID = 13
PS_deathSystemID = 7
PS_texRow = 1
PS_texCol = 0

-- The emitter
PS_emitterType = 6
PS_emitSpawnMin = Vector3(0, 0, 0)
PS_emitSpawnMax = Vector3(0, 0, 0)
PS_emitSpawnRadius = 1.2
PS_emitCount = 4
PS_emitRate = 0.02
PS_emitterLifeTime = 6.0
PS_emitterLiveForever = true
PS_isCollidable = true

-- Its particles
PS_lifeTimeMin = 0.4
PS_lifeTImeMax = 0.8
PS_force = Vector3(0, 0, 0)
PS_accelMin = Vector3(0, 0, 0)
PS_accelMax = Vector3(0, 0, 0)
PS_velocityMin = Vector3(0, 0, 0)
PS_velocityMax = Vector3(0, 0, 0)
PS_speedMin = 0
PS_speedMax = 0
PS_rotateSpeedMin = -2
PS_rotateSpeedMax = 2
PS_isOrientedToVelocity = false
PS_colorMin = ColorRGBA(0.8, 0.44, 0.12, 1)
PS_colorMax = ColorRGBA(1, 0.55, 0.15, 1)
PS_colorDT = ColorRGBA(0, -0.6, -0.3, -1.5)
PS_colorDTTime = 0
PS_widthMin = 2.0
PS_widthMax = 2.5
PS_heightMin = 2.0
PS_heightMax = 2.5
PS_widthDT = -1
PS_heightDT = -1
PS_widthDTTime = 0
PS_heightDTTime = 0
