// The RDX file: the core, a heading line with the input names and the time, and the reducts.
#pragma once

#include <string>
#include <vector>

#include "system/bits.h"

namespace tessel::rdx {

// The whole file text. The core and every reduct are sets of attribute positions in names; timeText
// is the ctime form with its own line break.
std::string formatRdx(const bits::Words& core, const BitSetBlock& reducts, const std::vector<std::string>& names,
                      const std::string& isfName, const std::string& decisionName, double beta,
                      const std::string& timeText);

}  // namespace tessel::rdx
