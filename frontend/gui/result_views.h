// The result windows: approximations (four modes), reducts (three modes), and rules and
// classifications as two linked panes.
#pragma once

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <memory>
#include <vector>

#include "frontend/core/documents.h"
#include "frontend/core/project.h"
#include "frontend/gui/sort_grid.h"

class QActionGroup;
class QLabel;
class QMdiArea;
class QPrinter;
class QSplitter;

namespace tessel::gui {

class ResultSubWindow;

// What the project holds for an open result window: destroying it closes the window.
class WindowHandle : public frontend::ResultWindow {
public:
    explicit WindowHandle(ResultSubWindow* window) : window_(window) {}
    ~WindowHandle() override;
    void activate() override;
    ResultSubWindow* window() const { return window_; }
    void detach() { window_ = nullptr; }

private:
    ResultSubWindow* window_;
};

// The frame of every result window. It owns its document; closing it tells the problem file.
class ResultSubWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    ResultSubWindow(std::unique_ptr<frontend::ResultDocument> document, frontend::ProblemFile& owner);
    ~ResultSubWindow() override;

    frontend::ResultDocument& document() const { return *document_; }
    // The grid that Print and Print Preview print.
    virtual CSortGridCtrl* printGrid() const = 0;
    // Refills the views after the mode changed.
    virtual void refresh() = 0;
    // Places the window in the main window's client area (width w, height h).
    virtual QRect placement(int w, int h) const;
    // Next or previous pane (F6, Shift+F6); windows of one pane keep the focus.
    virtual void nextPane(bool /*backwards*/) {}

    void setHandle(WindowHandle* handle) { handle_ = handle; }
    void detachHandle() { handle_ = nullptr; }

    // Display modes (approximations, reducts): a toolbar button per mode, checked for the current one.
    void setMode(int mode);
    int mode() const { return mode_; }
    QAction* modeAction(int mode) const;

protected:
    void addModeToolbar(const QStringList& names, int initial);

    std::unique_ptr<frontend::ResultDocument> document_;
    QMainWindow* inner_;  // holds the toolbar, the views and the status bar
    QActionGroup* modes_ = nullptr;
    int mode_ = 0;

private:
    frontend::ProblemFile* owner_;
    WindowHandle* handle_ = nullptr;
};

class CApproximationView : public CSortGridCtrl {
    Q_OBJECT
public:
    CApproximationView(const frontend::CApproximationDoc& doc, QWidget* parent = nullptr);
    void fill(int mode);

private:
    const frontend::CApproximationDoc& doc_;
    std::vector<int> classOf_;  // class index of each example, -1 when in no class
};

class CApproximationFrame : public ResultSubWindow {
    Q_OBJECT
public:
    CApproximationFrame(std::unique_ptr<frontend::CApproximationDoc> document, frontend::ProblemFile& owner);
    CSortGridCtrl* printGrid() const override { return view_; }
    void refresh() override { view_->fill(mode_); }
    QRect placement(int w, int h) const override;
    CApproximationView* view() const { return view_; }
    QLabel* statusPane() const { return status_; }

private:
    CApproximationView* view_;
    QLabel* status_;
};

class CReductView : public CSortGridCtrl {
    Q_OBJECT
public:
    CReductView(const frontend::CReductDoc& doc, QWidget* parent = nullptr);
    void fill(int mode);

private:
    const frontend::CReductDoc& doc_;
};

class CReductFrame : public ResultSubWindow {
    Q_OBJECT
public:
    CReductFrame(std::unique_ptr<frontend::CReductDoc> document, frontend::ProblemFile& owner);
    CSortGridCtrl* printGrid() const override { return view_; }
    void refresh() override { view_->fill(mode_); }
    CReductView* view() const { return view_; }

private:
    CReductView* view_;
};

// Rules: full (every rule) or selection (the rules an example used).
class CRulesView : public CSortGridCtrl {
    Q_OBJECT
public:
    CRulesView(const frontend::CRulesDoc& doc, bool selection, QWidget* parent = nullptr);
    void fillAll();
    void fillSelection(const std::vector<int>& ruleNumbers);
    static QString conditionText(const frontend::RuleCondition& c, const TableHeader& table);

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
    static QString assignmentText(const frontend::ClassificationRecord& r);

private:
    void prepare(int rows);
    void fillExample(int row, int exampleIndex);
    QString valueText(const Attribute& a, double v) const;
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

// Creates the window for the document's kind.
ResultSubWindow* createResultWindow(std::unique_ptr<frontend::ResultDocument> document, frontend::ProblemFile& owner);

}  // namespace tessel::gui
