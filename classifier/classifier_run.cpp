#include "classifier/classifier_run.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "classifier/rule_set.h"
#include "formats/cls/cls_writer.h"
#include "infotable/format.h"
#include "infotable/stream_reader.h"

namespace tessel::classifier {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool canOpen(const char* name) {
    File f(std::fopen(name, "r"));
    return f != nullptr;
}

std::string banner(Scheme scheme) {
    std::string text = "Tessel Classifier module version ";
    if (scheme == Scheme::Score) text += "modified t4 ";
    if (scheme == Scheme::Coverage) text += "modified ";
    if (scheme == Scheme::Simple) text += "simple ";
    return text + buildDate();
}

// A table the stream reader could not read: its message on standard error.
bool readTable(const char* name, TableHeader& header, ExampleList& examples, Console console) {
    std::optional<StreamError> error = readTableHeader(name, StreamVariant::Lenient, header);
    if (!error) error = readExampleList(name, StreamVariant::Lenient, header, examples);
    if (!error) return true;
    std::fprintf(console.err, "%s\n", error->message.c_str());
    return false;
}

// Same number of attributes with the same names, kinds and value lists, in the same order. Names and
// values are compared as the rules are matched with the base table, in any letter case (the fold files
// are written with names in capitals).
bool sameAttributes(const TableHeader& test, const TableHeader& base) {
    auto sameText = [](const std::string& a, const std::string& b) { return rls::equalIgnoringCase(a, b); };
    return std::equal(test.attributes.begin(), test.attributes.end(), base.attributes.begin(), base.attributes.end(),
                      [&](const Attribute& t, const Attribute& b) {
                          return sameText(t.name, b.name) && t.kind == b.kind &&
                                 std::equal(t.values.begin(), t.values.end(), b.values.begin(), b.values.end(),
                                            sameText);
                      });
}

ClassifierExit cannotWrite(const std::string& name, Console console) {
    std::fprintf(console.err, "Cannot write file %s\n", name.c_str());
    return ClassifierExit::Failure;
}

bool closeWritten(File& file) {
    const bool failed = std::ferror(file.get()) != 0;
    return std::fclose(file.release()) == 0 && !failed;
}

// A debug file that is the null device ("/dev/null" given as the fourth argument, the way to skip
// the trace): nobody reads it, so no trace is made at all.
bool isNullDevice(std::FILE* file) {
    struct stat opened {}, null {};
    return file && fstat(fileno(file), &opened) == 0 && S_ISCHR(opened.st_mode) && stat("/dev/null", &null) == 0 &&
           opened.st_rdev == null.st_rdev;
}

void writeConfusionMatrix(TextOut& debug, const Classification& classification, const std::vector<long long>& counts,
                          const std::vector<std::vector<long long>>& matrix, long long errors, long long tested) {
    const int n = classification.classCount();
    debug.put("\n\t");
    for (int j = 0; j < n; ++j) {
        debug.put(classification.className(j));
        debug.put('\t');
    }
    debug.put('\n');
    for (int i = 0; i < n; ++i) {
        debug.put(classification.className(i));
        debug.put('\t');
        for (int j = 0; j < n; ++j) {
            debug.putInt(i == j ? counts[static_cast<size_t>(i)] : 0);
            debug.put('/');
            debug.putInt(matrix[static_cast<size_t>(i)][static_cast<size_t>(j)]);
            debug.put('\t');
        }
        debug.put('\n');
    }
    debug.put("\nOverall error ");
    // An empty test table has made no error.
    debug.putG(tested > 0 ? static_cast<double>(errors) / static_cast<double>(tested) : 0.0);
    debug.put('\n');
}

}  // namespace

