-- The direct-connect screen: the box the player types the server's IPv4 address into (wide enough for
-- "255.255.255.255"), Connect and Back. The screen draws its prompt above the box and, under the prompt, why
-- the last attempt failed. Made hidden; its screen shows it.

GUI_DC_DIALOG = 11

GUI_DC_INPUT = 1101
GUI_DC_CONNECT = 1102
GUI_DC_BACK = 1103
GUI_DC_TITLE = 1104

-- The address the box shows when the screen opens; the screen keeps the last one used here.
TEMP_IP = TEMP_IP or "127.0.0.1"

local manager = GetDlgMgr()
manager:AddSpriteSheet("commonControls")
local dialog = manager:CreateDlg(GUI_DC_DIALOG, "commonControls")
dialog:AddStaticText(GUI_DC_TITLE, 300 / 800, 150 / 600, "Join a server"):SetTextColor(ColorRGBA(1.0, 0.8, 0.4, 1.0))
dialog:AddEditBox(GUI_DC_INPUT, 300 / 800, 310 / 600, 220)
dialog:AddButton(GUI_DC_CONNECT, 300 / 800, 370 / 600, "Connect")
dialog:AddButton(GUI_DC_BACK, 300 / 800, 420 / 600, "Back")
dialog:SetVisible(false)
