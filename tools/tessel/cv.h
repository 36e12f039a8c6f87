// "tessel cv": cross-validation of decision rules from the command line. Every fold of every
// repetition and setting runs in a scratch folder of its own (the modules as the front-end starts
// them), on as many threads as asked; the counts are gathered in a fixed order, so the result does
// not depend on the number of threads.
#pragma once

#include <filesystem>

#include "tools/tessel/cv_options.h"
#include "tools/tessel/tessel_program.h"

namespace tessel::cv {

// Runs the cross-validation with the modules installed in appDir: Done when every fold was counted.
TesselExit run(const Options& options, const std::filesystem::path& appDir, Console console);

// "tessel cv": parses the words after "cv" and runs; help and errors included.
TesselExit command(const Arguments& args, Console console, const std::filesystem::path& appDir);

}  // namespace tessel::cv
