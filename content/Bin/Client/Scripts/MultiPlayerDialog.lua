-- The multiplayer entry's two dialogs. The entry passes on to the join screen at once, so they are only ever
-- hidden again, but they exist for it to hide. Made hidden.
local manager = GetDlgMgr()
manager:AddSpriteSheet("frontEnd")
local dialog = manager:CreateDlg(GUI_MP_DIALOG, "frontEnd")
dialog:AddStaticText(GUI_MP_TEXT, 548 / 800, 210 / 600, "Multiplayer")
dialog:SetVisible(false)
local florish = manager:CreateDlg(GUI_MP_FLORISH_DIALOG, "frontEnd")
florish:AddStaticText(GUI_MP_FLORISH_TEXT, 548 / 800, 180 / 600, "Robots against zombies")
florish:SetVisible(false)
