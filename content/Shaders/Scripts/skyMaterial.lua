-- The level's sky dome, coloured by the level's atmosphere.
function skyMaterial(material)
    material:SetEffectPath("../../Shaders/Scripts/Effects/Sky.effect")
end
