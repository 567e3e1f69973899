-- Behaviour states of the heroes. A hero moves only under its player's direct control, so its
-- states never steer it: they decide whom it strikes. Each table has Enter, Execute and Exit,
-- called with the hero. "Enter" of the first state runs before the hero's type and statistics
-- are set, so no Enter reads the hero; Execute reads the order's target every update.
-- A dead hero strikes nobody (it may still roam until it is revived).

local function Alive(hero)
    return GetObjMgr():ObjectAlive(hero:GetObjectID())
end

-- Strikes the target when it lives, is within reach and the attack timer has run out.
-- Returns false when the target is gone.
local function StrikeIfInReach(hero, targetId)
    local objects = GetObjMgr()
    if targetId < 0 or not objects:ObjectAlive(targetId) then
        return false
    end
    local target = objects:AccessObject(targetId)
    local reach = hero:GetStatAttackRange() + target:GetObjectSize()
    if DistBetweenVecs(hero:GetPosition(), target:GetPosition()) <= reach
        and hero:CheckAttackTimer() >= hero:GetStatRateOfAttack() then
        hero:StartAttackTimer()
        hero:AttackObject(targetId)
    end
    return true
end

local function Nothing(hero)
end

StateHeroUnitIdle = { Enter = Nothing, Execute = Nothing, Exit = Nothing }
StateHeroUnitMove = { Enter = Nothing, Execute = Nothing, Exit = Nothing }
StateHeroUnitDefend = { Enter = Nothing, Execute = Nothing, Exit = Nothing }

StateHeroUnitAttack = {
    Enter = Nothing,
    Execute = function(hero)
        if not Alive(hero) then
            return
        end
        if not StrikeIfInReach(hero, hero:GetTargetID()) then
            hero:ChangeState(IDLE_STATE)
        end
    end,
    Exit = Nothing,
}

-- On the move the hero strikes whatever enemy comes within reach.
StateHeroUnitMoveAttack = {
    Enter = Nothing,
    Execute = function(hero)
        if Alive(hero) then
            StrikeIfInReach(hero, GetObjMgr():FindEngageEnemy(hero:GetObjectID()))
        end
    end,
    Exit = Nothing,
}
