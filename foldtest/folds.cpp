#include "foldtest/folds.h"

#include <algorithm>
#include <cstdio>

#include "system/files.h"
#include "infotable/isf_writer.h"

namespace tessel::foldtest {

int decisionPosition(const InformationTable& table) {
    int pos = -1;
    for (const Attribute& a : table.attributes)
        if (a.decision && a.active) pos = a.position;
    return pos;
}

int decisionValue(const Example& example, int decisionPos) {
    return example.values[static_cast<size_t>(decisionPos)].code;
}

void sortByDecision(InformationTable& table) {
    int pos = decisionPosition(table);
    if (pos < 0) return;
    std::stable_sort(table.examples.begin(), table.examples.end(), [pos](const Example& a, const Example& b) {
        return decisionValue(a, pos) < decisionValue(b, pos);
    });
}

std::vector<ClassRun> classRuns(const std::vector<int>& sortedDecisions) {
    std::vector<ClassRun> runs;
    const int count = static_cast<int>(sortedDecisions.size());
    for (int i = 0; i < count; ++i) {
        if (i == 0 || sortedDecisions[static_cast<size_t>(i)] != sortedDecisions[static_cast<size_t>(i) - 1])
            runs.push_back({i, 0});
        ++runs.back().length;
    }
    return runs;
}

std::vector<int> assignFolds(const std::vector<int>& sortedDecisions, int n) {
    std::vector<int> folds(sortedDecisions.size(), 0);
    const std::vector<ClassRun> runs = classRuns(sortedDecisions);
    for (const ClassRun& run : runs) {
        const int share = run.length / n;
        for (int k = 1; k <= n; ++k)
            for (int i = 0; i < share; ++i) folds[static_cast<size_t>(run.start + (k - 1) * share + i)] = k;
    }
    int turn = 0;
    for (int& fold : folds)
        if (fold == 0) {
            fold = turn + 1;
            turn = (turn + 1) % n;
        }
    return folds;
}

FoldFileNames foldFileNames(const std::string& base, int n, int k) {
    // Only a "." in the file's own name starts the extension: a dotted folder name is not split.
    size_t separator = base.find_last_of("/\\");
    size_t dot = base.rfind('.');
    if (dot != std::string::npos && separator != std::string::npos && dot < separator) dot = std::string::npos;
    const std::string stem = dot == std::string::npos ? base : base.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : base.substr(dot);

    std::string part = "_";
    part.append(static_cast<size_t>(std::max(0, n / 10 - k / 10)), '0');
    part += std::to_string(k);
    return {stem + part + "_l" + extension, stem + part + "_t" + extension};
}

namespace {

// One fold's two files, written beside their names; they replace the old files on commit().
class FoldFiles {
public:
    explicit FoldFiles(const FoldFileNames& names) : names_(names), learning_(names.learning), testing_(names.testing) {}

    bool write(const InformationTable& table, const std::vector<int>& folds, int k, std::string& error) {
        if (!learning_.stream() || !testing_.stream()) {
            error = "Cannot create file: " + (learning_.stream() ? names_.testing : names_.learning);
            return false;
        }
        std::FILE* learning = learning_.stream();
        std::FILE* testing = testing_.stream();
        if (writeIsfHeader(learning, table.attributes) && writeIsfHeader(testing, table.attributes) &&
            writeIsfFoldExamples(learning, testing, table.examples, table.attributes, folds, k) &&
            writeIsfEnd(learning) && writeIsfEnd(testing))
            return true;
        error = "Cannot write files: " + names_.learning + ", " + names_.testing;
        return false;
    }

    // The learning file last: see writeFoldFiles.
    bool commit(std::string& error) {
        if (testing_.commit() && learning_.commit()) return true;
        error = "Cannot write files: " + names_.learning + ", " + names_.testing;
        return false;
    }

private:
    FoldFileNames names_;
    FileReplacement learning_;
    FileReplacement testing_;
};

}  // namespace

bool writeFold(const InformationTable& table, const std::vector<int>& folds, int k, const FoldFileNames& names,
               std::string& error) {
    // Each file is written beside its name and renamed once complete: a fold file cut short is never
    // left under the name.
    FoldFiles files(names);
    return files.write(table, folds, k, error) && files.commit(error);
}

bool writeFoldFiles(const InformationTable& table, const std::vector<int>& folds, int n, const std::string& base,
                    std::string& error) {
    if (n < 1) return true;
    // The first learning file is the one the front-end watches to tell a new set of folds from an
    // older one: the first fold is written first but replaces its old files last, so that once the
    // first learning file is new every other fold file is new as well.
    FoldFiles first(foldFileNames(base, n, 1));
    if (!first.write(table, folds, 1, error)) return false;
    for (int k = 2; k <= n; ++k)
        if (!writeFold(table, folds, k, foldFileNames(base, n, k), error)) return false;
    return first.commit(error);
}

}  // namespace tessel::foldtest
