-- A purple swirl around a unit being converted; the spell retires it when the conversion is done.

PS_name = "convert"
PS_systemID = 22
PS_deathSystemID = MAXINT
PS_texRow = 3
PS_texCol = 1

-- The emitter
PS_emitterType = 5
PS_emitSpawnMin = Vector3(0, 0, 0)
PS_emitSpawnMax = Vector3(0, 0, 0)
PS_emitSpawnRadius = 1.5
PS_emitCount = 2
PS_emitRate = 0.05
PS_emitterLifeTime = 1
PS_emitterLiveForever = true
PS_isCollidable = false

-- Its particles
PS_lifeTimeMin = 0.6
PS_lifeTImeMax = 1.0
PS_force = Vector3(0, 0, 0)
PS_accelMin = Vector3(0, 0, 0)
PS_accelMax = Vector3(0, 0, 0)
PS_velocityMin = Vector3(-0.3, 0.2, -0.3)
PS_velocityMax = Vector3(0.3, 0.8, 0.3)
PS_speedMin = 1
PS_speedMax = 1
PS_rotateSpeedMin = -4
PS_rotateSpeedMax = 4
PS_isOrientedToVelocity = false
PS_colorMin = ColorRGBA(0.6, 0.2, 0.9, 0.9)
PS_colorMax = ColorRGBA(0.8, 0.4, 1, 1)
PS_colorDT = ColorRGBA(0, 0, 0, -1.1)
PS_colorDTTime = 0
PS_widthMin = 0.6
PS_widthMax = 0.9
PS_heightMin = 0.6
PS_heightMax = 0.9
PS_widthDT = 0
PS_heightDT = 0
PS_widthDTTime = 0
PS_heightDTTime = 0
