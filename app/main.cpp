/*
 * Hands the command line to RunHost and returns its exit code.
 */
#include "HostProgram.h"

int main(int argc, char** argv) {
    return RunHost(argc, argv);
}
