-- The frame's picture drawn back over the screen with the halo of the glow sources (the renderer sets both
-- textures itself).
function postProcess(material)
    material:SetEffectPath("../../Shaders/Scripts/Effects/PostProcess.effect")
end
