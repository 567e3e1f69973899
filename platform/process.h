#pragma once
// Process-wide services of the program's start: its working folder and the termination signals.

namespace platform {

// Makes the folder that holds the running executable the working folder, so every relative content
// path resolves whichever folder the program was started from. False (with a message) when it cannot.
bool ChangeToExecutableFolder();

// Catches SIGINT and SIGTERM; each one is remembered as a termination request instead of ending the process.
void InstallTerminationHandlers();
// True once per caught signal: the caller turns it into an orderly quit.
bool TakeTerminationRequest();
// Raises a termination request as a signal would (tests, and programs that want the same path).
void RequestTermination();

}  // namespace platform
