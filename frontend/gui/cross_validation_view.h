// The summary of a 10-fold cross-validation: its settings, the confusion matrix of all folds with a
// legend, the accuracy per class and overall, and each fold's accuracy.
#pragma once

#include "frontend/gui/result_window.h"

class QLabel;
class QPushButton;

namespace tessel::gui {

class CCrossValidationFrame : public ResultSubWindow {
    Q_OBJECT
public:
    CCrossValidationFrame(std::unique_ptr<frontend::CCrossValidationDoc> document, frontend::ProblemFile& owner);
    CSortGridCtrl* printGrid() const override { return matrix_; }
    // Prints the whole summary (settings, matrix, totals, folds) on one page.
    void print(QPrinter* printer) override;
    void refresh() override;
    QRect placement(int w, int h) const override;

    const frontend::CCrossValidationDoc& doc() const {
        return static_cast<const frontend::CCrossValidationDoc&>(*document_);
    }
    CSortGridCtrl* matrixGrid() const { return matrix_; }
    CSortGridCtrl* foldGrid() const { return folds_; }
    QLabel* legend() const { return legend_; }
    QLabel* settingsLabel() const { return settings_; }
    QLabel* accuracyLabel() const { return accuracy_; }
    QLabel* totalsLabel() const { return totals_; }
    QPushButton* printButton() const { return printButton_; }
    QPushButton* closeButton() const { return closeButton_; }
    // The summary as HTML, as it prints.
    QString html() const;

private:
    CSortGridCtrl* matrix_;
    CSortGridCtrl* folds_;
    QLabel* heading_;
    QLabel* settings_;
    QLabel* legend_;
    QLabel* totals_;
    QLabel* accuracy_;
    QPushButton* printButton_;
    QPushButton* closeButton_;
};

}  // namespace tessel::gui
