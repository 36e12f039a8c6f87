// The stream reader of the rule, classification and discretisation modules: reads an ISF file word
// by word in two independent passes (header, examples), keeping names and values as written. A "?"
// cell makes its example inactive (the cell holds kUndefinedNumber); the example keeps its position.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "infotable/information_table.h"

namespace tessel {

struct TableHeader {
    std::vector<Attribute> attributes;  // declaration order
    // The first attribute that is both active and decision, or nullptr.
    const Attribute* decisionAttribute() const;
};

struct ExampleList {
    std::vector<Example> examples;  // file order, positions 0, 1, 2 ...
    const TableHeader* header = nullptr;
};

// Strict: mincover's variant (checks the declarations, distinctive exit codes).
// Lenient: omnirule, classifier, discretisator and the front-end.
enum class StreamVariant { Strict, Lenient };

// A failed read: the message (without final line break) and the exit code the program ends with
// (the strict variant's distinctive codes; -1 for the lenient variant).
struct StreamError {
    std::string message;
    int exitCode = 0;
};

std::optional<StreamError> readTableHeader(const std::string& fileName, StreamVariant variant, TableHeader& header);
std::optional<StreamError> readExampleList(const std::string& fileName, StreamVariant variant,
                                           const TableHeader& header, ExampleList& list);

}  // namespace tessel
