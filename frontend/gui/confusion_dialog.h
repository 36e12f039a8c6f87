// The confusion matrix of a reclassification or a cross-validation, with its totals.
#pragma once

#include <QDialog>

#include "frontend/core/confusion_matrix.h"

class QLabel;

namespace tessel::gui {

class CSortGridCtrl;

class CConfusionMatrixDlg : public QDialog {
    Q_OBJECT
public:
    explicit CConfusionMatrixDlg(QWidget* parent = nullptr);
    // Fills the grid (class names in the fixed first row and column) and the texts.
    void SetCounts(const frontend::ConfusionMatrix& counts);

    CSortGridCtrl* grid() const { return grid_; }
    // The nine texts below the grid, in order.
    QLabel* label(int i) const { return labels_[i]; }

private:
    CSortGridCtrl* grid_;
    QLabel* labels_[9];
};

}  // namespace tessel::gui
