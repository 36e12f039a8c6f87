/*
 * Reads an approximation file in two passes through apx::readTwoPass. The first pass only counts
 * decision classes and cumulated unions, betweenPasses sizes the caller's vectors to those counts,
 * and the second pass fills the records in file order. Approximation blocks pair with the unions
 * by position and overwrite their name and direction. Example numbers in the file start at 1 and
 * become positions starting at 0. Any result other than 1 empties both outputs.
 */
#include "rules/omnirule/omnirule_apx_reader.h"

#include <string_view>

#include "formats/apx/apx_grammar.h"

namespace tessel {
namespace {

class Reader : public apx::TwoPassHandler {
public:
    Reader(const ExampleList& examples, UnionList& unions, std::vector<DecisionClassRecord>& classes)
        : exampleCount_(static_cast<long long>(examples.examples.size())), unions_(unions), classes_(classes) {}

    bool decisionClass(std::string_view name, apx::Numbers members) override {
        // On the first pass the class is only counted; on the second it fills the slot that
        // betweenPasses made for it, in the same order.
        if (pass() == 1) return ++classCount_, true;
        DecisionClassRecord& record = classes_[nextClass_++];
        record.name = name;
        return positions(members, record.members);
    }

    bool cumulatedUnion(UnionDirection direction, std::string_view name, apx::Numbers members) override {
        if (pass() == 1) return ++unionCount_, true;
        ClassUnion& u = unions_[nextUnion_++];
        u.direction = direction;
        u.name = name;
        return positions(members, u.members);
    }

    bool approximation(UnionDirection direction, std::string_view name, apx::Numbers lower, apx::Numbers upper,
                       apx::Numbers boundary) override {
        if (pass() == 1) return true;
        // Blocks pair with unions by position; a block beyond the last union has nothing to pair with.
        if (nextBlock_ >= unions_.size()) {
            std::fputs("syntax error\n", stderr);
            return false;
        }
        ClassUnion& u = unions_[nextBlock_++];
        u.name = name;
        u.direction = direction;
        return positions(lower, u.lower) && positions(upper, u.upper) && positions(boundary, u.boundary);
    }

    bool betweenPasses() override {
        // assign also drops anything the caller left in the vectors, so the second pass writes
        // into fresh records.
        classes_.assign(classCount_, DecisionClassRecord{});
        unions_.assign(unionCount_, ClassUnion{});
        return true;
    }

private:
    // Fills out in file order and stops at the first bad number, leaving out partly filled; the
    // caller then clears everything.
    bool positions(apx::Numbers numbers, std::vector<int>& out) {
        out.clear();
        out.reserve(numbers.size());
        for (long long n : numbers) {
            // With 10 examples, number 1 becomes position 0 and 10 becomes 9, while 0 or 11
            // rejects the whole file.
            if (n < 1 || n > exampleCount_) {
                std::fprintf(stderr, "Example number %lld does not exist in the ISF file.\n", n);
                return false;
            }
            out.push_back(static_cast<int>(n - 1));
        }
        return true;
    }

    long long exampleCount_;
    UnionList& unions_;
    std::vector<DecisionClassRecord>& classes_;
    size_t classCount_ = 0, unionCount_ = 0;
    size_t nextClass_ = 0, nextUnion_ = 0, nextBlock_ = 0;
};

}  // namespace

int readOmniruleApproximations(std::FILE* in, const ExampleList& examples, UnionList& unions,
                               std::vector<DecisionClassRecord>& classes, const char* scratchName) {
    Reader reader(examples, unions, classes);
    int result = apx::readTwoPass(in, reader, scratchName);
    if (result != 1) {
        unions.clear();
        classes.clear();
    }
    return result;
}

}  // namespace tessel
