// SUITEPATCH, the suite updater: brings the suite's own files in the main
// folder up to date from the suite's web site. The main program starts a
// copy of it (SUITEPATCH2), so that the update may replace this program too.
#include "main/update/updater_form.h"

int main(int argc, char** argv) { return tav::update::RunUpdater(argc, argv, tav::update::kSuiteUpdater); }
