-- Particles facing the camera (the particle manager gives the atlas itself).
function ParticleBillboard(material)
    material:SetEffectPath("../../Shaders/Scripts/Effects/ParticleBillboard.effect")
end
