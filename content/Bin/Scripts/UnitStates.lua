-- Behaviour states of the combat units (melee, ranged, flying) and of the energy units. Each
-- state is a table with Enter, Execute and Exit, called with the unit.
--
-- Rules the tables keep:
--  * Enter of the idle and client states runs while the unit is being built (before its type,
--    statistics and node exist), so it touches nothing but the unit's order field.
--  * An order changes the state before it stores its target, so Enter never reads the target;
--    Execute reads target position, target id and defended id anew every frame.
--  * Objects are fetched by id every frame and never kept: an object may leave the world.
--  * Any change of state but to DEFEND_STATE ends a defence, so a defender fights in place.
-- This file may run more than once: it only assigns.

local function Nothing(unit) end

-- Free space between two objects: centre distance less both sizes.
local function Gap(unit, other)
    return DistBetweenVecs(unit:GetPosition(), other:GetPosition()) - unit:GetObjectSize() - other:GetObjectSize()
end

local function FlatDistance(unit, point)
    return DistBetweenVecs(unit:GetPosition2D(), Vector3(point.x, 0, point.z))
end

-- One step toward a point: turn, and speed up only while roughly facing it; slow down near it.
-- True (and no step taken) once the unit stands within its close-enough distance.
local function StepToward(unit, point)
    local distance = FlatDistance(unit, point)
    if distance <= unit:GetStatCloseEnoughBuffer() then
        return true
    end
    local facing = unit:RotateTowardsPos(point)
    if not facing then
        unit:Deccelerate()
    elseif distance < unit:GetStatSlowDownBuffer() then
        unit:MatchSpeed(math.max(1.0, unit:GetStatMaxSpeed() * distance / unit:GetStatSlowDownBuffer()))
    else
        unit:Accelerate()
    end
    return false
end

-- Turns toward the target and strikes it at the unit's rate while it is within attack range;
-- closes in when allowed. Answers whether the target is within range.
local function Strike(unit, targetId, target, mayClose)
    local facing = unit:RotateTowardsPos(target:GetPosition())
    if Gap(unit, target) > unit:GetStatAttackRange() then
        if mayClose and facing then unit:Accelerate() else unit:Deccelerate() end
        return false
    end
    unit:Deccelerate()
    if facing and unit:CheckAttackTimer() >= unit:GetStatRateOfAttack() then
        unit:AttackObject(targetId)
        unit:StartAttackTimer()
    end
    return true
end

-- The enemy the unit should fight now, or -1.
local function Engage(unit)
    return GetObjMgr():FindEngageEnemy(unit:GetObjectID())
end

local function EngageOrElse(unit)
    local enemy = Engage(unit)
    if enemy ~= -1 then
        unit:SetTargetID(enemy)
        unit:ChangeState(ATTACK_STATE)
        return true
    end
    return false
end

-- A move ends on arrival: the unit stops there and goes idle.
local function MoveOn(unit)
    if StepToward(unit, unit:GetTargetPos()) then
        unit:SetCurrentSpeed(0)
        unit:ChangeState(IDLE_STATE)
    end
end

local function OrderEnter(order)
    return function(unit) unit:SetCurrentOrder(order) end
end

-- Keeps the slot of the defended leader; the fight, when there is one, stays within the defence
-- range of the slot. Without a living leader the unit goes idle.
local function Defend(unit, fights)
    local om = GetObjMgr()
    local leaderId = unit:GetDefendID()
    if not om:ObjectAlive(leaderId) then
        unit:ChangeState(IDLE_STATE)
        return
    end
    local slot = GetFormationMgr():GetFormationPos(leaderId, unit:GetObjectID())
    if fights then
        local enemyId = Engage(unit)
        local enemy = enemyId ~= -1 and om:AccessObject(enemyId) or nil
        if enemy ~= nil and FlatDistance(enemy, slot) <= unit:GetStatDefenseRange() then
            local leashed = FlatDistance(unit, slot) >= unit:GetStatDefenseRange()
            Strike(unit, enemyId, enemy, not leashed)
            return
        end
    end
    local leader = om:AccessObject(leaderId)
    if StepToward(unit, slot) then
        -- In the slot: keep pace with the leader and look where it looks.
        unit:RotateTowardsDir(leader:GetAtVector())
        unit:MatchSpeed(leader:GetCurrentSpeed())
    end
end

-- Combat units ------------------------------------------------------------------------------

StateCombatUnitIdle = {
    Enter = OrderEnter(IDLE_STATE),
    Execute = function(unit)
        if not EngageOrElse(unit) then unit:Deccelerate() end
    end,
    Exit = Nothing,
}

StateCombatUnitMove = {
    Enter = OrderEnter(MOVE_STATE),
    Execute = MoveOn,
    Exit = Nothing,
}

StateCombatUnitMoveAttack = {
    Enter = OrderEnter(MOVE_ATTACK_STATE),
    Execute = function(unit)
        if EngageOrElse(unit) then return end
        MoveOn(unit)
    end,
    Exit = Nothing,
}

-- The order field is left alone: a unit that broke off a move-attack goes back to it.
StateCombatUnitAttack = {
    Enter = Nothing,
    Execute = function(unit)
        local om = GetObjMgr()
        local targetId = unit:GetTargetID()
        if not om:ObjectAlive(targetId) then
            if unit:GetCurrentOrder() == MOVE_ATTACK_STATE then
                unit:ChangeState(MOVE_ATTACK_STATE)
            else
                unit:ChangeState(IDLE_STATE)
            end
            return
        end
        Strike(unit, targetId, om:AccessObject(targetId), true)
    end,
    Exit = Nothing,
}

StateCombatUnitDefend = {
    Enter = OrderEnter(DEFEND_STATE),
    Execute = function(unit) Defend(unit, true) end,
    Exit = Nothing,
}

-- The dying stand still; the world removes them once the death duration has passed.
local function DeathState()
    return { Enter = function(unit) unit:SetCurrentSpeed(0) end, Execute = Nothing, Exit = Nothing }
end

-- Clients only mirror what the server's snapshots say.
local function ClientState()
    return { Enter = Nothing, Execute = Nothing, Exit = Nothing }
end

StateCombatUnitDeath = DeathState()
StateCombatUnitClient = ClientState()

-- Energy units: they never fight --------------------------------------------------------------

StateEnergyUnitIdle = {
    Enter = OrderEnter(IDLE_STATE),
    Execute = function(unit) unit:Deccelerate() end,
    Exit = Nothing,
}

StateEnergyUnitMove = {
    Enter = OrderEnter(MOVE_STATE),
    Execute = MoveOn,
    Exit = Nothing,
}

StateEnergyUnitDefend = {
    Enter = OrderEnter(DEFEND_STATE),
    Execute = function(unit) Defend(unit, false) end,
    Exit = Nothing,
}

StateEnergyUnitDeath = DeathState()
StateEnergyUnitClient = ClientState()
