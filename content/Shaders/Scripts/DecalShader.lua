-- Decals and blob shadows on the ground (the decal renderer gives the texture itself).
function DecalShader(material)
    material:SetEffectPath("../../Shaders/Scripts/Effects/DecalShader.effect")
end
