-- The options screen: the sound-effect and music volumes (sliders of 0 to 100, which the screen maps to the
-- volumes -2500 to 0), the tooltip switch, and the five key-binding boxes. The boxes must have the ids 1 to 5,
-- forward first and the camera last, and no other control of the dialog may use those ids; the tooltip
-- group's one box carries the group's id, so that its clicks reach the screen under that id.
-- Made hidden; its screen shows it. A text is drawn from a little below the place it is given, so each label
-- is placed above the middle of its control.

GUI_OPTIONS_DIALOG = 10

GUI_OPTIONS_PLAYER_FORWARD = 1
GUI_OPTIONS_PLAYER_BACKWARD = 2
GUI_OPTIONS_PLAYER_LEFT = 3
GUI_OPTIONS_PLAYER_RIGHT = 4
GUI_OPTIONS_CAMERA_LOOK = 5

GUI_OPTIONS_SFXVOL = 1001
GUI_OPTIONS_MUSICVOL = 1002
GUI_OPTIONS_TOGGLE_TOOLTIPS = 1003
GUI_OPTIONS_BACK = 1004
GUI_KEYBIND_NOUSE = 1005   -- a box that would take typed text; the options dialog has none
GUI_OPTIONS_LABEL = 1011   -- the labels take 1011 and on

local manager = GetDlgMgr()
manager:AddSpriteSheet("commonControls")
local dialog = manager:CreateDlg(GUI_OPTIONS_DIALOG, "commonControls")
local labelX, controlX = 200 / 800, 420 / 800
local gold = ColorRGBA(1.0, 0.8, 0.4, 1.0)


local label = GUI_OPTIONS_LABEL
local function Label(y, text)
    dialog:AddStaticText(label, labelX, y / 600, text)
    label = label + 1
end

Label(128, "Sound effects")
dialog:AddSlider(GUI_OPTIONS_SFXVOL, controlX, 150 / 600, 200, 0, 100, 100)
Label(178, "Music")
dialog:AddSlider(GUI_OPTIONS_MUSICVOL, controlX, 200 / 600, 200, 0, 100, 100)
Label(232, "Show tooltips")
dialog:AddCheckBoxGroup(GUI_OPTIONS_TOGGLE_TOOLTIPS, controlX, 242 / 600):AddBox(GUI_OPTIONS_TOGGLE_TOOLTIPS)

local bindings = {
    { GUI_OPTIONS_PLAYER_FORWARD, "Hero forward" },
    { GUI_OPTIONS_PLAYER_BACKWARD, "Hero backward" },
    { GUI_OPTIONS_PLAYER_LEFT, "Turn hero left" },
    { GUI_OPTIONS_PLAYER_RIGHT, "Turn hero right" },
    { GUI_OPTIONS_CAMERA_LOOK, "Turn the camera" },
}
for row, binding in ipairs(bindings) do
    local y = 300 + (row - 1) * 40
    Label(y - 10, binding[2])
    dialog:AddEditBox(binding[1], controlX, y / 600, 220)
end
Label(490, "Click a box, then press the key or mouse button to use.")
Label(512, "New keys take effect from the next start of the game.")

dialog:AddButton(GUI_OPTIONS_BACK, 336 / 800, 550 / 600, "Back")
dialog:SetVisible(false)
