-- The sky of Ashen Crossing: a wide dome, and a hazy afternoon sun low in the west.
ThetaSides = 24
PhiSides = 10
RadiusHoriz = 1500
RadiusUp = 1400

InScatteringMultiplier = 1.0
ExtinctionMultiplier = 1.0
BetaRayMultiplier = 1.0
BetaMieMultiplier = 0.003
HGg = 0.8
Theta = 1.0
Phi = 3.6
Intensity = 45
Turbidity = 2.8
