// State shared by mincover's APX scanner and grammar during one read.
#pragma once

#include <string>
#include <vector>

#include "rules/class_union.h"

namespace tessel {

// Thrown by the scanner when its input cannot be read (flex would end the program instead).
struct MincoverApxReadFailure {};

struct MincoverApxContext {
    // Scanner state.
    bool approximationsReached = false;
    bool emptyList = true;  // makes a list without numbers give one EMPTY token
    std::string echo;       // characters no pattern uses, for standard output
    std::vector<std::string> names;

    // Grammar state.
    UnionList* unions = nullptr;
    int exampleCount = 0;
    std::vector<int>* target = nullptr;  // the set the numbers of the current list go to
    ClassUnion* current = nullptr;       // the union of the current approximation block
    std::vector<bool> blockRead;         // per union: its approximation block was read
    std::string errors;                  // standard error text ("syntax error")
    std::string failure;                 // standard output text of a failure found by an action
    int failureCode = 0;

    int addName(std::string text) {
        names.push_back(std::move(text));
        return static_cast<int>(names.size()) - 1;
    }
};

}  // namespace tessel
