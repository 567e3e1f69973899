-- The choice between playing against another player and alone. Made hidden; its screen shows it.
local manager = GetDlgMgr()
manager:AddSpriteSheet("frontEnd")
local dialog = manager:CreateDlg(GUI_PLAYERMODE_DIALOG, "frontEnd")
local x = 548 / 800
dialog:AddStaticText(GUI_PLAYERMODE_TITLE, x, 210 / 600, "How will you play?"):SetTextColor(ColorRGBA(1.0, 0.8, 0.4, 1.0))
dialog:AddButton(GUI_PLAYERMODE_MULTI, x, 250 / 600, "Multiplayer")
dialog:AddButton(GUI_PLAYERMODE_SINGLE, x, 306 / 600, "Single player")
dialog:AddButton(GUI_PLAYERMODE_BACK, x, 418 / 600, "Back")
dialog:SetVisible(false)
