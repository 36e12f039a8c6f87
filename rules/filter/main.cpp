#include "rules/filter/filter.h"

int main(int argc, char** argv) { return tessel::filter::runFilter(argc - 1, argv + 1); }
