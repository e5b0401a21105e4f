/*
 * Hands the command line to startProgram and returns its exit code.
 */
#include "app/StartProgram.h"

int main(int argc, char** argv) { return quorlin::startProgram(argc, argv); }
