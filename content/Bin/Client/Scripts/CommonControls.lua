-- The sprite sheet of the common controls, cut from "commoncontrols.dds" (drawn by tools/dds at build time).
-- GUI scripts register it with GetDlgMgr():AddSpriteSheet("commonControls") and name it in CreateDlg.
-- Rectangles are left, top, right, bottom in texels. Controls tint their image with the colours below:
-- defaultColor at rest, hoverColor under the cursor, pressedColor while the left button is held over them
-- (and behind a selected list row).
commonControls = {
    spriteSheet = "commoncontrols.dds",
    defaultColor = { 0.55, 0.62, 0.70, 1.0 },
    hoverColor = { 0.75, 0.84, 0.95, 1.0 },
    pressedColor = { 1.0, 0.72, 0.30, 1.0 },
    panel = { 0, 0, 64, 64 },
    darkPanel = { 0, 64, 64, 128 },
    button = { 64, 0, 192, 32 },
    buttonHover = { 64, 32, 192, 64 },
    buttonPressed = { 64, 64, 192, 96 },
    buttonDisabled = { 64, 96, 192, 128 },
    unchecked = { 192, 0, 224, 32 },
    checked = { 224, 0, 256, 32 },
    radioUnselect = { 192, 32, 224, 64 },
    radioSelect = { 224, 32, 256, 64 },
    arrowUp = { 192, 64, 224, 96 },
    arrowDown = { 224, 64, 256, 96 },
    arrowLeft = { 192, 96, 224, 128 },
    arrowRight = { 224, 96, 256, 128 },
    editbox = { 0, 128, 256, 160 },
    listBox = { 0, 160, 128, 224 },
    listSelection = { 128, 160, 256, 176 },
    sliderTrack = { 128, 176, 256, 192 },
    slider = { 128, 192, 144, 224 },
    scrollTrack = { 144, 192, 160, 224 },
    thumb = { 176, 192, 208, 224 },
    windowFrame = { 0, 224, 256, 256 },
}
