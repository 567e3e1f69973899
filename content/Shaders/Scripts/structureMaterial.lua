-- Bases, energy nodes, power cells and a level's scenery: static meshes painted from the meshes' shared
-- palette texture, under the sun.
function structureMaterial(material)
    material:SetEffectPath("../../Shaders/Scripts/Effects/LitTextured.effect")
    material:SetAmbient(Vector4(0.42, 0.42, 0.45, 1.0))
    material:SetDiffuse(Vector4(1.0, 1.0, 1.0, 1.0))
    material:SetTexture(0, LoadMaterialTexture("mesh_palette.dds"))
end
