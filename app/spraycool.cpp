// spraycool: the desktop program (app/SprayCoolProgram.h).
#include "app/SprayCoolProgram.h"

int main(int argc, char** argv) { return RunSprayCool(argc, argv); }
