// WALKPATCH, the tour updater: brings the guided tours in the main folder up
// to date from the suite's web site.
#include "main/update/updater_form.h"

int main(int argc, char** argv) { return tav::update::RunUpdater(argc, argv, tav::update::kTourUpdater); }
