// Rules and classifications: two linked panes, the rules and the examples.
#pragma once

#include <vector>

#include "frontend/gui/result_window.h"

class QSplitter;

namespace tessel::gui {

// Rules: full (every rule) or selection (the rules an example used).
class CRulesView : public CSortGridCtrl {
    Q_OBJECT
public:
    CRulesView(const frontend::CRulesDoc& doc, bool selection, QWidget* parent = nullptr);
    void fillAll();
    void fillSelection(const std::vector<int>& ruleNumbers);

private:
    void prepare(int rows);
    void fillRow(int row, int number, bool selection);
    const frontend::CRulesDoc& doc_;
};

// Examples: classification mode (every classified example) or selection (the examples a rule
// covers, negative ones in red).
class CExamplesView : public CSortGridCtrl {
    Q_OBJECT
public:
    CExamplesView(const frontend::CRulesDoc& doc, bool classification, QWidget* parent = nullptr);
    void fillClassification();
    // Example numbers (from 1); rows from positiveCount on are red.
    void fillSelection(const std::vector<int>& exampleNumbers, int positiveCount);

private:
    void prepare(int rows);
    void fillExample(int row, int exampleIndex);
    const frontend::CRulesDoc& doc_;
    bool classification_;
    int firstValueColumn_ = 1;
};

class CRulesFrame : public ResultSubWindow {
    Q_OBJECT
public:
    CRulesFrame(std::unique_ptr<frontend::CRulesDoc> document, frontend::ProblemFile& owner);
    CSortGridCtrl* printGrid() const override;
    void refresh() override;
    void nextPane(bool backwards) override;

    CSortGridCtrl* upper() const { return upper_; }
    CSortGridCtrl* lower() const { return lower_; }
    CRulesView* rulesView() const { return rules_; }
    CExamplesView* examplesView() const { return examples_; }

private:
    void linkSelection();
    const frontend::CRulesDoc& doc() const { return static_cast<const frontend::CRulesDoc&>(*document_); }
    QSplitter* splitter_;
    CRulesView* rules_;
    CExamplesView* examples_;
    CSortGridCtrl* upper_;
    CSortGridCtrl* lower_;
};

}  // namespace tessel::gui
