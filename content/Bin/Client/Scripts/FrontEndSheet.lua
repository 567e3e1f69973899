-- The sprite sheet of the front-end screens, cut from "frontend.dds" (drawn by tools/dds at build time): a wide
-- dark button and a panel for text, which the colours below tint at rest, under the pointer and while pressed. A critical script, so
-- the table exists before the dialog scripts of this folder register it.
frontEnd = {
    spriteSheet = "frontend.dds",
    defaultColor = { 0.80, 0.80, 0.82, 1.0 },
    hoverColor = { 1.0, 0.80, 0.45, 1.0 },
    pressedColor = { 1.0, 0.55, 0.20, 1.0 },
    button = { 0, 0, 224, 44 },
    panel = { 0, 48, 460, 368 },
}
