#include "discretisator/discretisator_run.h"

int main(int argc, char** argv) { return tessel::discretisator::runDiscretisator(argc - 1, argv + 1); }
