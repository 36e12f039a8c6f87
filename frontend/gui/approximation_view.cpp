/*
 * The frame takes over an approximation document, puts a CApproximationView grid in its inner
 * window, adds a four-button mode toolbar and a status pane showing the document's status text,
 * then fills the grid through refresh. The view works out once which class each example (numbered
 * from 1) belongs to, so that filling can look classes up by position. fill then rebuilds the
 * whole grid for one mode: the dominance matrix, the dominating or dominated set of each example,
 * or for each union its approximations and accuracy followed by the quality of sorting. Every mode
 * clears the grid first and switches sorting off, so rows stay in the order fill writes them.
 */
#include "frontend/gui/approximation_view.h"

#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <algorithm>

#include "frontend/gui/view_helpers.h"

namespace tessel::gui {

using frontend::ApproximationData;
using frontend::CApproximationDoc;
using namespace views;

CApproximationFrame::CApproximationFrame(std::unique_ptr<CApproximationDoc> document, frontend::ProblemFile& owner)
    : ResultSubWindow(std::move(document), owner) {
    // document_ is read here because the base has already taken the moved pointer and the
    // parameter is empty by now.
    const auto& doc = static_cast<const CApproximationDoc&>(*document_);
    view_ = new CApproximationView(doc, inner_);
    inner_->setCentralWidget(view_);
    addModeToolbar({QStringLiteral("Dominance matrix"), QStringLiteral("P-dominating sets"),
                    QStringLiteral("P-dominated sets"), QStringLiteral("Approximations")},
                   4);
    status_ = new QLabel(inner_);
    inner_->statusBar()->addWidget(status_, 1);
    status_->setText(str(doc.statusText));
    // refresh fills view_ for mode_, so it can only run once view_ exists.
    refresh();
}

// With w=1000 and h=800 the window spans (10,8) to (980,600): a hundredth in from the top left, 20
// short of the right edge, and three quarters of the height tall.
QRect CApproximationFrame::placement(int w, int h) const {
    return QRect(QPoint(w / 100, h / 100), QPoint(w - 20, 3 * h / 4));
}


// Approximations

CApproximationView::CApproximationView(const CApproximationDoc& doc, QWidget* parent)
    : CSortGridCtrl(parent), doc_(doc) {
    setObjectName(QStringLiteral("grid9104"));
    const ApproximationData& d = doc.data;
    // Examples in no class keep -1, and member numbers outside 1..exampleCount are skipped. An
    // example listed in two classes ends up with the later class.
    classOf_.assign(static_cast<size_t>(d.exampleCount), -1);
    for (size_t c = 0; c < d.classes.size(); ++c)
        for (int m : d.classes[c].members)
            if (m >= 1 && m <= d.exampleCount) classOf_[static_cast<size_t>(m - 1)] = static_cast<int>(c);
}

void CApproximationView::fill(ApproximationMode mode) {
    // The wait cursor is restored after resizeColumnsToContents, once every branch has filled the
    // grid.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ApproximationData& d = doc_.data;
    const int n = d.exampleCount;
    // The grid is emptied before each branch sets its own column count, so no cells from the
    // previous mode remain.
    clear();
    setRowCount(0);
    const bool matrix = mode == ApproximationMode::DominanceMatrix, dominating = mode == ApproximationMode::DominatingSets;
    // When the cones were not written, every mode except Approximations shows a single explanatory
    // cell under a heading that names the mode.
    if (mode != ApproximationMode::Approximations && !d.conesWritten) {
        // "approx -n" wrote the file: there is no relation to show.
        setColumns(1);
        setRowCount(1);
        setHeadings({matrix       ? QStringLiteral("Dominance relation")
                     : dominating ? QStringLiteral("P-dominating sets")
                                  : QStringLiteral("P-dominated sets")});
        setSortable(false);
        setCell(0, 0, QStringLiteral("The dominance cones were left out of this file (approx -n)."));
    } else if (matrix) {
        // There are n+1 columns: the example number, then one per example, holding 1 where
        // dominated(i, j) is true. For n=3 the headings are "", 1, 2, 3.
        setColumns(n + 1);
        // Sorted rows would no longer meet their columns on the diagonal.
        setSortable(false);
        setRowCount(n);
        QStringList headings{QString()};
        for (int j = 1; j <= n; ++j) headings << num(j);
        setHeadings(headings);
        for (int i = 0; i < n; ++i) {
            // fixedLook gives the example-number column the look of a row header.
            fixedLook(this, setIntegerCell(i, 0, i + 1, num(i + 1)));
            for (int j = 0; j < n; ++j) setCell(i, j + 1, num(d.dominated(i, j) ? 1 : 0));
        }
    } else if (mode != ApproximationMode::Approximations) {
        // For example k, sets[k] holds the 1-based numbers of the examples j with dominated(j, k)
        // for dominating sets, or dominated(k, j) for dominated sets. The widest set fixes the
        // column count: a largest set of 5 gives 7 columns.
        std::vector<std::vector<int>> sets(static_cast<size_t>(n));
        size_t widest = 0;
        for (int k = 0; k < n; ++k) {
            for (int j = 0; j < n; ++j)
                if (dominating ? d.dominated(j, k) : d.dominated(k, j)) sets[size_t(k)].push_back(j + 1);
            widest = std::max(widest, sets[size_t(k)].size());
        }
        setColumns(static_cast<int>(widest) + 2);
        setRowCount(n);
        QStringList headings(columnCount(), QString());
        headings[0] = dominating ? QStringLiteral("P-dominating sets") : QStringLiteral("P-dominated sets");
        headings[1] = QStringLiteral("Decision class");
        setHeadings(headings);
        // The example and its class sort; the members after them are a list, not columns.
        setSortable(false);
        setSortKind(0, Integer);
        setSortKind(1, Text);
        for (int k = 0; k < n; ++k) {
            fixedLook(this, setIntegerCell(k, 0, k + 1, num(k + 1)));
            // When own is -1 the example is in no class, and its class cell stays empty.
            const int own = classOf_[size_t(k)];
            setCell(k, 1, own >= 0 ? str(d.classes[size_t(own)].name) : QString());
            int col = 2;
            for (int member : sets[size_t(k)]) {
                QTableWidgetItem* cell = setIntegerCell(k, col++, member, num(member));
                // member is between 1 and n here, so member-1 indexes classOf_.
                const int other = classOf_[size_t(member - 1)];
                // In a dominating set, members from a class with a lower index than the example's
                // own are highlighted; in a dominated set, members from a higher index. For
                // example, own=2 and other=0 is highlighted only in the dominating sets. An
                // unclassed member (-1) counts as lower.
                if (dominating && other < own) highlight(cell, kActiveCaption, kActiveCaptionText, true);
                if (!dominating && other > own) highlight(cell, kInactiveCaption, kInactiveCaptionText, true);
            }
        }
    } else {
        // The widest list among all approximations and unions sets the width. For n=10 and a
        // longest list of 12, the grid gets max(11, 14) = 14 columns.
        size_t longest = 0;
        for (const auto& a : d.approximations)
            longest = std::max({longest, a.lower.size(), a.upper.size(), a.boundary.size()});
        for (const auto& u : d.unions) longest = std::max(longest, u.members.size());
        setColumns(std::max(n + 1, static_cast<int>(longest) + 2));
        setHeadings(QStringList(columnCount(), QString()));
        // Seven rows belong to each union: a sorted grid would tear them apart.
        setSortable(false);
        // Each union takes rows 7u to 7u+5, and row 7u+6 stays empty as a gap. The single last row
        // holds the quality of sorting.
        setRowCount(7 * d.unionCount + 1);
        // list puts a heading in column 0, the count in column 1, and the members from column 2
        // on.
        auto list = [&](int row, const QString& heading, int count, const std::vector<int>& members) {
            setCell(row, 0, heading);
            setIntegerCell(row, 1, count, num(count));
            int col = 2;
            for (int m : members) setIntegerCell(row, col++, m, num(m));
        };
        // approximations and unions are indexed by u, so both must hold at least unionCount
        // entries.
        for (int u = 0; u < d.unionCount; ++u) {
            const auto& a = d.approximations[size_t(u)];
            const auto& un = d.unions[size_t(u)];
            const int r = 7 * u;
            setCell(r, 0, QString::fromLatin1(unionDirectionText(a.direction)) + str(a.className));
            setCell(r, 1, QStringLiteral("Cardinality"));
            list(r + 1, QStringLiteral("Lower Approximation"), int(a.lower.size()), a.lower);
            list(r + 2, QStringLiteral("Upper Approximation"), int(a.upper.size()), a.upper);
            // The boundary count is upper minus lower, not boundary.size(): an upper of 7 and a
            // lower of 4 show 3.
            list(r + 3, QStringLiteral("Boundary"), int(a.upper.size()) - int(a.lower.size()), a.boundary);
            list(r + 4, QStringLiteral("Union"), int(un.members.size()), un.members);
            highlight(setCell(r + 5, 0, QStringLiteral("Accuracy")), kInactiveCaption, kInactiveCaptionText, false);
            highlight(setRealCell(r + 5, 1, a.accuracy, realText(a.accuracy)), kInactiveCaption,
                      kInactiveCaptionText, false);
        }
        // The row after the last union block, 7*unionCount, holds the overall quality of sorting.
        setCell(7 * d.unionCount, 0, QStringLiteral("Quality of sorting"));
        setRealCell(7 * d.unionCount, 1, d.qualityOfSorting, realText(d.qualityOfSorting));
    }
    resizeColumnsToContents();
    QApplication::restoreOverrideCursor();
}

}  // namespace tessel::gui
