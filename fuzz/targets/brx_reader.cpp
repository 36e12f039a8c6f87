// The project file reader (in memory); what it accepts must write back and read again the same.
#include <cstdlib>

#include "frontend/core/project.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tessel::frontend::CProjectDoc project;
    std::string error;
    if (!project.deserialize(std::string(reinterpret_cast<const char*>(data), size), error)) return 0;
    const std::string written = project.serialize();
    tessel::frontend::CProjectDoc again;
    if (!again.deserialize(written, error) || again.serialize() != written) std::abort();
    return 0;
}
