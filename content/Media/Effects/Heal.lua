-- Green crosses rising around a healed unit (the spell makes it a disc of radius 0.5 that follows the unit).

PS_name = "heal"
PS_systemID = 18
PS_deathSystemID = MAXINT
PS_texRow = 2
PS_texCol = 1

-- The emitter
PS_emitterType = 2
PS_emitSpawnMin = Vector3(0, 0, 0)
PS_emitSpawnMax = Vector3(0, 0, 0)
PS_emitSpawnRadius = 0.5
PS_emitCount = 2
PS_emitRate = 0.05
PS_emitterLifeTime = 1.5
PS_emitterLiveForever = false
PS_isCollidable = false

-- Its particles
PS_lifeTimeMin = 0.8
PS_lifeTImeMax = 1.2
PS_force = Vector3(0, 0, 0)
PS_accelMin = Vector3(0, 0, 0)
PS_accelMax = Vector3(0, 0, 0)
PS_velocityMin = Vector3(0, 1.5, 0)
PS_velocityMax = Vector3(0, 2.5, 0)
PS_speedMin = 1
PS_speedMax = 1
PS_rotateSpeedMin = 0
PS_rotateSpeedMax = 0
PS_isOrientedToVelocity = false
PS_colorMin = ColorRGBA(0.3, 1, 0.4, 1)
PS_colorMax = ColorRGBA(0.6, 1, 0.7, 1)
PS_colorDT = ColorRGBA(0, 0, 0, -1.2)
PS_colorDTTime = 0.3
PS_widthMin = 0.3
PS_widthMax = 0.45
PS_heightMin = 0.3
PS_heightMax = 0.45
PS_widthDT = 0
PS_heightDT = 0
PS_widthDTTime = 0
PS_heightDTTime = 0
