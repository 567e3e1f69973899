-- Enumeration values shared by both programs. The native code reads each by name at the moment
-- it compares, so only the names matter to it; within one family the values must be distinct
-- and never -1, which marks "none" where a family has such a value.
-- This file runs first at start-up and may run again: it only assigns.

-- Factions
FACTION_ROBOT = 0
FACTION_ZOMBIE = 1

-- "None" markers
NO_ORDER = -1
NO_FORMATION = -1
