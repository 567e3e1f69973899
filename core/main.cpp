// The process entry of both programs.
#include "core/StartupCallbacks.h"
#include "platform/process.h"

int main(int argc, char** argv, char** envp) {
    (void)envp;
    // SIGINT and SIGTERM end the frame loop in order, from the first instruction of the program on.
    platform::InstallTerminationHandlers();
    // Every content path is relative to the program's own folder.
    if (!platform::ChangeToExecutableFolder()) return 1;
    return tessel::RunProgram(argc, argv);
}
