-- The ground of a level: grass green under the sun and the level's atmosphere, rock where it is steep.
function terrainMaterial(material)
    material:SetEffectPath("../../Shaders/Scripts/Effects/Terrain.effect")
    material:SetAmbient(Vector4(0.42, 0.42, 0.46, 1.0))
    material:SetDiffuse(Vector4(0.36, 0.52, 0.24, 1.0))
end
