/*
 * Hands the arguments to RunCommandLine, whose result becomes the exit status.
 */
#include "app/command_line.h"

int main(int argc, char** argv) { return pm::RunCommandLine(argc, argv); }
