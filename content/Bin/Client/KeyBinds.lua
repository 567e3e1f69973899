-- The player's key bindings, written by the options screen and read back as data at the next start.
-- Bindings 1 to 5: hero forward, hero backward, turn the hero left, turn it right, turn the camera.
-- keyBinds[i] is the code (a key's scan code, or mouse button 1 left, 2 right, 3 middle) and
-- inputType[i] its kind (4 a key, 5 a mouse button).
keyBinds = { 17, 31, 30, 32, 3 }
inputType = { 4, 4, 4, 4, 5 }
