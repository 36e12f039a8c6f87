// The older, random fold assignment, which prints its working as it goes.
#pragma once

#include <cstdio>
#include <functional>
#include <vector>

namespace tessel::foldtest {

// A source of values 0..32767, as the C library's generator gave them on the original platform.
using RandomSource = std::function<int()>;

// std::rand reduced to 0..32767 (the caller seeds it).
int libraryRandom();

// Assigns folds 1..n at random, class by class, and prints its working to out. Returns one fold
// number per sorted example.
std::vector<int> assignFoldsRandom(const std::vector<int>& sortedDecisions, int n, std::FILE* out,
                                   const RandomSource& random);

}  // namespace tessel::foldtest
