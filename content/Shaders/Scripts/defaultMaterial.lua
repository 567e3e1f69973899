-- The material anything is drawn with when its own cannot be had: a light grey surface under the sun.
function defaultMaterial(material)
    material:SetEffectPath("../../Shaders/Scripts/Effects/Default.effect")
    material:SetAmbient(Vector4(0.35, 0.35, 0.38, 1.0))
    material:SetDiffuse(Vector4(0.7, 0.7, 0.7, 1.0))
    material:SetSpecular(Vector4(0.15, 0.15, 0.15, 1.0))
    material:SetSpecularPower(24.0)
    material:SetEmissive(Vector4(0.0, 0.0, 0.0, 1.0))
end
