// The option parser of "tessel cv" on an argument list (the input split at line ends): whatever it
// accepts must describe a run that can be made.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "tools/tessel/cv_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> args = tessel::fuzz::argumentLines(data, size);
    tessel::cv::Options options;
    std::string message;
    const tessel::cv::Parsed parsed = tessel::cv::parseOptions(args, options, message);
    if (parsed == tessel::cv::Parsed::Error && message.empty()) std::abort();
    if (parsed != tessel::cv::Parsed::Run) return 0;
    if (options.table.empty() || options.folds < 2 || options.repeat < 1 || options.jobs < 0) std::abort();
    const std::vector<tessel::cv::Setting> settings = options.settings();
    if (settings.empty()) std::abort();
    for (const tessel::cv::Setting& s : settings) {
        if (!(s.level >= 0 && s.level <= 1) || s.length < 1 || !(s.strength >= 0 && s.strength <= 100)) std::abort();
        if (s.level < 1 && s.ruleType != tessel::RuleType::Certain) std::abort();
        (void)s.label();
    }
    if ((!options.project.empty() || options.keepTraces) && !options.keepsFoldFiles()) std::abort();
    return 0;
}
