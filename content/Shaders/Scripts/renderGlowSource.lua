-- A glow source drawn alone for the glow pass: a warm white the post-process blurs into a halo.
function renderGlowSource(material)
    material:SetEffectPath("../../Shaders/Scripts/Effects/RenderGlowSource.effect")
    material:SetDiffuse(Vector4(1.0, 0.9, 0.7, 1.0))
end
