-- Tuning values of the heroes, read by name where they are used.

-- Levels 0 .. NUM_LEVELS - 1; each hero's initialiser sets the experience of every step.
NUM_LEVELS = 5

-- A dead hero lies still this many whole seconds, then may roam until it is revived; a dead unit
-- leaves the world after as long.
DEATH_DURATION = 5

-- The authority revives a dead hero once its energy is back to this share of the maximum.
REVIVE_ENERGY_FRACTION = 0.5

-- Summoned units appear this far in front of the hero.
SUMMONING_DISTANCE = 6.0
