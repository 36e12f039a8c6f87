// The confusion matrix of a reclassification, with its totals; and the grid that shows a confusion
// matrix wherever one is shown.
#pragma once

#include <QDialog>

#include "frontend/core/confusion_matrix.h"

class QLabel;

namespace tessel::gui {

class CSortGridCtrl;

// Fills a grid with the matrix: class names in the fixed first column and heading row, each cell
// "n/m (p%)" (see kConfusionCellLegend; p is m's share of the row), then each class's accuracy.
void fillConfusionGrid(CSortGridCtrl& grid, const frontend::ConfusionSummary& summary);

class CConfusionMatrixDlg : public QDialog {
    Q_OBJECT
public:
    explicit CConfusionMatrixDlg(QWidget* parent = nullptr);
    // Fills the grid and the texts.
    void SetCounts(const frontend::ConfusionMatrix& counts);

    CSortGridCtrl* grid() const { return grid_; }
    // The nine texts below the grid, in order.
    QLabel* label(int i) const { return labels_[i]; }
    QLabel* legend() const { return legend_; }

private:
    CSortGridCtrl* grid_;
    QLabel* legend_;
    QLabel* labels_[9];
};

}  // namespace tessel::gui
