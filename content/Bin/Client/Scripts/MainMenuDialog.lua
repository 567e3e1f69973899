-- The main menu: four buttons down the right of the menu picture. Made hidden; the main menu shows it.
local manager = GetDlgMgr()
manager:AddSpriteSheet("frontEnd")
local dialog = manager:CreateDlg(GUI_MAINMENU_DIALOG, "frontEnd")
local x = 548 / 800
dialog:AddButton(GUI_MAINMENU_START, x, 250 / 600, "Start")
dialog:AddButton(GUI_MAINMENU_OPTIONS, x, 306 / 600, "Options")
dialog:AddButton(GUI_MAINMENU_CREDITS, x, 362 / 600, "Credits")
dialog:AddButton(GUI_MAINMENU_QUIT, x, 418 / 600, "Quit")
dialog:SetVisible(false)
