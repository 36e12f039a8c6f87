/*
 * Deals folds at random, class by class, in the same shape as the stratified assignment. For each
 * fold k in turn it places length / n examples of every run at random free positions. It then
 * hands each remaining example to a fold through a weighted draw. Every step is printed to out, so
 * the working can be traced.
 */
#include "foldtest/random_folds.h"

#include <cstdlib>

#include "foldtest/folds.h"
#include "infotable/numbers.h"

namespace tessel::foldtest {

// The modulo keeps values in 0..32767 whatever the library's own maximum is.
int libraryRandom() { return std::rand() % 32768; }

std::vector<int> assignFoldsRandom(const std::vector<int>& sortedDecisions, int n, std::FILE* out,
                                   const RandomSource& random) {
    const int count = static_cast<int>(sortedDecisions.size());
    std::vector<int> folds(sortedDecisions.size(), 0);
    const std::vector<ClassRun> runs = classRuns(sortedDecisions);

    for (size_t r = 0; r < runs.size(); ++r) {
        const ClassRun& run = runs[r];
        // One line per run: its index, end position, length, share per fold and remainder; the
        // last line closes with "--".
        std::fprintf(out, r + 1 == runs.size() ? "%i -> %i, %i, %i, %i\n--\n" : "%i -> %i, %i, %i, %i\n",
                     static_cast<int>(r), run.start + run.length, run.length, run.length / n, run.length % n);
    }
    std::fprintf(out, "%i\n--\n%i\n--\n", count % n, count / n);

    for (int k = 1; k <= n; ++k) {
        std::fprintf(out, "\n--%i--\n\n", k - 1);
        for (const ClassRun& run : runs) {
            const int share = run.length / n;
            std::fprintf(out, "\nk %i\n", share);
            for (int i = 0; i < share; ++i) {
                // A draw r lands at start + length * r / 32767, so r = 32767 reaches start +
                // length; the clamp keeps the last run's top draw in range (in the test, 5 becomes
                // 4).
                int pos = run.start + static_cast<int>(run.length * (random() / 32767.0));
                if (pos > count - 1) pos = count - 1;
                // A taken slot is left by stepping one way, wrapping at either end of the list;
                // the direction is drawn once per collision.
                if (folds[static_cast<size_t>(pos)] != 0) {
                    // Fewer than n shares of every run are dealt here, so a free example always exists.
                    const bool up = random() / 32767.0 > 0.5;
                    while (folds[static_cast<size_t>(pos)] != 0) pos = up ? (pos + 1) % count : (pos + count - 1) % count;
                }
                folds[static_cast<size_t>(pos)] = k;
                std::fprintf(out, "%i, ", pos);
            }
        }
    }

    std::fprintf(out, "\n---\n");
    // left starts at count % n plus every run's remainder and drops by one with each deal.
    int left = count % n;
    for (const ClassRun& run : runs) left += run.length % n;
    std::vector<int> dealt(static_cast<size_t>(n) + 1, 0);
    for (int& fold : folds) {
        if (fold != 0) continue;
        // Fold l wins when t = ((l - 1) * left / n - dealt[l]) / left exceeds the draw w, and fold
        // n wins otherwise; with left 2, n 2 and nothing dealt, t is 0 then 0.5, so w 0.499985
        // goes to fold 2.
        const double w = random() / 32767.0;
        for (int l = 1; l <= n; ++l) {
            const double o = left;
            // With nothing left to share no threshold exceeds the draw (and nothing is divided by 0).
            const double t = left > 0 ? ((l - 1) * o / n - dealt[static_cast<size_t>(l)]) / o : -1.0;
            std::fprintf(out, "%s ~ %s, ", formatFixed(w).c_str(), formatFixed(t).c_str());
            if (t > w || l == n) {
                fold = l;
                ++dealt[static_cast<size_t>(l)];
                std::fprintf(out, "\n-->%i\n", l);
                --left;
                break;
            }
        }
    }
    return folds;
}

}  // namespace tessel::foldtest
