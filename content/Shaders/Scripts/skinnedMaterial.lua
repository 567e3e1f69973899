-- Units and heroes: a skinned mesh moved by its bone palette, its own texture under the sun.
function skinnedMaterial(material)
    material:SetEffectPath("../../Shaders/Scripts/Effects/SkinnedMesh.effect")
    material:SetAmbient(Vector4(0.4, 0.4, 0.42, 1.0))
    material:SetDiffuse(Vector4(1.0, 1.0, 1.0, 1.0))
end
