/*
 * Fills an ApproximationData from an approximation file through apx::readTwoPass, which calls
 * ApproximationFiller's handlers over the whole file twice. On pass 1 the handlers only count
 * remarks, P-dominating and P-dominated rows, classes, unions and approximation blocks, and read
 * the example count from the remark of a file without cones. betweenPasses then checks those
 * counts and sizes the matrix and lists, and on pass 2 the same handlers store the contents.
 * readApproximationFile parses into a local object, derives each accuracy and hands the result
 * over only on success.
 */
#include "frontend/core/apx_reader.h"

#include <charconv>
#include <cstdio>

#include "formats/apx/apx_extension.h"
#include "formats/apx/apx_grammar.h"

namespace tessel::frontend {
namespace {

// Copies the numbers in reverse order, cast to int: a list read as 1 2 5 comes out as {5, 2, 1}.
std::vector<int> lastFirst(apx::Numbers numbers) {
    std::vector<int> out;
    out.reserve(numbers.size());
    for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) out.push_back(static_cast<int>(*it));
    return out;
}

// Each callback only counts on pass 1 and stores on pass 2; returning false rejects the file.
class ApproximationFiller : public apx::TwoPassHandler {
public:
    explicit ApproximationFiller(ApproximationData& data) : d_(data) {}

    bool infoLine(apx::InfoLine line, std::string_view text) override {
        if (line == apx::InfoLine::Rem) {
            if (pass() == 1) {
                ++comments_;
                // A file without cones gives the number of examples in its remark.
                if (text.starts_with(kApxConesLeftOut)) {
                    const std::string_view number = text.substr(kApxConesLeftOut.size());
                    long long n = -1;
                    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
                    // Only a rest that is wholly a decimal number from 0 to 2147483647 counts:
                    // "12" gives 12, while "12 " or "-1" leave remarkedExamples_ at -1.
                    if (ec == std::errc() && end == number.data() + number.size() && n >= 0 && n <= 2147483647)
                        remarkedExamples_ = n;
                }
            } else {
                d_.comments.emplace_back(text);
            }
        } else if (pass() == 2 && line == apx::InfoLine::Format) {
            d_.format = text;
        } else if (pass() == 2 && line == apx::InfoLine::ConsistencyLevel) {
            d_.consistencyLevel = text;
        }
        return true;
    }

    // Each P-dominating row stands for one example, so on pass 1 their count becomes exampleCount;
    // on pass 2 the n-th P-dominated row, counted by row_, fills matrix row n - 1. The second
    // argument is not used.
    bool dominanceRow(apx::Cone cone, long long, apx::Numbers members) override {
        if (pass() == 1) {
            if (cone == apx::Cone::Dominating) ++d_.exampleCount;
            else ++dominatedRows_;
            return true;
        }
        if (cone == apx::Cone::Dominating) return true;
        const long long n = d_.exampleCount;
        for (long long v : members) {
            // A number outside the table would land outside the matrix.
            if (v < 1 || v > n) return false;
            // With n = 4, the second P-dominated row (row_ = 1) listing example 3 sets index 1 * 4
            // + 3 - 1 = 6.
            d_.dominance[static_cast<size_t>(row_ * n + v - 1)] = 1;
        }
        ++row_;
        return true;
    }

    bool decisionClass(std::string_view name, apx::Numbers members) override {
        if (pass() == 1) ++d_.classCount;
        else d_.classes.push_back({std::string(name), lastFirst(members)});
        return true;
    }

    bool cumulatedUnion(UnionDirection direction, std::string_view name, apx::Numbers members) override {
        if (pass() == 1) ++d_.unionCount;
        else d_.unions.push_back({direction, std::string(name), lastFirst(members)});
        return true;
    }

    bool approximation(UnionDirection direction, std::string_view name, apx::Numbers lower, apx::Numbers upper,
                       apx::Numbers boundary) override {
        if (pass() == 1) {
            ++blocks_;
            return true;
        }
        ApproximationRecord r;
        r.direction = direction;
        r.className = name;
        r.lower = lastFirst(lower);
        r.upper = lastFirst(upper);
        r.boundary = lastFirst(boundary);
        d_.approximations.push_back(std::move(r));
        return true;
    }

