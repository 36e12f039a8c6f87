#include "frontend/gui/confusion_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include "frontend/gui/sort_grid.h"
#include "infotable/numbers.h"

namespace tessel::gui {

CConfusionMatrixDlg::CConfusionMatrixDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("ConfusionMatrix"));
    resize(520, 420);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    grid_ = new CSortGridCtrl(this);
    layout->addWidget(grid_, 1);
    auto* texts = new QGridLayout;
    // The percentage texts keep their captions; the others are filled from the counts.
    const char* captions[9] = {"Overall classification error:", "Correct decision:", "Perc. correct",
                               "Unclassifed examples:",          "Perc. unclassified", "Incorrect decision:",
                               "Perc. incorrect",                "Ambiguous decision:", "Perc. ambiguous"};
    for (int i = 0; i < 9; ++i) {
        labels_[i] = new QLabel(QString::fromLatin1(captions[i]), this);
        texts->addWidget(labels_[i], i == 0 ? 0 : (i + 1) / 2, i == 0 ? 0 : (i + 1) % 2);
    }
    layout->addLayout(texts);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CConfusionMatrixDlg::SetCounts(const frontend::ConfusionMatrix& counts) {
    const int k = counts.classCount();
    grid_->setRowCount(k);
    grid_->setColumns(k + 1);
    QStringList headings{QString()};
    for (const auto& name : counts.classNames()) headings << QString::fromStdString(name);
    grid_->setHeadings(headings);
    for (int o = 0; o < k; ++o) {
        QTableWidgetItem* fixed = grid_->setCell(o, 0, QString::fromStdString(counts.classNames()[size_t(o)]));
        fixed->setBackground(grid_->palette().button());
        for (int a = 0; a < k; ++a)
            grid_->setCell(o, a + 1,
                           QString::asprintf("%d/%d", a == o ? counts.classTotals()[size_t(o)] : 0, counts.cell(o, a)));
    }
    grid_->resizeColumnsToContents();

    const int n = counts.sampleSize();
    const double i = counts.incorrect();
    const int u = counts.unclassified();
    labels_[0]->setText(QString::fromStdString("Overall classification error: " + formatFixed(n ? (u + i) / n : 0.0)));
    labels_[1]->setText(QString::asprintf("Correct decision: %d", static_cast<int>(n - i - u)));
    labels_[3]->setText(QString::asprintf("Unclassifed examples: %d", u));
    labels_[5]->setText(QString::asprintf("Incorrect decision: %d", static_cast<int>(i)));
    labels_[7]->setText(QString::asprintf("Ambiguous decision: %d", counts.ambiguous()));
}

}  // namespace tessel::gui
