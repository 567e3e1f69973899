-- A golden ring around an energy node being captured; the spell retires it when the capture is done.

PS_name = "capture"
PS_systemID = 21
PS_deathSystemID = MAXINT
PS_texRow = 1
PS_texCol = 1

-- The emitter
PS_emitterType = 1
PS_emitSpawnMin = Vector3(0, 0, 0)
PS_emitSpawnMax = Vector3(0, 0, 0)
PS_emitSpawnRadius = 2.5
PS_emitCount = 2
PS_emitRate = 0.05
PS_emitterLifeTime = 1
PS_emitterLiveForever = true
PS_isCollidable = false

-- Its particles
PS_lifeTimeMin = 0.8
PS_lifeTImeMax = 1.2
PS_force = Vector3(0, 0, 0)
PS_accelMin = Vector3(0, 0, 0)
PS_accelMax = Vector3(0, 0, 0)
PS_velocityMin = Vector3(0, 0.8, 0)
PS_velocityMax = Vector3(0, 1.4, 0)
PS_speedMin = 1
PS_speedMax = 1
PS_rotateSpeedMin = -1
PS_rotateSpeedMax = 1
PS_isOrientedToVelocity = false
PS_colorMin = ColorRGBA(1, 0.8, 0.3, 0.9)
PS_colorMax = ColorRGBA(1, 0.95, 0.6, 1)
PS_colorDT = ColorRGBA(0, 0, 0, -0.9)
PS_colorDTTime = 0
PS_widthMin = 0.5
PS_widthMax = 0.8
PS_heightMin = 0.5
PS_heightMax = 0.8
PS_widthDT = 0
PS_heightDT = 0
PS_widthDTTime = 0
PS_heightDTTime = 0
