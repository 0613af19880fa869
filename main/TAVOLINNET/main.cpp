// TAVOLINNET: the network launcher, which the main program starts where it
// cannot write in its own folder.
#include "main/TAVOLINNET/launcher.h"

int main(int argc, char** argv) { return tav::netlaunch::RunNetworkLauncher(argc, argv); }
