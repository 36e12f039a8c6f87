#include "classifier/classifier_run.h"
#include "infotable/out_of_memory.h"

int main(int argc, char** argv) {
    return tessel::runOrReportOutOfMemory(-1, [&] {
        return tessel::classifier::runClassifier(argc, argv, tessel::classifier::Scheme::Simple);
    });
}
