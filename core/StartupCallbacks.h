#pragma once
// The start of both programs: static initialisers register callbacks, the process entry runs them, and one of them
// creates the application and names the entry that runs it.

namespace tessel {

using StartupCallback = void (*)();
using ApplicationEntry = int (*)(int argc, char** argv);

// The entry a program's creator names; null until one does.
extern ApplicationEntry g_applicationEntry;

// Appends a callback to the start-up list, creating the list on first use.
void RegisterStartupCallback(StartupCallback callback);
// Runs every registered callback in order, including callbacks registered while the list runs,
// then frees the list.
void RunStartupCallbacks();
// Whether a start-up list exists (between the first registration and the run).
bool HasStartupCallbacks();

// What the process entry does: runs the start-up callbacks, then the named entry; -1 when none was named.
int RunProgram(int argc, char** argv);

}  // namespace tessel