    bool acceptsFileWithoutCones() const override { return true; }

    bool conesLeftOut() override {
        // Without the remark the table's size is unknown: the lists cannot be checked against it.
        if (remarkedExamples_ < 0) return false;
        // On pass 1 the remark's number becomes exampleCount and the data is marked as having no
        // cones, so betweenPasses leaves dominance empty.
        if (pass() == 1) {
            d_.conesWritten = false;
            d_.exampleCount = static_cast<int>(remarkedExamples_);
        }
        return true;
    }

    bool qualityOfSorting(double q) override {
        if (pass() == 2) d_.qualityOfSorting = static_cast<float>(q);
        return true;
    }

    bool betweenPasses() override {
        // Each block fills the union record of its position: a block without one is refused, as
        // is a P-dominated section longer than the table.
        if (blocks_ > d_.unionCount || dominatedRows_ > d_.exampleCount) return false;
        // Only a file with cones gets the all-zero exampleCount-by-exampleCount matrix (3 examples
        // give 9 entries); without cones dominated() answers false.
        const size_t n = static_cast<size_t>(d_.exampleCount);
        if (d_.conesWritten) d_.dominance.assign(n * n, 0);
        // The pass-1 counts size each list for pass 2's appends; approximations use the union
        // count, which bounds the blocks.
        d_.classes.reserve(static_cast<size_t>(d_.classCount));
        d_.unions.reserve(static_cast<size_t>(d_.unionCount));
        d_.approximations.reserve(static_cast<size_t>(d_.unionCount));
        d_.comments.reserve(static_cast<size_t>(comments_));
        return true;
    }

    // Without a scratch file the message is dropped.
    void syntaxError(std::string_view message, std::FILE* scratch) override {
        if (scratch) std::fprintf(scratch, "%.*s\n", static_cast<int>(message.size()), message.data());
    }

private:
    ApproximationData& d_;
    // Pass-1 count of remarks, used only to reserve comments.
    int comments_ = 0;
    int dominatedRows_ = 0;
    int blocks_ = 0;
    // Index of the next P-dominated row on pass 2.
    long long row_ = 0;
    // Stays -1 until a valid remark number is read.
    long long remarkedExamples_ = -1;
};

}  // namespace

// Scans row k - 1 across all columns: if row 0 is {0, 1, 1}, dominatedSet(1) is {2, 3}. An
// out-of-range k or a file without cones gives an empty list.
std::vector<int> ApproximationData::dominatedSet(int k) const {
    std::vector<int> out;
    if (k < 1 || k > exampleCount || !conesWritten) return out;
    for (int v = 0; v < exampleCount; ++v)
        if (dominated(k - 1, v)) out.push_back(v + 1);
    return out;
}

// Scans column k - 1 down all rows, listing each example whose P-dominated set holds k; empty in
// the same cases as dominatedSet.
std::vector<int> ApproximationData::dominatingSet(int k) const {
    std::vector<int> out;
    if (k < 1 || k > exampleCount || !conesWritten) return out;
    for (int r = 0; r < exampleCount; ++r)
        if (dominated(r, k - 1)) out.push_back(r + 1);
    return out;
}

int readApproximationFile(const std::string& path, ApproximationData& data, const char* scratchPath) {
    std::FILE* in = std::fopen(path.c_str(), "r");
    if (!in) return -1;
    ApproximationData d;
    ApproximationFiller filler(d);
    int rc = apx::readTwoPass(in, filler, scratchPath);
    std::fclose(in);
    // Any result but 1 fails; data is untouched then, since only the local d was filled.
    if (rc != 1) return -1;
    // The accuracy is what the lists say, whatever the file's own accuracy section holds.
    for (ApproximationRecord& r : d.approximations)
        r.accuracy = r.upper.empty() ? 0.0 : static_cast<double>(r.lower.size()) / static_cast<double>(r.upper.size());
    data = std::move(d);
    return 1;
}

}  // namespace tessel::frontend
