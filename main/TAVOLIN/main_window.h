#pragma once
// The main program's frame window WallPaper and its start-up sequence.

namespace tav {

// Runs the main program; returns its exit code.
int RunMainProgram(int argc, char** argv);

}  // namespace tav
