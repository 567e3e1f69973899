-- How the front end looks and paces itself: the menu font (which every later text uses) and the splash
-- pictures' fade-in, hold and fade-out, in seconds.
fontSize = 16
isBold = true
isItalic = false
fontFace = "DejaVu Sans"

splashFadeInTime = 2.0
splashHoldTime = 1.0
splashFadeOutTime = 2.0
