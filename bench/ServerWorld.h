// The benchmarks' authoritative world: the server's bootstrap over the source tree's content.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "core/Renderer/Scene.h"
#include "core/ScriptLoader.h"
#include "gravelmarch/Game/InitGameWorld.h"

namespace bench {

// Runs from the server's folder of the content, so every relative path of the start-up resolves;
// exits when the content does not load.
inline void BootServerWorld()
{
    if (chdir(GM_SOURCE_DIR "/content/Bin/Server") != 0) {
        std::perror("content folder");
        std::exit(1);
    }
    // The program-wide pieces live to the end of the process, as in the server.
    auto* scene = new tessel::Scene();
    auto* loader = new tessel::ScriptLoader();
    if (!InitGameWorld(scene, *loader, nullptr)) {
        std::fprintf(stderr, "the server's content did not load\n");
        std::exit(1);
    }
}

}  // namespace bench
