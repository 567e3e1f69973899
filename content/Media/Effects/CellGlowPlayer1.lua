-- Motes circling a power cell of the first player's, drawn only on clients; follows the cell until it goes.

PS_name = "power cell glow (first player)"
PS_systemID = 5
PS_deathSystemID = MAXINT
PS_texRow = 2
PS_texCol = 0

-- The emitter
PS_emitterType = 5
PS_emitSpawnMin = Vector3(0, 0, 0)
PS_emitSpawnMax = Vector3(0, 0, 0)
PS_emitSpawnRadius = 0.7
PS_emitCount = 1
PS_emitRate = 0.05
PS_emitterLifeTime = 1
PS_emitterLiveForever = true
PS_isCollidable = false

-- Its particles
PS_lifeTimeMin = 0.5
PS_lifeTImeMax = 0.9
PS_force = Vector3(0, 0, 0)
PS_accelMin = Vector3(0, 0, 0)
PS_accelMax = Vector3(0, 0, 0)
PS_velocityMin = Vector3(-0.2, 0.3, -0.2)
PS_velocityMax = Vector3(0.2, 0.8, 0.2)
PS_speedMin = 1
PS_speedMax = 1
PS_rotateSpeedMin = -3
PS_rotateSpeedMax = 3
PS_isOrientedToVelocity = false
PS_colorMin = ColorRGBA(0.35, 0.7, 1, 0.8)
PS_colorMax = ColorRGBA(0.35, 0.7, 1, 1)
PS_colorDT = ColorRGBA(0, 0, 0, -1.2)
PS_colorDTTime = 0
PS_widthMin = 0.25
PS_widthMax = 0.4
PS_heightMin = 0.25
PS_heightMax = 0.4
PS_widthDT = 0
PS_heightDT = 0
PS_widthDTTime = 0
PS_heightDTTime = 0
