-- Units and heroes of both factions: the skinned mesh posed by its bone palette, painted from the meshes'
-- shared palette texture (each faction's colours are in its meshes), under the sun.
function unitMaterial(material)
    material:SetEffectPath("../../Shaders/Scripts/Effects/SkinnedMesh.effect")
    material:SetAmbient(Vector4(0.42, 0.42, 0.45, 1.0))
    material:SetDiffuse(Vector4(1.0, 1.0, 1.0, 1.0))
    material:SetTexture(0, LoadMaterialTexture("mesh_palette.dds"))
end
