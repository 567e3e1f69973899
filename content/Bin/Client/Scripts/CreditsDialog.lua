-- The credits on a panel, and their heading as a dialog of its own. The panel and the button are the credits'
-- controls: a click on either returns to the main menu (the lines of text take no clicks). Made hidden; the
-- credits screen shows both.
local manager = GetDlgMgr()
manager:AddSpriteSheet("frontEnd")
local dialog = manager:CreateDlg(GUI_CREDITS_DIALOG, "frontEnd")
dialog:AddCustomButton(GUI_CREDITS_PANEL, 70 / 800, 150 / 600, "", "panel")
local lines = {
    "Gravelmarch: robots against zombies",
    "",
    "Design, code and content",
    "the Gravelmarch developers",
    "",
    "Pictures, meshes, sounds and music",
    "drawn, built and synthesised by the game's own tools",
    "",
    "Thank you for playing.",
}
for i, line in ipairs(lines) do
    if line ~= "" then
        dialog:AddStaticText(GUI_CREDITS_LINE + i, 90 / 800, (170 + 28 * i) / 600, line)
    end
end
dialog:AddButton(GUI_CREDITS_BACK, 548 / 800, 470 / 600, "Back")
dialog:SetVisible(false)

local florish = manager:CreateDlg(GUI_CREDITS_FLORISH_DIALOG, "frontEnd")
florish:AddStaticText(GUI_CREDITS_FLORISH_TITLE, 90 / 800, 160 / 600, "CREDITS"):SetTextColor(ColorRGBA(1.0, 0.7, 0.25, 1.0))
florish:SetVisible(false)
