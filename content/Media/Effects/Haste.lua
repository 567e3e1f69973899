-- Yellow streaks rising around a hasted unit; follows it until the status ends.

PS_name = "haste"
PS_systemID = 20
PS_deathSystemID = MAXINT
PS_texRow = 3
PS_texCol = 3

-- The emitter
PS_emitterType = 1
PS_emitSpawnMin = Vector3(0, 0, 0)
PS_emitSpawnMax = Vector3(0, 0, 0)
PS_emitSpawnRadius = 0.9
PS_emitCount = 1
PS_emitRate = 0.05
PS_emitterLifeTime = 1
PS_emitterLiveForever = true
PS_isCollidable = false

-- Its particles
PS_lifeTimeMin = 0.3
PS_lifeTImeMax = 0.5
PS_force = Vector3(0, 0, 0)
PS_accelMin = Vector3(0, 0, 0)
PS_accelMax = Vector3(0, 0, 0)
PS_velocityMin = Vector3(0, 3, 0)
PS_velocityMax = Vector3(0, 4, 0)
PS_speedMin = 1
PS_speedMax = 1
PS_rotateSpeedMin = 0
PS_rotateSpeedMax = 0
PS_isOrientedToVelocity = true
PS_colorMin = ColorRGBA(1, 0.85, 0.2, 1)
PS_colorMax = ColorRGBA(1, 1, 0.5, 1)
PS_colorDT = ColorRGBA(0, 0, 0, -2.5)
PS_colorDTTime = 0
PS_widthMin = 0.5
PS_widthMax = 0.5
PS_heightMin = 0.5
PS_heightMax = 0.5
PS_widthDT = 0
PS_heightDT = 0
PS_widthDTTime = 0
PS_heightDTTime = 0
