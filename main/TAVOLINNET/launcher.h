#pragma once
// TAVOLINNET: the frame and the one form of the network launcher, which
// starts the main program with a folder of the user's own as its work
// folder where the main folder cannot be written, and offers the owner of
// the main folder the administrator's set-up.
namespace tav::netlaunch {

int RunNetworkLauncher(int argc, char** argv);

}  // namespace tav::netlaunch
