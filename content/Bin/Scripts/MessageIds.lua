-- Message ids shared by both programs: each message kind reads the global of its own name when
-- its registry is filled and keeps the low byte, so every id must lie in 0..127 and no two kinds
-- may share one. The seven order kinds (MOVE_ORDER, MOVE_ATTACK_ORDER, ATTACK_ORDER, DEFEND_ORDER,
-- STOP_ORDER, CAST_ID_SPELL, CAST_POSITION_SPELL) are also the event types of their orders and
-- take their ids from Enumerations.lua; the kinds below take 16..127, clear of every event type
-- and of BAD_STATE. Plain "NAME = n" lines, so tools can read the file without Lua.
-- This file may run more than once: it only assigns.

-- Orders without an event type of their own in the world
CAST_SPELL = 16

-- Client to server
CL_REGISTER = 17
CL_REQUEST_SERVER_LIST = 18
CL_CHANGE_NAME = 19
CL_CHECK_READY = 20
CL_SELECT_FACTION = 21
CL_SELECT_MAP = 22
CL_START_GAME = 23
CL_GAME_INITIALIZE = 24
CL_DISCONNECT = 25
CL_CHAT = 26

-- Server to client (the lobby requests travel the other way as well)
SV_CONNECT = 27
SV_DISCONNECT = 28
SV_SEND_SERVER_INFO = 29
SV_INITIALIZE_LOBBY = 30
SV_LOBBY_STATE = 31
SV_GAME_INITIALIZE = 32
SV_ASSIGN_HERO_ID = 33
SV_GAME_OVER = 34
SV_ATTACK_ORDER = 35
SV_DEFEND_ORDER = 36
SV_MOVE_ORDER = 37
SV_MOVE_ATTACK_ORDER = 38
SV_STOP_ORDER = 39
SV_CAST_SPELL = 40
SV_CAST_ID_SPELL = 41
SV_CAST_POSITION_SPELL = 42

-- Snapshots out, acknowledgements back
GAMESTATE_UPDATE = 43
