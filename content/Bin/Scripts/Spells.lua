-- The spells and summons heroes cast: their enumerations, and what each costs, how far it reaches and whom it
-- may target. The spell manager checks every cast against these on the server; the client's HUD checks them
-- first to tell the player why a cast cannot go. Cast times, delays and durations belong to the spells
-- themselves (seconds): haste and heal 0, missile and swarm 2, convert 5, lightning 6, capture 10, EMP 0 (until
-- its pulse lands), meteor 5 (then 3 of knock-back), ion strike 5 (then a 10 s strike); summons 1 (carriers),
-- 3 (melee and ranged units) or 4 (flying units).
-- Which hero learns which spell at which level is set by the heroes' initialisers (Heroes.lua).
-- This file may run more than once: it only assigns, and a definition made again replaces the earlier one.

-- Spell types (distinct, never -1). SPELL_SHIELD names a HUD entry no spell class answers; it is not defined
-- below, so no check lets it be cast.
SPELL_SUMMON = 0
SPELL_HASTE = 1
SPELL_HEAL = 2
SPELL_CONVERT = 3
SPELL_CAPTURE = 4
SPELL_MISSILE = 5
SPELL_SWARM = 6
SPELL_LIGHTNING = 7
SPELL_EMP = 8
SPELL_METEOR = 9
SPELL_ION_STRIKE = 10
SPELL_SHIELD = 11

-- Whom a targeted spell may take: an enemy's object, one of the caster's own, an unowned one, or any.
SPELL_TYPE_HOSTILE = 0
SPELL_TYPE_FRIENDLY = 1
SPELL_TYPE_NEUTRAL = 2
SPELL_TYPE_NONE = 3

-- What a check answers; the HUD shows a message for most of them.
CHECK_ALLOWED = 0
CHECK_HERO_DEAD = 1
CHECK_HERO_IMMOBILE = 2
CHECK_NOT_FOUND = 3
CHECK_NOT_ENOUGH_ENERGY = 4
CHECK_NOT_ENOUGH_POWER_CELLS = 5
CHECK_OUT_OF_RANGE = 6
CHECK_INVALID_TARGET = 7

-- The value the spell manager keeps beside each definition and never reads.
local KEPT = -1

local units = { CLASS_HERO_UNIT, CLASS_MELEE_UNIT, CLASS_RANGED_UNIT, CLASS_FLYING_UNIT, CLASS_ENERGY_UNIT }
-- Capture and convert take units and energy nodes, never a hero or a main base.
local takeable = { CLASS_MELEE_UNIT, CLASS_RANGED_UNIT, CLASS_FLYING_UNIT, CLASS_ENERGY_UNIT, CLASS_ENERGY_NODE }
local anything = {}

-- { type, target classes, energy cost, range, targeting }; the three position spells (EMP, meteor, ion strike)
-- are cast at a point of the ground within their range.
local spells = {
    { SPELL_HASTE, units, 20, 30, SPELL_TYPE_FRIENDLY },
    { SPELL_HEAL, units, 25, 30, SPELL_TYPE_FRIENDLY },
    { SPELL_CONVERT, takeable, 40, 25, SPELL_TYPE_HOSTILE },
    { SPELL_CAPTURE, takeable, 50, 25, SPELL_TYPE_NONE },
    { SPELL_MISSILE, anything, 25, 60, SPELL_TYPE_HOSTILE },
    { SPELL_SWARM, anything, 20, 50, SPELL_TYPE_HOSTILE },
    { SPELL_LIGHTNING, anything, 35, 40, SPELL_TYPE_HOSTILE },
    { SPELL_EMP, anything, 30, 45, SPELL_TYPE_NONE },
    { SPELL_METEOR, anything, 60, 50, SPELL_TYPE_NONE },
    { SPELL_ION_STRIKE, anything, 80, 60, SPELL_TYPE_NONE },
}

-- { unit type, energy cost, power cells }; a hero summons only the units of its own faction.
local summons = {
    { ZOMBIE_BRAWLER, 20, 1 }, { ROBOT_SCRAPPER, 20, 1 },
    { ZOMBIE_FLINGER, 25, 1 }, { ROBOT_GUNNER, 25, 1 },
    { ZOMBIE_IMP, 35, 2 }, { ROBOT_NAUTILUS, 35, 2 },
    { ZOMBIE_MAGGOT, 15, 1 }, { ROBOT_CRAWLER, 15, 1 },
}

-- A program without the game world (a tool reading the scripts) has no spell manager; it takes the
-- enumerations only.
if GetSpellMgr ~= nil then
    local manager = GetSpellMgr()
    for _, s in ipairs(spells) do
        manager:AddSpell(s[1], s[2], KEPT, s[3], s[4], s[5])
    end
    for _, s in ipairs(summons) do
        manager:AddSummon(s[1], KEPT, s[2], s[3])
    end
end
