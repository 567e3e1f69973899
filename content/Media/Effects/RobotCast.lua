-- Blue sparks around a robot hero while it casts; retired when the cast ends.

PS_name = "robot cast"
PS_systemID = 23
PS_deathSystemID = MAXINT
PS_texRow = 0
PS_texCol = 2

-- The emitter
PS_emitterType = 5
PS_emitSpawnMin = Vector3(0, 0, 0)
PS_emitSpawnMax = Vector3(0, 0, 0)
PS_emitSpawnRadius = 0.8
PS_emitCount = 2
PS_emitRate = 0.04
PS_emitterLifeTime = 1
PS_emitterLiveForever = true
PS_isCollidable = false

-- Its particles
PS_lifeTimeMin = 0.3
PS_lifeTImeMax = 0.5
PS_force = Vector3(0, 0, 0)
PS_accelMin = Vector3(0, 0, 0)
PS_accelMax = Vector3(0, 0, 0)
PS_velocityMin = Vector3(-0.5, 0.5, -0.5)
PS_velocityMax = Vector3(0.5, 1.5, 0.5)
PS_speedMin = 1
PS_speedMax = 1
PS_rotateSpeedMin = -5
PS_rotateSpeedMax = 5
PS_isOrientedToVelocity = false
PS_colorMin = ColorRGBA(0.4, 0.7, 1, 1)
PS_colorMax = ColorRGBA(0.7, 0.9, 1, 1)
PS_colorDT = ColorRGBA(0, 0, 0, -2)
PS_colorDTTime = 0
PS_widthMin = 0.3
PS_widthMax = 0.5
PS_heightMin = 0.3
PS_heightMax = 0.5
PS_widthDT = 0
PS_heightDT = 0
PS_widthDTTime = 0
PS_heightDTTime = 0
