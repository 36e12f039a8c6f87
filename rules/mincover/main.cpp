// mincover: minimal cover decision rules of an information table and its approximations.
#include "rules/mincover/mincover_run.h"

int main(int argc, char** argv) { return tessel::runProgram(argc, argv, tessel::kRuleProgramOutOfMemory, tessel::runMincover); }
