-- Shown for a way of playing the game does not offer. Its button has the fixed id 1, the one way out.
-- Made hidden; its screens show it.
local manager = GetDlgMgr()
manager:AddSpriteSheet("frontEnd")
local dialog = manager:CreateDlg(GUI_NOTIMPLEMENTED_DIALOG, "frontEnd")
dialog:AddStaticText(GUI_NOTIMPLEMENTED_TEXT, 470 / 800, 280 / 600, "This way of playing is not available.")
dialog:AddButton(GUI_NOTIMPLEMENTED_OK, 548 / 800, 330 / 600, "OK")
dialog:SetVisible(false)
