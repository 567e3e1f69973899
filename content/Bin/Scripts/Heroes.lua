-- Initialisers of the two heroes: each receives the new hero and sets its statistics, energy,
-- pick-up range, level table and spells. The mesh name is not used by the engine (the node
-- comes from the hero's faction and class).

-- Experience needed to go from level i to level i + 1, for i = 1 .. NUM_LEVELS - 2 (level 0 to 1
-- needs none). Both heroes climb at the same pace.
heroLevelRequirements = { 100, 250, 500 }

local function SetLevels(hero)
    for level, experience in ipairs(heroLevelRequirements) do
        hero:SetLevelRequirement(level, experience)
    end
end

-- Spells become available at a level; a spell family the scripts have not defined is skipped.
local function Teach(hero, spells)
    for _, entry in ipairs(spells) do
        local spell = _G[entry[1]]
        if type(spell) == "number" then
            hero:AddKnownSpell(spell, entry[2])
        end
    end
end

-- Heroes walk at MaxSpeed under their player's keys (faster on level ground and downhill) and
-- strike what their state table picks. Damage modifiers scale what the hero takes from melee,
-- ranged and flying attackers; 0 would make it immune, so all three are set.
local function SetCommonStats(hero)
    hero:SetStatMaxHealth(400)
    hero:SetStatMaxEnergy(100.0)
    hero:SetPickUpRange(4.0)
    hero:SetNumPowerCells(0)
    hero:SetExperienceValue(150)
    hero:SetStatAttackDamage(30)
    hero:SetStatAttackRange(3.0)
    hero:SetStatRateOfAttack(1.2)
    hero:SetStatEngageRange(20.0)
    hero:SetStatDefenseRange(15.0)
    hero:SetStatMaxSpeed(9.0)
    hero:SetStatRotationSpeed(2.5)
    hero:SetStatAcceleration(20.0)
    hero:SetStatDecceleration(40.0)
    hero:SetStatMeleeDamageModifier(1.0)
    hero:SetStatRangedDamageModifier(1.0)
    hero:SetStatFlyingDamageModifier(1.0)
    SetLevels(hero)
end

function InitZombieKai(hero)
    hero:SetMesh("zombie_kai")
    SetCommonStats(hero)
    Teach(hero, {
        { "SPELL_HEAL", 1 }, { "SPELL_SWARM", 1 }, { "SPELL_SUMMON", 1 },
        { "SPELL_CONVERT", 2 }, { "SPELL_HASTE", 2 }, { "SPELL_METEOR", 3 }, { "SPELL_CAPTURE", 4 },
    })
end

function InitRobotQuade(hero)
    hero:SetMesh("robot_quade")
    SetCommonStats(hero)
    Teach(hero, {
        { "SPELL_HASTE", 1 }, { "SPELL_MISSILE", 1 }, { "SPELL_SUMMON", 1 },
        { "SPELL_LIGHTNING", 2 }, { "SPELL_CAPTURE", 2 }, { "SPELL_EMP", 3 }, { "SPELL_ION_STRIKE", 4 },
    })
end
