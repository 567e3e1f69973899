/*
 * Passes ownership of a new command line to g_application, which must already be set.
 */
#include "core/AppMain.h"

#include "core/Application.h"
#include "core/CommandLine.h"

namespace tessel {

int AppMain(int argc, char** argv) {
    g_application->SetCommandLine(new CommandLine(argc, argv));
    return g_application->Run(argc, argv);
}

}  // namespace tessel
