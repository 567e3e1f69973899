-- Tuning values of the units, read by name where they are used.

-- Flying units keep this height above the ground.
FLYING_UNIT_OFFSET = 6.0
