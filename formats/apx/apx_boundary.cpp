#include "formats/apx/apx_boundary.h"

#include <climits>
#include <filesystem>
#include <fstream>

namespace tessel::apx {

BoundaryStatus readBoundary(std::istream& in, std::vector<long long>& boundary) {
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();  // files written on Windows
        if (line != "Boundary") continue;
        for (;;) {
            long long number = 0;
            if (in >> number) {
                // The smallest number would overflow; it names no example either way.
                boundary.push_back(number > LLONG_MIN ? number - 1 : number);
                continue;
            }
            if (in.eof()) return BoundaryStatus::UnexpectedEnd;
            in.clear();
            break;
        }
    }
    return BoundaryStatus::Ok;
}

BoundaryStatus readBoundary(const std::string& path, std::vector<long long>& boundary) {
    std::error_code ec;
    // A folder opens as a stream on some systems but can never be read.
    if (std::filesystem::is_directory(path, ec)) return BoundaryStatus::CannotOpen;
    std::ifstream in(path);
    if (!in) return BoundaryStatus::CannotOpen;
    return readBoundary(in, boundary);
}

}  // namespace tessel::apx
