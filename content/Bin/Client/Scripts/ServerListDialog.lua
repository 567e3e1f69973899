-- The server list: the names of the servers of the local network that answered, and Join, Refresh and Back.
-- Made hidden; its screen shows it.

GUI_SERVERLIST_DIALOG = 12

GUI_SERVERLIST_LIST = 1201
GUI_SERVERLIST_JOIN = 1202
GUI_SERVERLIST_REFRESH = 1203
GUI_SERVERLIST_BACK = 1204
GUI_SERVERLIST_TITLE = 1205

local manager = GetDlgMgr()
manager:AddSpriteSheet("commonControls")
local dialog = manager:CreateDlg(GUI_SERVERLIST_DIALOG, "commonControls")
dialog:AddStaticText(GUI_SERVERLIST_TITLE, 200 / 800, 135 / 600, "Servers on the local network"):SetTextColor(ColorRGBA(1.0, 0.8, 0.4, 1.0))
dialog:AddListBox(GUI_SERVERLIST_LIST, 200 / 800, 180 / 600, 400, 280)
dialog:AddButton(GUI_SERVERLIST_JOIN, 200 / 800, 500 / 600, "Join")
dialog:AddButton(GUI_SERVERLIST_REFRESH, 336 / 800, 500 / 600, "Refresh")
dialog:AddButton(GUI_SERVERLIST_BACK, 472 / 800, 500 / 600, "Back")
dialog:SetVisible(false)
