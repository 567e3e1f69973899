-- The ion strike's column of light: the meshes' palette lit so brightly from within that the sun hardly shows on
-- it, so it glows against the flashed sky.
function ion_strikeMaterial(material)
    material:SetEffectPath("../../Shaders/Scripts/Effects/LitTextured.effect")
    material:SetAmbient(Vector4(0.9, 0.9, 0.95, 1.0))
    material:SetDiffuse(Vector4(1.0, 1.0, 1.0, 1.0))
    material:SetEmissive(Vector4(0.35, 0.45, 0.6, 1.0))
    material:SetTexture(0, LoadMaterialTexture("mesh_palette.dds"))
end
