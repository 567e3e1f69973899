-- Enumeration values shared by both programs. The native code reads each by name at the moment
-- it compares, so only the names matter to it; within one family the values must be distinct
-- and never -1, which marks "none" where a family has such a value.
-- This file runs first at start-up and may run again: it only assigns.

-- Factions
FACTION_ROBOT = 0
FACTION_ZOMBIE = 1
NO_FACTION = 2

-- "None" markers
NO_ORDER = -1
NO_FORMATION = -1

-- Object types (they travel in one byte)
ZOMBIE_BRAWLER = 0
ZOMBIE_FLINGER = 1
ZOMBIE_IMP = 2
ZOMBIE_MAGGOT = 3
ZOMBIE_KAI = 4
ZOMBIE_BASE = 5
ROBOT_SCRAPPER = 6
ROBOT_GUNNER = 7
ROBOT_NAUTILUS = 8
ROBOT_CRAWLER = 9
ROBOT_QUADE = 10
ROBOT_BASE = 11
ENERGY_NODE = 12
POWER_CELL = 13
NO_TYPE = 14

-- Object classes
CLASS_HERO_UNIT = 0
CLASS_MELEE_UNIT = 1
CLASS_RANGED_UNIT = 2
CLASS_FLYING_UNIT = 3
CLASS_ENERGY_UNIT = 4
CLASS_MAIN_BASE = 5
CLASS_ENERGY_NODE = 6
CLASS_POWER_CELL = 7
NO_CLASS = 8

-- Animations of game objects are plain indices (0 idle, 1 move, 2 attack or cast, 3 death);
-- this is the value an object starts with before its first animation.
NO_ANIMATION = 4

-- Event types and message ids share one id space of 0..127: an order event goes out as the
-- message whose id is its type. Event types take 0..15; the message kinds take 16..127.
MOVE_ORDER = 0
MOVE_ATTACK_ORDER = 1
ATTACK_ORDER = 2
DEFEND_ORDER = 3
STOP_ORDER = 4
CAST_ID_SPELL = 5
CAST_POSITION_SPELL = 6
SPAWN_POWER_CELLS = 7
DAMAGE_OBJECT = 8
DESTROY_OBJECT = 9
PICK_UP_POWER_CELL = 10
FINISH_OFF_OBJECT = 11
INPUT_ROTATE_HERO_LEFT = 12
INPUT_ROTATE_HERO_RIGHT = 13
INPUT_MOVE_HERO_FORWARD = 14
INPUT_MOVE_HERO_BACKWARD = 15
-- Message ids: 16..127, added with the message kinds.

-- The filler of an event value that carries nothing
BAD_STATE = 99

-- Snapshots. A record's flag travels in the low byte of its packed field and the kind of a
-- snapshot in a byte of its own; both are compared as signed bytes, so every value lies in 0..127.
-- All six are distinct, so neither a record nor a snapshot can be taken for another.
-- Record flags: none, created since the acknowledged snapshot, re-sent whole because the
-- acknowledged snapshot is no longer kept, gone.
NO_FLAG = 0
FLAG_DESTROY_UNIT = 1
FLAG_CREATE_UNIT = 2
FLAG_CHECK_UNIT = 3
-- Snapshot kinds: the whole world, or the difference from the snapshot the client acknowledged.
FLAG_OVERWRITE_UPDATE = 4
FLAG_DELTA_UPDATE = 5
