// The frame of every result window: it owns its document, tells the project when it closes, and
// may carry a toolbar of display modes.
#pragma once

#include <QMainWindow>
#include <QMdiSubWindow>
#include <memory>

#include "frontend/core/documents.h"
#include "frontend/core/project.h"
#include "frontend/gui/sort_grid.h"

class QActionGroup;
class QPrinter;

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
    // Prints the window's content: its grid, unless the window has more to show.
    virtual void print(QPrinter* printer);
    // Refills the views after the mode changed.
    virtual void refresh() = 0;
    // Places the window in the main window's client area (width w, height h).
    virtual QRect placement(int w, int h) const;
    // Next or previous pane (F6, Shift+F6); windows of one pane keep the focus.
    virtual void nextPane(bool /*backwards*/) {}

    void setHandle(WindowHandle* handle) { handle_ = handle; }
    void detachHandle() { handle_ = nullptr; }

    // Display modes (approximations, reducts): a toolbar button per mode, numbered from 1 in the
    // order of the frame's mode enum, checked for the current one.
    void setMode(int mode);
    int mode() const { return mode_; }
    QAction* modeAction(int mode) const;

protected:
    void addModeToolbar(const QStringList& names, int initial);
    void closeEvent(QCloseEvent* event) override;

    std::unique_ptr<frontend::ResultDocument> document_;
    QMainWindow* inner_;  // holds the toolbar, the views and the status bar
    QActionGroup* modes_ = nullptr;
    int mode_ = 0;

private:
    void forget();
    frontend::ProblemFile* owner_;
    WindowHandle* handle_ = nullptr;
};

// Creates the window for the document's kind.
ResultSubWindow* createResultWindow(std::unique_ptr<frontend::ResultDocument> document, frontend::ProblemFile& owner);

}  // namespace tessel::gui
