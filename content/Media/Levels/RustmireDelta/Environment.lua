-- The sky of Rustmire Delta: a wide dome, and a dusty morning sun in the east.
ThetaSides = 24
PhiSides = 10
RadiusHoriz = 1500
RadiusUp = 1400

InScatteringMultiplier = 1.1
ExtinctionMultiplier = 1.0
BetaRayMultiplier = 0.9
BetaMieMultiplier = 0.004
HGg = 0.75
Theta = 1.1
Phi = 0.4
Intensity = 50
Turbidity = 3.5
