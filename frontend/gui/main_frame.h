// The main window: the multiple-document area, the menus, toolbar and status bar, the information
// bar, the settings and the project files.
#pragma once

#include <QDockWidget>
#include <QMainWindow>
#include <QPointer>
#include <map>
#include <memory>

#include "frontend/core/commands.h"
#include "frontend/core/module_commands.h"
#include "frontend/core/ui.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPlainTextEdit;
class QPrinter;

namespace tessel::gui {

class CChildFrame;
class CMainFrame;

// The dockable "Info Bar": every text appended during the run, beginning with the banner line.
class InfoBar : public QDockWidget {
    Q_OBJECT
public:
    explicit InfoBar(QWidget* parent = nullptr);
    // Adds the text at the end (texts carry their own "\r\n") and scrolls to it.
    void append(const std::string& text);
    QString content() const;
    QPlainTextEdit* edit() const { return edit_; }

private:
    QPlainTextEdit* edit_;
};

// The core's questions and windows, answered with this program's dialogs.
class QtFrontEndUi : public frontend::FrontEndUi {
public:
    explicit QtFrontEndUi(CMainFrame& main) : main_(main) {}
    void showMessage(const std::string& text, frontend::MessageIcon icon) override;
    bool askYesNo(const std::string& text) override;
    std::optional<double> askConsistencyLevel() override;
    std::optional<std::string> askRuleType() override;
    std::optional<frontend::RuleLimits> askRuleLimits() override;
    std::optional<std::string> chooseDecisiveAttribute(const std::vector<std::string>& names) override;
    std::optional<frontend::FilterSettings> askFilterSettings(int defaultMaxLength) override;
    std::optional<std::string> openFileDialog(const frontend::FileDialogSpec& spec) override;
    std::optional<std::string> saveFileDialog(const frontend::FileDialogSpec& spec) override;
    void appendInfo(const std::string& text) override;
    std::unique_ptr<frontend::ResultWindow> openResultWindow(std::unique_ptr<frontend::ResultDocument> document,
                                                             frontend::ProblemFile& owner) override;
    void showConfusionMatrix(const frontend::ConfusionMatrix& counts) override;
    void moduleOutput(const std::string& text) override;

private:
    CMainFrame& main_;
};

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    CMainFrame();
    ~CMainFrame() override;

    // Start-up after the window is shown: the pathname settings and whether the classifier keeps its
    // traces.
    void readSettings();
    // Pathnames dialog: OK stores the values.
    void onPathnames();
    // Options > Keep Classifier Traces: stored at once.
    void onKeepTraces(bool keep);
    bool writeSettings();

    frontend::PathnameSettings& paths() { return paths_; }
    frontend::PathnameSettings defaults() const;
    QtFrontEndUi& ui() { return ui_; }
    InfoBar* infoBar() const { return infoBar_; }
    QMdiArea* mdiArea() const { return mdi_; }

    // File commands.
    CChildFrame* newProject();
    CChildFrame* openProject(const QString& path);
    bool saveProject(CChildFrame* project, bool askName);
    void closeProject(CChildFrame* project);
    // The project that Save acts on: the active project window, else the one activated last.
    CChildFrame* currentProject() const;
    CChildFrame* activeProject() const;
    QList<CChildFrame*> projects() const;

    QStringList recentFiles() const { return recent_; }
    // The user manual that ships with the suite ("" when it is not installed).
    QString manualPath() const;

    QAction* action(frontend::Command command) const { return commandActions_.at(command); }
    QAction* action(const char* name) const;
    QMenu* menu(const char* title) const;
    // The menu bar as it stands: menu 129 while a project window is active, else menu 128.
    bool projectMenuShown() const;
    void updateCommands();

    // The settings of the program, under organization and application "BRAX".
    static const char* const kOrganization;
    static const char* const kApplication;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void subWindowActivated(QMdiSubWindow* window);
    void addRecent(const QString& path);
    void rebuildRecent();
    void print(bool preview);
    void nextPane(bool backwards);

    QtFrontEndUi ui_;
    frontend::PathnameSettings paths_;
    QMdiArea* mdi_;
    InfoBar* infoBar_;
    QPointer<CChildFrame> lastProject_;
    std::map<frontend::Command, QAction*> commandActions_;
    std::map<std::string, QAction*> actions_;
    std::map<std::string, QMenu*> menus_;
    QList<QAction*> recentActions_;
    QAction* recentSeparator_ = nullptr;
    QStringList recent_;
    std::unique_ptr<QPrinter> printer_;
    int untitled_ = 0;
};

// The program's icon.
QIcon braxIcon();

// The program's single main window, or null (parts that find none append nothing).
CMainFrame* mainFrame();

}  // namespace tessel::gui
