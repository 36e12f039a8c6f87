// The approximations window: the dominance relation, the dominating and dominated sets, and the
// approximations of the unions.
#pragma once

#include <vector>

#include "frontend/gui/result_window.h"

class QLabel;

namespace tessel::gui {

// What the approximations window shows, in the order of its mode buttons.
enum class ApproximationMode { DominanceMatrix = 1, DominatingSets, DominatedSets, Approximations };

class CApproximationView : public CSortGridCtrl {
    Q_OBJECT
public:
    CApproximationView(const frontend::CApproximationDoc& doc, QWidget* parent = nullptr);
    void fill(ApproximationMode mode);

private:
    const frontend::CApproximationDoc& doc_;
    std::vector<int> classOf_;  // class index of each example, -1 when in no class
};

class CApproximationFrame : public ResultSubWindow {
    Q_OBJECT
public:
    CApproximationFrame(std::unique_ptr<frontend::CApproximationDoc> document, frontend::ProblemFile& owner);
    CSortGridCtrl* printGrid() const override { return view_; }
    void refresh() override { view_->fill(static_cast<ApproximationMode>(mode_)); }
    QRect placement(int w, int h) const override;
    CApproximationView* view() const { return view_; }
    QLabel* statusPane() const { return status_; }

private:
    CApproximationView* view_;
    QLabel* status_;
};

}  // namespace tessel::gui
