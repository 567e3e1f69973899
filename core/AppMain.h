#pragma once

namespace tessel {

// The entry both programs' creators name: gives the application its command line and runs it.
int AppMain(int argc, char** argv);

}  // namespace tessel
