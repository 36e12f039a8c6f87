#include "approx/approx_run.h"

int main(int argc, char** argv) { return tessel::runApprox(argc, argv); }
