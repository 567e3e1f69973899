-- Units and heroes: a skinned mesh moved by its bone palette, painted from the meshes' colour palette (each part of
-- a generated mesh takes its colour from one cell of it), under the sun.
function skinnedMaterial(material)
    material:SetEffectPath("../../Shaders/Scripts/Effects/SkinnedMesh.effect")
    material:SetAmbient(Vector4(0.4, 0.4, 0.42, 1.0))
    material:SetDiffuse(Vector4(1.0, 1.0, 1.0, 1.0))
    material:SetTexture(0, LoadMaterialTexture("mesh_palette.dds"))
end
