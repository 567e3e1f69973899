-- The ground of Rustmire Delta: rust-red mud and dry reddish grass, rock where it is steep.
function rustTerrain(material)
    material:SetEffectPath("../../Shaders/Scripts/Effects/Terrain.effect")
    material:SetAmbient(Vector4(0.44, 0.4, 0.38, 1.0))
    material:SetDiffuse(Vector4(0.55, 0.36, 0.22, 1.0))
end
