-- Lightning beams (the quad manager gives the atlas itself).
function LightningBeam(material)
    material:SetEffectPath("../../Shaders/Scripts/Effects/LightningBeam.effect")
end
