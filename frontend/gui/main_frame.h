// The main window: the multiple-document area, the menus, toolbar and status bar, the information
// bar, the settings and the project files.
#pragma once

#include <QDockWidget>
#include <QMainWindow>
#include <QPointer>
#include <QUrl>
#include <functional>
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
class QTabWidget;
class QToolBar;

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
    std::optional<RuleType> askRuleType() override;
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
    // The summary opens as a result window of the project: no dialog.
    void crossValidationFinished(const frontend::CCrossValidationDoc&) override {}
    // The editor; when it cannot start or fails at once, the built-in one.
    bool startDetached(const std::string& program, const std::vector<std::string>& args,
                       const std::string& workDir) override;

private:
    CMainFrame& main_;
};

// Every command of the main window, built in one place (createActions).
struct MainActions {
    // File
    QAction* newProject = nullptr;
    QAction* open = nullptr;
    QAction* close = nullptr;
    QAction* save = nullptr;
    QAction* saveAs = nullptr;
    QAction* print = nullptr;
    QAction* printPreview = nullptr;
    QAction* printSetup = nullptr;
    QAction* exit = nullptr;
    // Edit: not used by this program, shown greyed.
    QAction* undo = nullptr;
    QAction* cut = nullptr;
    QAction* copy = nullptr;
    QAction* paste = nullptr;
    // View
    QAction* toolbar = nullptr;
    QAction* statusBar = nullptr;
    QAction* projectPane = nullptr;  // the project dock's own toggle
    QAction* infoBar = nullptr;      // the information bar's own toggle
    // Options and the switches read when a command runs
    QAction* pathnames = nullptr;
    QAction* keepTraces = nullptr;
    QAction* simpleScheme = nullptr;
    QAction* domlemFolds = nullptr;
    // Window
    QAction* newWindow = nullptr;
    QAction* cascade = nullptr;
    QAction* tile = nullptr;
    QAction* arrangeIcons = nullptr;
    QAction* tabbed = nullptr;
    // Help and keys
    QAction* helpTopics = nullptr;
    QAction* about = nullptr;
    QAction* contextHelp = nullptr;
    QAction* nextPane = nullptr;
    QAction* previousPane = nullptr;
    // The project and method commands, which act on the current project's selection.
    std::map<frontend::Command, QAction*> commands;
};

struct MainMenus {
    QMenu* file = nullptr;
    QMenu* edit = nullptr;
    QMenu* view = nullptr;
    QMenu* project = nullptr;
    QMenu* method = nullptr;
    QMenu* classify = nullptr;
    QMenu* options = nullptr;
    QMenu* window = nullptr;
    QMenu* help = nullptr;
};

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    CMainFrame();
    ~CMainFrame() override;

    // Start-up after the window is shown: the pathname settings and whether the classifier keeps its
    // traces.
    void readSettings();
    // The window's size and place, its docks and toolbar, and how result windows are arranged, as
    // they were when the program last closed.
    void restoreLayout();
    void saveLayout();
    // Pathnames dialog: OK stores the values.
    void onPathnames();
    // Options > Keep Classifier Traces: stored at once.
    void onKeepTraces(bool keep);
    void storeOption(const QString& key, bool on);  // one choice of the Options, kept for the next run
    bool writeSettings();

    frontend::PathnameSettings& paths() { return paths_; }
    frontend::PathnameSettings defaults() const;
    QtFrontEndUi& ui() { return ui_; }
    InfoBar* infoBar() const { return infoBar_; }
    QMdiArea* mdiArea() const { return mdi_; }
    QDockWidget* projectDock() const { return projectDock_; }

    // File commands.
    CChildFrame* newProject();
    CChildFrame* openProject(const QString& path);
    // A project with this table as its first problem file.
    CChildFrame* newProjectWithTable(const QString& isf);
    // Opens a project file, or starts a project with a table (.isf); a file that is neither, or
    // is missing, is reported.
    CChildFrame* openFile(const QString& path);
    bool saveProject(CChildFrame* project, bool askName);
    void closeProject(CChildFrame* project);
    // The project the commands act on: the one shown in the project pane.
    CChildFrame* currentProject() const;
    CChildFrame* activeProject() const { return currentProject(); }
    void activateProject(CChildFrame* project);
    QList<CChildFrame*> projects() const;

    QStringList recentFiles() const { return recent_; }
    // The user manual that ships with the suite ("" when it is not installed), and the places
    // looked at for it.
    QString manualPath() const;
    QStringList manualCandidates() const;
    // Help Topics: the manual in the desktop's browser, else in a window of this program.
    void showManual();
    // Opens a page in the desktop's browser; false when none could be started.
    std::function<bool(const QUrl&)> openInBrowser;
    // The manual's built-in viewer, when it is open.
    QWidget* manualViewer() const { return manualViewer_; }
    // Edit ISF file without a working editor: this program's own, which saves through a
    // temporary file renamed over the table.
    QWidget* openBuiltInEditor(const QString& path, const QString& why);

    const MainActions& actions() const { return actions_; }
    const MainMenus& menus() const { return menus_; }
    QAction* action(frontend::Command command) const { return actions_.commands.at(command); }
    // The Project, Method and Window menus are shown while a project is open.
    bool projectMenuShown() const;
    void updateCommands();
    // The Window menu's list of open windows (rebuilt each time it opens).
    void rebuildWindowList();
    // The result tabs' texts: each window's title with its file's name in place of the path.
    void updateTabTexts();
    // The main window's title: the program and the current project.
    void updateTitle();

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
    void createProjectDock();
    void addProject(CChildFrame* project);
    void projectsChanged();
    void subWindowActivated(QMdiSubWindow* window);
    void setTabbed(bool tabbed);
    void addRecent(const QString& path);
    void rebuildRecent();
    void print(bool preview);
    void nextPane(bool backwards);

    QtFrontEndUi ui_;
    frontend::PathnameSettings paths_;
    QMdiArea* mdi_;
    InfoBar* infoBar_;
    QDockWidget* projectDock_ = nullptr;
    QTabWidget* projectTabs_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    MainActions actions_;
    MainMenus menus_;
    QList<QAction*> recentActions_;
    QList<QAction*> windowListActions_;
    QStringList recent_;
    std::unique_ptr<QPrinter> printer_;
    QPointer<QWidget> manualViewer_;
    int untitled_ = 0;

    friend class QtFrontEndUi;
};

// The program's icon.
QIcon braxIcon();

// The program's single main window, or null (parts that find none append nothing).
CMainFrame* mainFrame();

}  // namespace tessel::gui
