-- The meteor: the meshes' palette under the sun, its lava glowing a little from within as it falls.
function meteorMaterial(material)
    material:SetEffectPath("../../Shaders/Scripts/Effects/LitTextured.effect")
    material:SetAmbient(Vector4(0.45, 0.4, 0.38, 1.0))
    material:SetDiffuse(Vector4(1.0, 1.0, 1.0, 1.0))
    material:SetEmissive(Vector4(0.25, 0.08, 0.0, 1.0))
    material:SetTexture(0, LoadMaterialTexture("mesh_palette.dds"))
end
