// domlem: sequential-covering decision rules of an information table and its approximations.
#include "rules/domlem/domlem_run.h"

int main(int argc, char** argv) { return tessel::runProgram(argc, argv, tessel::kRuleProgramOutOfMemory, tessel::runDomlem); }
