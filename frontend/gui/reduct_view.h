// The reducts window: the reducts, the core, and how often each attribute is in a reduct.
#pragma once

#include "frontend/gui/result_window.h"

namespace tessel::gui {

// What the reducts window shows, in the order of its mode buttons.
enum class ReductMode { Reducts = 1, Core, Attributes };

class CReductView : public CSortGridCtrl {
    Q_OBJECT
public:
    CReductView(const frontend::CReductDoc& doc, QWidget* parent = nullptr);
    void fill(ReductMode mode);

private:
    const frontend::CReductDoc& doc_;
};

class CReductFrame : public ResultSubWindow {
    Q_OBJECT
public:
    CReductFrame(std::unique_ptr<frontend::CReductDoc> document, frontend::ProblemFile& owner);
    CSortGridCtrl* printGrid() const override { return view_; }
    void refresh() override { view_->fill(static_cast<ReductMode>(mode_)); }
    CReductView* view() const { return view_; }

private:
    CReductView* view_;
};

}  // namespace tessel::gui
