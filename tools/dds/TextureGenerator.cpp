// Writes the engine's own textures into a media folder: gm_texture_generator <media folder>.
#include "ControlSheet.h"
#include "CursorArt.h"
#include "FrontEndArt.h"
#include "ParticleArt.h"
#include "platform/gfx/DdsWriter.h"

#include <iostream>
#include <string>

namespace {

// Failure is reported here with the writer's error text and passed back as false, so main can go
// on with the other textures.
bool Write(const texgen::Canvas& canvas, const std::string& path)
{
    std::string error;
    if (platform::gfx::DdsWriter::WriteFile(canvas.ToImage(), path, error) != platform::gfx::Result::Ok) {
        std::cerr << "gm_texture_generator: " << error << "\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: gm_texture_generator <media folder>\n";
        return 2;
    }
    std::string folder = std::string(argv[1]) + "/";
    bool ok = Write(texgen::DrawCursor(), folder + "cursor.dds");
    // Write stands left of && so that it runs even after an earlier failure; with ok first, one
    // failed file would skip the rest. Once false, ok stays false.
    ok = Write(texgen::DrawControlSheet(), folder + "commoncontrols.dds") && ok;
    ok = Write(texgen::DrawParticleAtlas(), folder + "Effects/particles.dds") && ok;
    ok = Write(texgen::DrawBlobShadow(), folder + "Effects/blobshadow.dds") && ok;
    ok = Write(texgen::DrawHarborlineSplash(), folder + "splash_harborline.dds") && ok;
    ok = Write(texgen::DrawLoftgroveSplash(), folder + "splash_loftgrove.dds") && ok;
    ok = Write(texgen::DrawZwSplash(), folder + "splash_zw.dds") && ok;
    ok = Write(texgen::DrawTidewaterSplash(), folder + "splash_tidewater.dds") && ok;
    ok = Write(texgen::DrawMenuBackground(), folder + "main_menu.dds") && ok;
    ok = Write(texgen::DrawFrontEndSheet(), folder + "frontend.dds") && ok;
    // The exit code is 0 when every texture was written, 1 when at least one failed and 2 for a
    // wrong argument count.
    return ok ? 0 : 1;
}
