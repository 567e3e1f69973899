-- The lobby (dialog 300, whose id and control ids the client knows as fixed numbers): the two player slots,
-- each a name, a faction and a ready box (the group's one box carries the group's id, so its clicks reach
-- the lobby under that id); the player's own name box and faction list, which the lobby places over the own
-- row; the level list and Start, which only the player of the first slot sees; the chosen level's name,
-- which the others see instead; and Leave. Made hidden; the lobby shows it once the server's lists arrived.

local LOBBY_DIALOG = 300

local manager = GetDlgMgr()
manager:AddSpriteSheet("commonControls")
local dialog = manager:CreateDlg(LOBBY_DIALOG, "commonControls")
local gold = ColorRGBA(1.0, 0.8, 0.4, 1.0)

dialog:AddStaticText(321, 120 / 800, 130 / 600, "Player"):SetTextColor(gold)
dialog:AddStaticText(322, 380 / 800, 130 / 600, "Faction"):SetTextColor(gold)
dialog:AddStaticText(323, 600 / 800, 130 / 600, "Ready"):SetTextColor(gold)

-- The rows: names, factions and ready boxes of slots 0 and 1.
for slot = 0, 1 do
    local y = (170 + slot * 60) / 600
    dialog:AddStaticText(301 + slot, 120 / 800, y, "Empty")
    dialog:AddStaticText(303 + slot, 380 / 800, y, "")
    dialog:AddCheckBoxGroup(305 + slot, 610 / 800, (164 + slot * 60) / 600):AddBox(305 + slot)
end

-- The player's own name and faction; the lobby moves them over the own row.
dialog:AddEditBox(307, 120 / 800, 166 / 600, 220)
dialog:AddDropList(308, 380 / 800, 166 / 600, 180, 120)

dialog:AddStaticText(324, 120 / 800, 320 / 600, "Level"):SetTextColor(gold)
dialog:AddDropList(309, 380 / 800, 316 / 600, 220, 120)
dialog:AddStaticText(314, 380 / 800, 320 / 600, "")

dialog:AddButton(310, 240 / 800, 480 / 600, "Start")
dialog:AddButton(311, 440 / 800, 480 / 600, "Leave")
dialog:SetVisible(false)
