#pragma once
// SDL's scan codes (USB usage numbers) to the PC scan codes the engine's key constants use.
// Both name a key by its place on the keyboard, so the table does not depend on the layout.

namespace platform::input {

// The PC scan code of an SDL scan code; 0 for a key the PC set has no code for.
int PcScanCodeFromSdl(int sdlScancode);
// The SDL scan code of a PC scan code; 0 when none (for tests that send SDL events).
int SdlScancodeFromPc(int pcScanCode);

}  // namespace platform::input
