-- A green glow at each wrist of a zombie hero while it casts; follows the wrist and is retired when the cast
-- ends.

PS_name = "zombie cast"
PS_systemID = 24
PS_deathSystemID = MAXINT
PS_texRow = 0
PS_texCol = 0

-- The emitter
PS_emitterType = 0
PS_emitSpawnMin = Vector3(0, 0, 0)
PS_emitSpawnMax = Vector3(0, 0, 0)
PS_emitSpawnRadius = 0
PS_emitCount = 1
PS_emitRate = 0.03
PS_emitterLifeTime = 1
PS_emitterLiveForever = true
PS_isCollidable = false

-- Its particles
PS_lifeTimeMin = 0.3
PS_lifeTImeMax = 0.5
PS_force = Vector3(0, 0, 0)
PS_accelMin = Vector3(0, 0, 0)
PS_accelMax = Vector3(0, 0, 0)
PS_velocityMin = Vector3(0, 0.3, 0)
PS_velocityMax = Vector3(0, 0.6, 0)
PS_speedMin = 1
PS_speedMax = 1
PS_rotateSpeedMin = 0
PS_rotateSpeedMax = 0
PS_isOrientedToVelocity = false
PS_colorMin = ColorRGBA(0.35, 1, 0.3, 1)
PS_colorMax = ColorRGBA(0.55, 1, 0.5, 1)
PS_colorDT = ColorRGBA(0, 0, 0, -2.2)
PS_colorDTTime = 0
PS_widthMin = 0.35
PS_widthMax = 0.5
PS_heightMin = 0.35
PS_heightMax = 0.5
PS_widthDT = -0.4
PS_heightDT = -0.4
PS_widthDTTime = 0
PS_heightDTTime = 0
