-- How the front end looks and paces itself: the menu font (which every later text uses) and the splash
-- pictures' fade-in, hold and fade-out, in seconds. The dialogs, made before the menu font, measure their texts
-- in the renderer's first font, so the menu font has its size and face: a wider one would cut the texts short.
fontSize = 18
isBold = false
isItalic = false
fontFace = "Arial"

splashFadeInTime = 2.0
splashHoldTime = 1.0
splashFadeOutTime = 2.0
