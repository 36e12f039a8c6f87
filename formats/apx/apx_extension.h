// What the APX writer and the readers that take files without cones agree on.
#pragma once

#include <string_view>

namespace tessel {

// The remark ("Rem2:" text, after the colon) of an APX file written without its two cone sections
// ("approx -n"); the number of examples follows it, since no cone rows are there to count them.
inline constexpr std::string_view kApxConesLeftOut = " Dominance cones left out with -n. Number of examples: ";

}  // namespace tessel
