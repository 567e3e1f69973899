-- Initialisers of the structures: each receives the new object and sets its statistics and mesh.
-- The mesh name is not used by the engine (the node comes from the object's faction and class).

function InitMainBase(base)
    base:SetMesh("main_base")
    base:SetStatMaxHealth(2000)
    base:SetExperienceValue(200)
end

function InitEnergyNode(node)
    node:SetMesh("energy_node")
    node:SetStatMaxHealth(500)
    node:SetFreeEnergyPerSecond(2.0)
    node:SetControlledEnergyPerSecond(4.0)
    node:SetEnergyRange(80.0)
    node:SetDirectEnergyRange(25.0)
    node:SetExperienceValue(0)
end
