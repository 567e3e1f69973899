-- The corrosive swarm spell: a buzzing cloud that steers at its target; collides.

PS_name = "swarm"
PS_systemID = 11
PS_deathSystemID = 0
PS_texRow = 2
PS_texCol = 2

-- The emitter
PS_emitterType = 6
PS_emitSpawnMin = Vector3(0, 0, 0)
PS_emitSpawnMax = Vector3(0, 0, 0)
PS_emitSpawnRadius = 0.6
PS_emitCount = 3
PS_emitRate = 0.02
PS_emitterLifeTime = 6.0
PS_emitterLiveForever = false
PS_isCollidable = true

-- Its particles
PS_lifeTimeMin = 0.3
PS_lifeTImeMax = 0.6
PS_force = Vector3(0, 0, 0)
PS_accelMin = Vector3(0, 0, 0)
PS_accelMax = Vector3(0, 0, 0)
PS_velocityMin = Vector3(-0.5, -0.5, -0.5)
PS_velocityMax = Vector3(0.5, 0.5, 0.5)
PS_speedMin = 1
PS_speedMax = 2
PS_rotateSpeedMin = 0
PS_rotateSpeedMax = 0
PS_isOrientedToVelocity = false
PS_colorMin = ColorRGBA(0.56, 0.72, 0.16, 1)
PS_colorMax = ColorRGBA(0.7, 0.9, 0.2, 1)
PS_colorDT = ColorRGBA(0, 0, 0, -3)
PS_colorDTTime = 0
PS_widthMin = 0.27999999999999997
PS_widthMax = 0.35
PS_heightMin = 0.27999999999999997
PS_heightMax = 0.35
PS_widthDT = -0.35
PS_heightDT = -0.35
PS_widthDTTime = 0
PS_heightDTTime = 0
