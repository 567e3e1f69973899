-- Sound effects and music: every sound id the game and the GUI play is a global set here from the
-- audio manager's index, and the functions the programs call by name play them.
-- Runs in both programs and may run more than once: loading a name again returns its first index.
-- Files are named relative to the program's folder (Bin/Client or Bin/Server).
--
-- Rules the code relies on:
--  * a numbered family (SFX_EXPLOSION1..5) is loaded in order with one file per number, because the
--    game picks "first + random offset";
--  * the robot hero's HUD cues are the zombie hero's ids plus one constant, so both blocks are
--    loaded in the same order, one file each.

local SOUND_FOLDER = "../../Media/Sounds/"
local MUSIC_FOLDER = "../../Media/Sounds/Music/"

-- Distances of 3-D sounds, in world units: full volume up to the first, then falling as 1/distance.
local NEAR_DISTANCE = 20.0
local FAR_DISTANCE = 1000.0

local audio = nil
if GetAudioMgr ~= nil then
    audio = GetAudioMgr()
end

local function LoadOne(global, file)
    if audio ~= nil then
        _G[global] = audio:LoadSound(SOUND_FOLDER .. file .. ".wav", NEAR_DISTANCE, FAR_DISTANCE)
    end
end

-- SFX_<NAME>1 .. SFX_<NAME>count from <file>1.wav .. <file>count.wav
local function LoadFamily(global, file, count)
    for n = 1, count do
        LoadOne(global .. n, file .. n)
    end
end

LoadOne("HUD_BUTTONCLICK", "buttonclick")
LoadOne("HUD_MOUSEOVER", "mouseover")
LoadOne("HUD_TOOLTIP", "tooltip")
LoadOne("HUD_ENDGAME_WINNER", "endgame_winner")
LoadOne("HUD_ENDGAME_LOSER", "endgame_loser")
LoadOne("HUD_SQUAD_SET", "squad_set")
LoadOne("HUD_SQUAD_SELECT", "squad_select")
LoadOne("HUD_UNIT_SELECT_ROBOT", "unit_select_robot")
LoadOne("HUD_UNIT_SELECT_ZOMBIE", "unit_select_zombie")

local heroCues = {
    "ORDER_ATTACK", "ORDER_DEFEND", "ORDER_MOVE", "ORDER_MOVEATTACK", "ORDER_STOP",
    "FORMATION_SKIRMISH", "FORMATION_PHALANX", "FORMATION_LINE", "FORMATION_CIRCLE",
    "CAST1", "CAST2", "CAST3",
}
for _, hero in ipairs({ "ZH", "RH" }) do
    for _, cue in ipairs(heroCues) do
        LoadOne("HUD_" .. hero .. "_" .. cue, string.lower(hero .. "_" .. cue))
    end
end

LoadFamily("SFX_BIGLASERHIT", "biglaserhit", 9)
LoadFamily("SFX_BLOODSPRAY", "bloodspray", 8)
LoadFamily("SFX_EMPDISCHARGE", "empdischarge", 3)
LoadFamily("SFX_ENERGYRECHARGE", "energyrecharge", 4)
LoadFamily("SFX_EXPLOSION", "explosion", 5)
LoadFamily("SFX_LIGHTNING", "lightning", 8)
LoadFamily("SFX_MAGICALFOUNTAIN", "magicalfountain", 4)
LoadFamily("SFX_MISSILEFLY", "missilefly", 4)
LoadFamily("SFX_MISSILEHIT", "missilehit", 9)
LoadFamily("SFX_MISSILELAUNCH", "missilelaunch", 2)
LoadFamily("SFX_PULSECANNONHIT", "pulsecannonhit", 4)
LoadFamily("SFX_MINIGUN_FIRE", "minigun_fire", 1)
LoadOne("SFX_CORROSIVEFLY", "corrosivefly")
LoadOne("SFX_CORROSIVEHIT", "corrosivehit")
LoadOne("SFX_EMPLAUNCH", "emplaunch")
LoadOne("SFX_IONSTRIKE_BUILD", "ionstrike_build")
LoadOne("SFX_IONSTRIKE_RELEASE", "ionstrike_release")
LoadOne("SFX_METEORSTRIKE", "meteorstrike")
LoadOne("SFX_UNIT_DEATH_ROBOT", "unit_death_robot")
LoadOne("SFX_UNIT_DEATH_ZOMBIE", "unit_death_zombie")

if audio ~= nil then
    MUSIC_MENU = audio:PreloadMusic(MUSIC_FOLDER .. "menu_loop.ogg")
    MUSIC_LEVEL = audio:PreloadMusic(MUSIC_FOLDER .. "level_loop.ogg")
end

local function IsRobotType(objectType)
    return type(objectType) == "number" and objectType >= ROBOT_SCRAPPER and objectType <= ROBOT_BASE
end

-- Plays a sound effect at the listener; an id that is not a number plays nothing.
function emit2D(id)
    if audio ~= nil and type(id) == "number" then
        audio:PlaySound2D(id, 0)
    end
end

-- Plays a sound effect at a world position.
function emit3D(id, position, velocity)
    if audio ~= nil and type(id) == "number" and position ~= nil then
        audio:PlaySound3D(id, position, velocity or position * 0, 0)
    end
end

-- Plays one of the hero's cast cues first..last and returns its id (-1 when there is none).
function PlayHeroCastSound(first, last)
    if type(first) ~= "number" then
        return -1
    end
    if type(last) ~= "number" or last < first then
        last = first
    end
    local id = math.random(first, last)
    emit2D(id)
    return id
end

function PlayUnitDeathSound(objectType)
    if IsRobotType(objectType) then
        emit2D(SFX_UNIT_DEATH_ROBOT)
    else
        emit2D(SFX_UNIT_DEATH_ZOMBIE)
    end
end

function PlayUnitSelectSound(objectType)
    if IsRobotType(objectType) then
        emit2D(HUD_UNIT_SELECT_ROBOT)
    else
        emit2D(HUD_UNIT_SELECT_ZOMBIE)
    end
end

-- how: "set" when a squad was stored, "select" when it was recalled.
function PlaySquadSound(squad, how)
    if how == "set" then
        emit2D(HUD_SQUAD_SET)
    else
        emit2D(HUD_SQUAD_SELECT)
    end
end

-- Starts `music` in place of whatever plays; a track already playing carries on.
local function PlayOnly(music)
    if audio == nil or type(music) ~= "number" or not audio:IsDoneStreaming(music) then
        return
    end
    audio:StopMusic()
    audio:PlayMusic(music)
end

function playMenuAudio()
    PlayOnly(MUSIC_MENU)
end

function playLevelAudio()
    PlayOnly(MUSIC_LEVEL)
end

-- Called every client frame; each track loops by itself, so there is nothing to change here.
function UpdateTracks()
end
