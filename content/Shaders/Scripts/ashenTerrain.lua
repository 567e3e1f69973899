-- The ground of Ashen Crossing: a dry, ash-dusted olive grass, rock where it is steep.
function ashenTerrain(material)
    material:SetEffectPath("../../Shaders/Scripts/Effects/Terrain.effect")
    material:SetAmbient(Vector4(0.42, 0.42, 0.46, 1.0))
    material:SetDiffuse(Vector4(0.42, 0.46, 0.27, 1.0))
end
