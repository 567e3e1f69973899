-- Enumerations of unit behaviour: the states orders switch units into, formation types and
-- statuses. Values within a family are distinct and never -1 (NO_ORDER and NO_FORMATION, the
-- "none" values, are -1 and live in Enumerations.lua). This file only assigns.

-- Unit states (an order names the state it puts a unit in)
IDLE_STATE = 0
MOVE_STATE = 1
ATTACK_STATE = 2
DEFEND_STATE = 3
MOVE_ATTACK_STATE = 4
DEATH_STATE = 5

-- Formation types
LINE_FORMATION = 0
SKIRMISH_FORMATION = 1
PHALANX_FORMATION = 2
CIRCLE_FORMATION = 3

-- Statuses
NO_STATUS = 0
STATUS_SLOW = 1
STATUS_HASTE = 2
