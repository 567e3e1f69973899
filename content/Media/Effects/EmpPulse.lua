-- The EMP spell's pulse, thrown in an arc: lives until its spell ends it, since it flies until it meets the
-- ground.

PS_name = "emp pulse"
PS_systemID = 16
PS_deathSystemID = 1
PS_texRow = 1
PS_texCol = 1

-- The emitter
PS_emitterType = 5
PS_emitSpawnMin = Vector3(0, 0, 0)
PS_emitSpawnMax = Vector3(0, 0, 0)
PS_emitSpawnRadius = 0.5
PS_emitCount = 3
PS_emitRate = 0.02
PS_emitterLifeTime = 6.0
PS_emitterLiveForever = true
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
PS_rotateSpeedMin = -4
PS_rotateSpeedMax = 4
PS_isOrientedToVelocity = false
PS_colorMin = ColorRGBA(0.32, 0.48, 0.8, 1)
PS_colorMax = ColorRGBA(0.4, 0.6, 1, 1)
PS_colorDT = ColorRGBA(0, 0, 0, -3)
PS_colorDTTime = 0
PS_widthMin = 0.96
PS_widthMax = 1.2
PS_heightMin = 0.96
PS_heightMax = 1.2
PS_widthDT = -1.2
PS_heightDT = -1.2
PS_widthDTTime = 0
PS_heightDTTime = 0
