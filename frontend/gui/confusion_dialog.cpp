/*
 * fillConfusionGrid writes a ConfusionSummary into a grid: one row per original class, its name in
 * the first column and the heading row, k cells of "n/m (p%)", then the class's accuracy, k+2
 * columns in all. The dialog builds its grid, legend and nine labels once in the constructor.
 * SetCounts then summarizes raw counts, refills the grid through fillConfusionGrid, and rewrites
 * the labels with the summary's counts and shares.
 */
#include "frontend/gui/confusion_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include "frontend/gui/sort_grid.h"
#include "infotable/numbers.h"

namespace tessel::gui {

namespace {
QString str(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// k classes give k rows and k+2 columns. With 3 classes the columns are the name, three assigned
// classes, and Accuracy.
void fillConfusionGrid(CSortGridCtrl& grid, const frontend::ConfusionSummary& s) {
    const int k = static_cast<int>(s.classes.size());
    grid.clear();
    grid.setRowCount(k);
    grid.setColumns(k + 2);
    // The order of the classes is the order of the matrix: nothing sorts.
    grid.setSortable(false);
    QStringList headings{QString()};
    for (const auto& c : s.classes) headings << str(c.name);
    headings << QStringLiteral("Accuracy");
    grid.setHeadings(headings);
    for (int o = 0; o < k; ++o) {
        const frontend::ClassFigures& c = s.classes[size_t(o)];
        QTableWidgetItem* fixed = grid.setCell(o, 0, str(c.name));
        // The name cell takes the palette's button colour so that it looks like a fixed header.
        fixed->setBackground(grid.palette().button());
        for (int a = 0; a < k; ++a) {
            // The cell for original class o and assigned class a shows cellTotal(o, a), the
            // assigned count, and that count's share of the row.
            QTableWidgetItem* cell = grid.setCell(
                o, a + 1,
                QStringLiteral("%1/%2 (%3)")
                    .arg(s.cellTotal(o, a))
                    .arg(c.assigned[size_t(a)])
                    .arg(str(frontend::percentText(c.rowShares[size_t(a)]))));
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Diagonal cells, where the assigned class equals the original one, are bold.
            if (a == o) {
                QFont f = cell->font();
                f.setBold(true);
                cell->setFont(f);
            }
        }
        QTableWidgetItem* accuracy = grid.setCell(o, k + 1, str(frontend::percentText(c.accuracy)));
        accuracy->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    grid.setToolTip(QString::fromLatin1(frontend::kConfusionCellLegend));
    // Selection is off and no cell is current, so no cell stands out as selected.
    grid.setSelectionMode(QAbstractItemView::NoSelection);
    grid.setCurrentItem(nullptr);
    grid.resizeColumnsToContents();
}

CConfusionMatrixDlg::CConfusionMatrixDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("ConfusionMatrix"));
    resize(560, 440);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    grid_ = new CSortGridCtrl(this);
    layout->addWidget(grid_, 1);
    legend_ = new QLabel(QString::fromLatin1(frontend::kConfusionCellLegend) +
                             QStringLiteral(" In brackets: m as a share of the row."),
                         this);
    legend_->setWordWrap(true);
    layout->addWidget(legend_);
    auto* texts = new QGridLayout;
    const char* captions[9] = {"Overall classification error:", "Correct decision:", "Perc. correct",
                               "Unclassifed examples:",          "Perc. unclassified", "Incorrect decision:",
                               "Perc. incorrect",                "Ambiguous decision:", "Perc. ambiguous"};
    // Caption 0 sits alone at row 0. After it each count and its percentage share a row: i=1 goes
    // to (1,0), i=2 to (1,1), i=3 to (2,0), up to i=8 at (4,1).
    for (int i = 0; i < 9; ++i) {
        labels_[i] = new QLabel(QString::fromLatin1(captions[i]), this);
        texts->addWidget(labels_[i], i == 0 ? 0 : (i + 1) / 2, i == 0 ? 0 : (i + 1) % 2);
    }
    layout->addLayout(texts);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CConfusionMatrixDlg::SetCounts(const frontend::ConfusionMatrix& counts) {
    // percent turns a count into its share of the sample, with two decimals.
    const frontend::ConfusionSummary s = frontend::summarize(counts);
    fillConfusionGrid(*grid_, s);
    auto percent = [&](double count) { return str(frontend::percentText(s.share(count), 2)); };
    // Each label is replaced whole, caption included, so the constructor's captions only show
    // until the first SetCounts.
    labels_[0]->setText(str("Overall classification error: " + formatFixed(s.overallError)));
    // correct and incorrect are converted to int here, so any fractional part is dropped.
    labels_[1]->setText(QString::asprintf("Correct decision: %d", static_cast<int>(s.correct)));
    labels_[2]->setText(QStringLiteral("Perc. correct: ") + percent(s.correct));
    labels_[3]->setText(QString::asprintf("Unclassifed examples: %d", s.unclassified));
    labels_[4]->setText(QStringLiteral("Perc. unclassified: ") + percent(s.unclassified));
    labels_[5]->setText(QString::asprintf("Incorrect decision: %d", static_cast<int>(s.incorrect)));
    labels_[6]->setText(QStringLiteral("Perc. incorrect: ") + percent(s.incorrect));
    labels_[7]->setText(QString::asprintf("Ambiguous decision: %d", s.ambiguous));
    labels_[8]->setText(QStringLiteral("Perc. ambiguous: ") + percent(s.ambiguous));
}

}  // namespace tessel::gui
