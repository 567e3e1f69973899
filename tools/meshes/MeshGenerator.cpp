// Writes every mesh of the game and their palette texture into a media folder: gm_mesh_generator <media folder>.
#include "Catalogue.h"
#include "Palette.h"
#include "XFileWriter.h"

#include "platform/gfx/DdsWriter.h"

#include <iostream>
#include <string>

// Returns 0 when everything was written, 1 when a write failed and 2 for a wrong number of
// arguments.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: gm_mesh_generator <media folder>\n";
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    bool ok = true;
    std::string error;
    // A failed mesh is reported and the loop goes on, so one run names every mesh that could not
    // be written; the palette is still attempted afterwards.
    for (const meshgen::Model& model : meshgen::AllModels())
        if (!meshgen::WriteXFileTo(model, folder + model.fileName, error)) {
            std::cerr << "gm_mesh_generator: " << error << "\n";
            ok = false;
        }
    if (platform::gfx::DdsWriter::WriteFile(meshgen::PaletteImage(), folder + meshgen::kPaletteFile, error) !=
        platform::gfx::Result::Ok) {
        std::cerr << "gm_mesh_generator: " << error << "\n";
        ok = false;
    }
    return ok ? 0 : 1;
}
