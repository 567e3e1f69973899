-- A spray of blood from a dying unit's spine, drawn only on clients.

PS_name = "blood"
PS_systemID = 17
PS_deathSystemID = MAXINT
PS_texRow = 1
PS_texCol = 2

-- The emitter
PS_emitterType = 0
PS_emitSpawnMin = Vector3(0, 0, 0)
PS_emitSpawnMax = Vector3(0, 0, 0)
PS_emitSpawnRadius = 0
PS_emitCount = 4
PS_emitRate = 0.03
PS_emitterLifeTime = 0.6
PS_emitterLiveForever = false
PS_isCollidable = false

-- Its particles
PS_lifeTimeMin = 0.5
PS_lifeTImeMax = 0.9
PS_force = Vector3(0, -9.8, 0)
PS_accelMin = Vector3(0, 0, 0)
PS_accelMax = Vector3(0, 0, 0)
PS_velocityMin = Vector3(-1, 1, -1)
PS_velocityMax = Vector3(1, 2, 1)
PS_speedMin = 1.5
PS_speedMax = 2.5
PS_rotateSpeedMin = 0
PS_rotateSpeedMax = 0
PS_isOrientedToVelocity = false
PS_colorMin = ColorRGBA(0.45, 0, 0, 1)
PS_colorMax = ColorRGBA(0.7, 0.05, 0.05, 1)
PS_colorDT = ColorRGBA(0, 0, 0, -1)
PS_colorDTTime = 0.4
PS_widthMin = 0.15
PS_widthMax = 0.3
PS_heightMin = 0.15
PS_heightMax = 0.3
PS_widthDT = 0
PS_heightDT = 0
PS_widthDTTime = 0
PS_heightDTTime = 0
