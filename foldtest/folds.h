// Stratified fold assignment and the fold files of a cross-validation split.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "infotable/information_table.h"

namespace tessel::foldtest {

// Position of the last attribute that is both decision and active, or -1.
int decisionPosition(const InformationTable& table);

// Decision value of an example: the stored code of its decision cell (0 for "?").
int decisionValue(const Example& example, int decisionPos);

// Sorts the examples by decision value, ascending, keeping the file order within a class.
void sortByDecision(InformationTable& table);

// A maximal run of consecutive sorted examples that share one decision value.
struct ClassRun {
    int start = 0;
    int length = 0;
};
std::vector<ClassRun> classRuns(const std::vector<int>& sortedDecisions);

// Fair stratified assignment over the decision values of the sorted examples: fold k receives
// length / n examples of every run (the k-th slice of each run), and what is left is dealt out in
// sorted order to the folds 1, 2, ..., n, 1, 2, ..., the turn going on from one run to the next.
// Returns one fold number (1..n) per example.
std::vector<int> assignFolds(const std::vector<int>& sortedDecisions, int n);

// The testing and learning file names of fold k of n for an output base. The base splits at its
// last "." within its last path component; a base without one is the stem with no extension.
struct FoldFileNames {
    std::string learning;
    std::string testing;
};
FoldFileNames foldFileNames(const std::string& base, int n, int k);

// Writes the learning and testing file of fold k. Returns false with a message in error when a file
// cannot be created or written.
bool writeFold(const InformationTable& table, const std::vector<int>& folds, int k, const FoldFileNames& names,
               std::string& error);

// Writes the learning and testing file of every fold. Returns false with a message in error when a
// file cannot be created or written.
bool writeFoldFiles(const InformationTable& table, const std::vector<int>& folds, int n, const std::string& base,
                    std::string& error);

}  // namespace tessel::foldtest
