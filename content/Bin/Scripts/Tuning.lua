-- Tuning values of the game world, read by name where they are used.

-- Heroes of another player within this distance gain an object's experience when it is removed.
EXPERIENCE_RANGE = 60.0

-- Power cells spin at this rate (radians per second) and float this high above the ground.
POWER_CELL_ROTATE_SPEED = 2.0
POWER_CELL_OFFSET = 1.5

-- An energy node's fountain rises from this height above the node.
ENERGY_EMITTER_OFFSET = 3.0
