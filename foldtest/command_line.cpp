#include "foldtest/command_line.h"

#include <algorithm>

namespace tessel::foldtest {

bool scanCommandLine(const std::vector<std::string>& args, FoldCommandLine& result, std::string& error) {
    std::FILE* list = std::fopen("wejscie.lex", "w");
    if (!list) {
        error = "Cannot create file: wejscie.lex";
        return false;
    }
    bool written = true;
    for (std::string arg : args) {
        // A line break inside an argument would split it into two lines that the scanner could
        // take for two arguments; a carriage return keeps the argument whole (and unmatched).
        std::replace(arg.begin(), arg.end(), '\n', '\r');
        arg += '\n';
        if (std::fwrite(arg.data(), 1, arg.size(), list) != arg.size()) written = false;
    }
    if (std::fclose(list) != 0 || !written) {
        error = "Cannot write file: wejscie.lex";
        return false;
    }

    std::FILE* unmatched = std::fopen("wyjscie.lex", "w");
    if (!unmatched) {
        error = "Cannot create file: wyjscie.lex";
        return false;
    }
    std::FILE* in = std::fopen("wejscie.lex", "r");
    if (!in) {
        std::fclose(unmatched);
        error = "Cannot read file: wejscie.lex";
        return false;
    }
    scanCommandLineStream(in, unmatched, result);
    std::fclose(in);
    if (std::fclose(unmatched) != 0) {
        error = "Cannot write file: wyjscie.lex";
        return false;
    }
    return true;
}

}  // namespace tessel::foldtest
