// TAVOLIN, the suite's main program: the front page with the menu of
// analyses, from which every other program of the suite is started.
#include "main/TAVOLIN/main_window.h"

int main(int argc, char** argv) { return tav::RunMainProgram(argc, argv); }
