-- Writing the player's key bindings: the options screen fills the tables "keyBinds" (the codes) and
-- "inputType" (4 a key, 5 a mouse button), five entries each, and calls commitKeyBinds. The client's
-- saveKeyBinds checks them and writes "KeyBinds.lua" whole, beside the program or in the player's
-- configuration folder; it raises an error, which is reported, when it cannot.
function commitKeyBinds()
    saveKeyBinds(keyBinds, inputType)
end
