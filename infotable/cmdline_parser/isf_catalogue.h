// The fixed catalogue of the validating reader's errors, in both wordings.
#pragma once

#include <string_view>

#include "infotable/cmdline_parser/isf_reader.h"

namespace tessel {

// The catalogue entry of a code with its texts filled in: x is the name or value in question for
// the descriptions that quote one (1206, 1216, 1217, 1218, 1219, 1220). An unknown code gives an
// entry with empty texts.
IsfError isfCatalogueError(int code, int line, std::string_view x, IsfTextVariant variant);

// Cuts a text greedily at blanks into pieces of at most `width` characters and joins the pieces
// with `gap` blanks; a text that fits is returned unchanged.
std::string wrapIsfText(std::string_view text, std::size_t gap, std::size_t width = 55);

}  // namespace tessel
