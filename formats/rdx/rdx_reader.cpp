#include "formats/rdx/rdx_reader.h"

#include <fstream>

namespace tessel::rdx {

namespace {

// The names between the first "{" and the first "}" after it, split at ",": empty pieces are
// kept, except an empty piece after the last comma. Blanks stay; letters become upper case.
std::vector<std::string> namesInBraces(const std::string& line) {
    std::vector<std::string> names;
    size_t open = line.find('{');
    if (open == std::string::npos) return names;
    size_t close = line.find('}', open + 1);
    std::string text = line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        names.push_back(text.substr(start, comma - start));
    if (start < text.size()) names.push_back(text.substr(start));
    return names;
}

}  // namespace

bool readReductFile(const std::string& path, ReductSet& set) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    set = ReductSet{};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ++number;
        if (number == 1) set.attributes = namesInBraces(line);
        else if (number > 4) set.reducts.push_back(namesInBraces(line));
    }
    return true;
}

}  // namespace tessel::rdx