ClassifierExit runClassifier(Scheme scheme, const Arguments& arguments, Console console) {
    std::fprintf(console.out, "%s\n", banner(scheme).c_str());
    if (arguments.size() < 3) {
        std::fputs("Usage: classifier.exe base_ISF_file RLS_file test_ISF_file\n", console.out);
        return ClassifierExit::Failure;
    }
    const char* baseName = arguments[0].c_str();
    const char* rulesName = arguments[1].c_str();
    const char* testName = arguments[2].c_str();
    if (!canOpen(baseName)) {
        std::fputs("Cannot open base ISF file\n", console.out);
        return ClassifierExit::Failure;
    }
    if (!canOpen(rulesName)) {
        std::fputs("Cannot open RLS file\n", console.out);
        return ClassifierExit::Failure;
    }
    if (!canOpen(testName)) {
        std::fputs("Cannot open test ISF file\n", console.out);
        return ClassifierExit::Failure;
    }
    std::fflush(console.out);

    TableHeader baseHeader;
    ExampleList base;
    if (!readTable(baseName, baseHeader, base, console)) return ClassifierExit::Failure;

    RuleSet rules;
    int status = -1;
    {
        File in(std::fopen(rulesName, "r"));
        if (!in) {
            std::fputs("Cannot open RLS file\n", console.out);
            return ClassifierExit::Failure;
        }
        rls::ReadFailure failure;
        status = readRuleSet(in.get(), baseHeader, rules, "output.tmp", &failure);
        if (status != 1) std::fprintf(console.err, "%s\n", rls::failureMessage(rulesName, failure).c_str());
    }

    TableHeader testHeader;
    ExampleList test;
    if (!readTable(testName, testHeader, test, console)) return ClassifierExit::Failure;
    // Examples are compared attribute by attribute with the base table's positions, and their
    // classes by the base table's value list.
    if (!sameAttributes(testHeader, baseHeader)) {
        std::fprintf(console.err, "Test ISF file does not declare the attributes of the base ISF file\n");
        return ClassifierExit::Failure;
    }

    const std::string clsName = resultNameAfterLastDot(testName, "cls");
    const std::string debugName = arguments.size() > 3 ? arguments[3] : resultNameAfterLastDot(testName, "dbg");
    File clsFile(std::fopen(clsName.c_str(), "w"));
    if (!clsFile) return cannotWrite(clsName, console);
    // The interval scheme keeps no trace.
    File debugFile;
    if (scheme != Scheme::Interval) {
        debugFile.reset(std::fopen(debugName.c_str(), "w"));
        if (!debugFile) return cannotWrite(debugName, console);
    }
    {
        TextOut cls(clsFile.get());
        TextOut debug(isNullDevice(debugFile.get()) ? nullptr : debugFile.get());

        cls.put(tessel::cls::headerText(arguments, ctimeNow()));

        if (status == 1) {
            Classification classification(baseHeader, base, rules, scheme);
            const int n = classification.classCount();
            const int decision = classification.decisionPosition();
            std::vector<long long> counts(static_cast<size_t>(n), 0);
            std::vector<std::vector<long long>> matrix(static_cast<size_t>(n), std::vector<long long>(static_cast<size_t>(n), 0));
            long long errors = 0;
            long long tested = 0;
            for (size_t i = 0; i < test.examples.size(); ++i) {
                const Example& example = test.examples[i];
                debug.put(scheme == Scheme::Coverage ? ":" : ":object ");
                debug.putInt(static_cast<long long>(i + 1));
                debug.put('\n');
                // Classes outside 0..n-1 (a test file with other class values) get no matrix row.
                int actual = -1;
                if (decision >= 0 && static_cast<size_t>(decision) < example.values.size()) {
                    const double t = std::trunc(example.values[static_cast<size_t>(decision)].number);
                    if (t >= 0 && t < n) actual = static_cast<int>(t);
                }
                // An example whose own decision is "?" is classified but counts nowhere: nothing
                // can say whether its decision is right.
                const bool unknown = decision >= 0 && isUndefinedCell(example, static_cast<size_t>(decision));
                if (!unknown) ++tested;
                if (actual >= 0) ++counts[static_cast<size_t>(actual)];
                const int decided = classification.classifyExample(cls, debug, example, static_cast<int>(i));
                if (decided >= 0 && !unknown) {
                    if (actual >= 0) ++matrix[static_cast<size_t>(actual)][static_cast<size_t>(decided)];
                    if (decided != actual) ++errors;
                }
                // The trace is handed over example by example, so that it can be followed while
                // a long run goes on.
                debug.flush();
            }
            if (scheme != Scheme::Interval) writeConfusionMatrix(debug, classification, counts, matrix, errors, tested);
        }
    }
    // A result that did not reach the disk in full is not a completed run.
    if (!closeWritten(clsFile)) return cannotWrite(clsName, console);
    if (debugFile && !closeWritten(debugFile)) return cannotWrite(debugName, console);
    return status == 1 ? ClassifierExit::Classified : ClassifierExit::Failure;
}

int classifierMain(Scheme scheme, int argc, char** argv) {
    return runProgram(argc, argv, kClassifierOutOfMemory, [scheme](const Arguments& arguments, Console console) {
        return runClassifier(scheme, arguments, console);
    });
}

}  // namespace tessel::classifier
