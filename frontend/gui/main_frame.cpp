/*
 * Builds the main window: a central area of result windows shown as tabs or free windows, a dock
 * of project tabs, an information bar, menus, a toolbar and a status bar. It keeps all of these in
 * step as projects and windows come and go. QtFrontEndUi answers the core's requests by opening
 * modal dialogs and file choosers on the frame and by creating result windows in its area. The
 * constructor must create the actions before the menus and toolbar, since both add those actions.
 * The settings code, the layout code and the options all share one QSettings store named by
 * kOrganization and kApplication. projectsChanged and subWindowActivated form the common refresh
 * path for menu visibility, printing, the title and each command's enabled state.
 */
#include "frontend/gui/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QSettings>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QUrl>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QWhatsThis>
#include <chrono>

#include "frontend/core/confusion_matrix.h"
#include "frontend/core/documents.h"
#include "frontend/gui/confusion_dialog.h"
#include "frontend/gui/dialogs.h"
#include "frontend/gui/project_window.h"
#include "frontend/gui/result_views.h"
#include "frontend/gui/text_editor.h"

namespace tessel::gui {

using frontend::Command;

namespace {
// Set by the constructor and cleared by the destructor; mainFrame() hands it out.
CMainFrame* theMainFrame = nullptr;
QString str(const std::string& s) { return QString::fromStdString(s); }
// A picture for commands that the style has none for, used when the icon theme has none either:
// a sheet of paper with a plus (adding a file) or a printer.
QIcon pictogram(bool printer) {
    // Drawn on a transparent 32 by 32 pixmap, so only the strokes and fills show.
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(70, 70, 70), 2));
    if (printer) {
        painter.setBrush(Qt::white);
        painter.drawRect(9, 3, 14, 10);
        painter.setBrush(QColor(150, 150, 150));
        painter.drawRoundedRect(3, 12, 26, 12, 3, 3);
        painter.setBrush(Qt::white);
        painter.drawRect(9, 20, 14, 9);
    } else {
        painter.setBrush(Qt::white);
        // A page outline with its top right corner cut off, overlaid by a thick green plus.
        painter.drawPolygon(QPolygon({QPoint(6, 3), QPoint(19, 3), QPoint(25, 9), QPoint(25, 29), QPoint(6, 29)}));
        painter.setPen(QPen(QColor(0, 140, 0), 4));
        painter.drawLine(22, 14, 22, 28);
        painter.drawLine(15, 21, 29, 21);
    }
    return QIcon(p);
}

// The icon theme's picture, else the style's standard one.
QIcon themed(const char* name, const QIcon& fallback) { return QIcon::fromTheme(QLatin1String(name), fallback); }

}  // namespace

CMainFrame* mainFrame() { return theMainFrame; }

// A rounded blue square with a yellow step shape, installed by the constructor only when the
// application has no icon yet.
QIcon braxIcon() {
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0, 84, 227));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(1, 1, 30, 30, 6, 6);
    // The staircase of a dominance cone.
    painter.setBrush(QColor(255, 200, 40));
    // Eight points climb from the lower left in three steps to the top right, then drop straight
    // back down.
    const QPoint steps[] = {{6, 26}, {6, 18}, {13, 18}, {13, 11}, {20, 11}, {20, 5}, {27, 5}, {27, 26}};
    painter.drawPolygon(steps, 8);
    return QIcon(p);
}

// Organization and application names shared by every QSettings object in this file.
const char* const CMainFrame::kOrganization = "BRAX";
const char* const CMainFrame::kApplication = "BRAX";

namespace {
// Keys of the two checkable command options, written on each toggle and read back in readSettings.
const QString kSimpleSchemeKey = QStringLiteral("Options/SimpleDecisionScheme");
const QString kDomlemFoldsKey = QStringLiteral("Options/DomlemFolds");
}  // namespace

// ------------------------------------------------------------------------------------------------
// Information bar

InfoBar::InfoBar(QWidget* parent) : QDockWidget(QStringLiteral("Info Bar"), parent) {
    setObjectName(QStringLiteral("InfoBar"));
    edit_ = new QPlainTextEdit(this);
    edit_->setReadOnly(true);
    edit_->setFrameShadow(QFrame::Sunken);
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit_->setFont(QApplication::font());
    edit_->setMinimumSize(100, 80);
    setWidget(edit_);
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable | QDockWidget::DockWidgetClosable);
}

// Moving the cursor to the end first makes the text land at the end even if the user clicked
// elsewhere. The scroll afterwards keeps the newest line in view.
void InfoBar::append(const std::string& text) {
    // The texts carry Windows line ends; the control shows plain lines.
    QString t = str(text);
    // Example: "done\r\n" is shown as "done" followed by a plain line break.
    t.remove(QLatin1Char('\r'));
    edit_->moveCursor(QTextCursor::End);
    edit_->insertPlainText(t);
    edit_->moveCursor(QTextCursor::End);
    edit_->verticalScrollBar()->setValue(edit_->verticalScrollBar()->maximum());
}

QString InfoBar::content() const { return edit_->toPlainText(); }

// ------------------------------------------------------------------------------------------------
// The core's questions

void QtFrontEndUi::showMessage(const std::string& text, frontend::MessageIcon icon) {
    // Any icon other than error or information is shown without an icon.
    QMessageBox::Icon i = icon == frontend::MessageIcon::Error         ? QMessageBox::Critical
                          : icon == frontend::MessageIcon::Information ? QMessageBox::Information
                                                                       : QMessageBox::NoIcon;
    QMessageBox box(i, QStringLiteral("BRAX"), str(text), QMessageBox::Ok, &main_);
    box.exec();
}

bool QtFrontEndUi::askYesNo(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("BRAX"), str(text), QMessageBox::Yes | QMessageBox::No, &main_);
    return box.exec() == QMessageBox::Yes;
}

// Each of the ask functions returns nullopt when its dialog is cancelled. A value comes only from
// an accepted dialog, whose accept() already checked it.
std::optional<double> QtFrontEndUi::askConsistencyLevel() {
    CConsistencyLevelDlg dlg(&main_);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.level();
}

std::optional<RuleType> QtFrontEndUi::askRuleType() {
    CRuleTypeDlg dlg(&main_);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.ruleType();
}

std::optional<frontend::RuleLimits> QtFrontEndUi::askRuleLimits() {
    CRuleLimitsDlg dlg(&main_);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.limits();
}

// The decision attribute dialog has no Cancel button, so only Escape or closing the window yields
// nullopt here.
std::optional<std::string> QtFrontEndUi::chooseDecisiveAttribute(const std::vector<std::string>& names) {
    CDecisionAttributeDlg dlg(names, &main_);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.chosen();
}

std::optional<frontend::FilterSettings> QtFrontEndUi::askFilterSettings(int defaultMaxLength) {
    CFilterDlg dlg(defaultMaxLength, &main_);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.settings();
}

namespace {

// Shared by open and save. The title defaults to "Open" or "Save As", and the filter is converted
// by qtFilter. A save accepts any name, while an open accepts only existing files.
std::optional<std::string> fileDialog(QWidget* parent, const frontend::FileDialogSpec& spec, bool save) {
    QFileDialog dlg(parent, str(spec.title.empty() ? (save ? "Save As" : "Open") : spec.title));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setNameFilter(qtFilter(spec.filter));
    dlg.setDefaultSuffix(str(spec.defaultExtension));
    if (save) {
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        // The overwrite question is left to the caller; the loop below refuses only read-only
        // targets.
        dlg.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dlg.setFileMode(QFileDialog::ExistingFile);
    }
    for (;;) {
        // Cancelling, or accepting with nothing selected, returns nullopt. The same dialog object
        // is shown again after a refusal, so it keeps its folder.
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
        const QString chosen = dlg.selectedFiles().first();
        QFileInfo info(chosen);
        // A save dialog refuses read-only targets.
        if (save && info.exists() && !info.isWritable()) {
            QMessageBox::warning(parent, QStringLiteral("BRAX"),
                                 QStringLiteral("%1 is read-only.\nChoose another name.").arg(chosen));
            continue;
        }
        // The path is normalised: "/a/b/../c.isf" is returned as "/a/c.isf".
        return QDir::cleanPath(chosen).toStdString();
    }
}

}  // namespace

std::optional<std::string> QtFrontEndUi::openFileDialog(const frontend::FileDialogSpec& spec) {
    return fileDialog(&main_, spec, false);
}

std::optional<std::string> QtFrontEndUi::saveFileDialog(const frontend::FileDialogSpec& spec) {
    return fileDialog(&main_, spec, true);
}

void QtFrontEndUi::appendInfo(const std::string& text) { main_.infoBar()->append(text); }

std::unique_ptr<frontend::ResultWindow> QtFrontEndUi::openResultWindow(
    std::unique_ptr<frontend::ResultDocument> document, frontend::ProblemFile& owner) {
    // A document that yields no window is reported to the core as a null handle.
    ResultSubWindow* window = createResultWindow(std::move(document), owner);
    if (!window) return nullptr;
    QMdiArea* area = main_.mdiArea();
    area->addSubWindow(window);
    // A tab fills the area; a window is placed by its kind.
    if (area->viewMode() == QMdiArea::TabbedView) {
        window->showMaximized();
    } else {
        // In window view the window's own placement rule decides its rectangle from the viewport's
        // size.
        window->setGeometry(window->placement(area->viewport()->width(), area->viewport()->height()));
        window->show();
    }
    area->setActiveSubWindow(window);
    // Queued, so the tab texts are redone once control is back in the event loop, after the title
    // change has been handled in full.
    QObject::connect(window, &QWidget::windowTitleChanged, &main_, [main = &main_] { main->updateTabTexts(); },
                     Qt::QueuedConnection);
    main_.updateTabTexts();
    // The handle goes to the core, and the window keeps a raw pointer to the same handle.
    auto handle = std::make_unique<WindowHandle>(window);
    window->setHandle(handle.get());
    return handle;
}

void QtFrontEndUi::showConfusionMatrix(const frontend::ConfusionMatrix& counts) {
    CConfusionMatrixDlg dlg(&main_);
    dlg.SetCounts(counts);
    dlg.exec();
}

// Example: "done" is appended as "done\r\n", while "" or text already ending in a newline goes in
// unchanged.
void QtFrontEndUi::moduleOutput(const std::string& text) {
    // The modules have no console window here: what they print goes to the information bar.
    main_.infoBar()->append(text.empty() || text.back() == '\n' ? text : text + "\r\n");
}

// ------------------------------------------------------------------------------------------------
// Main frame

CMainFrame::CMainFrame() : openInBrowser(&QDesktopServices::openUrl), ui_(*this) {
    theMainFrame = this;
    setWindowTitle(QStringLiteral("BRAX"));
    setObjectName(QStringLiteral("CMainFrame"));
    // The drawn icon is used only when no application icon was set earlier.
    if (QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(braxIcon());
    // Result windows are tabs of the central area (or, after Cascade or Tile, windows in it).
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("ResultArea"));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    // Activating a result window, or losing the last one, refreshes tab texts, the print actions,
    // the title and the commands.
    connect(mdi_, &QMdiArea::subWindowActivated, this, &CMainFrame::subWindowActivated);
    setAcceptDrops(true);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);

    // Order matters: menus and the toolbar add actions made in createActions. The project dock and
    // the info bar add their toggle actions to the View menu made in createMenus.
    createActions();
    createMenus();
    createToolBar();
    createStatusBar();
    createProjectDock();

    infoBar_ = new InfoBar(this);
    addDockWidget(Qt::BottomDockWidgetArea, infoBar_);
    // Starts the info bar about 110 pixels tall.
    resizeDocks({infoBar_}, {110}, Qt::Vertical);
    infoBar_->append("Brax - the Graphical User Interface to Tessel - version 1.02 \r\n");
    // The dock's own toggle action keeps the View menu check in step with the bar, even when its
    // close button hides it.
    actions_.infoBar = infoBar_->toggleViewAction();
    actions_.infoBar->setText(QStringLiteral("&Info Bar"));
    actions_.infoBar->setStatusTip(QStringLiteral("Show or hide the information bar"));
    menus_.view->addAction(actions_.infoBar);
    // Applies tabbed view once at start; restoreLayout may later switch it according to the stored
    // choice.
    setTabbed(true);

    QSettings s(kOrganization, kApplication);
    s.beginGroup(QStringLiteral("Recent File List"));
    // Reads keys File1 to File4 and skips empty ones, so gaps close up: a stored File1 and File3
    // give a two-entry list.
    for (int i = 1; i <= 4; ++i) {
        QString f = s.value(QStringLiteral("File%1").arg(i)).toString();
        if (!f.isEmpty()) recent_ << f;
    }
    rebuildRecent();
    // With no project yet, this hides the project-dependent menus and actions.
    projectsChanged();
}

CMainFrame::~CMainFrame() {
    // Projects close their result windows; do it while the frame is whole.
    for (CChildFrame* p : projects()) delete p;
    // Cleared only if it still points here, so a later frame that took over the pointer keeps it.
    if (theMainFrame == this) theMainFrame = nullptr;
}

// Default module paths are derived from the executable's folder, not from the working directory.
frontend::PathnameSettings CMainFrame::defaults() const {
    return frontend::PathnameSettings::defaults(QCoreApplication::applicationDirPath().toStdString());
}

// Loads the pathnames, the trace option, the cones threshold and the two command choices into
// paths_ and the check actions. It then asks the current project anew which commands are
// available.
void CMainFrame::readSettings() {
    QSettings s(kOrganization, kApplication);
    s.beginGroup(QStringLiteral("Pathnames"));
    frontend::PathnameSettings fallback = defaults();
    for (int i = 0; i < frontend::PathnameSettings::kCount; ++i) {
        const QString key = QString::fromLatin1(frontend::PathnameSettings::kValueNames[i]);
        // A value never stored means the module beside the program; a value stored empty stays empty.
        *paths_.byIndex(i) = s.contains(key) ? s.value(key).toString().toStdString() : *fallback.byIndex(i);
    }
    s.endGroup();
    // The classifier's traces run to gigabytes: kept only when the user asked for them.
    const bool keep = s.value(QStringLiteral("Options/KeepClassifierTraces"), false).toBool();
    paths_.keepTraces = keep;
    // A stored threshold that is no whole number from 0 up falls back to the default.
    bool number = false;
    // toLongLong reports whether the stored text was a whole number, so "-5" and "abc" both fall
    // back to kConesThreshold while "0" is kept.
    const qlonglong threshold = s.value(QStringLiteral("Options/ConesThreshold"), qlonglong{frontend::kConesThreshold}).toLongLong(&number);
    paths_.conesThreshold = number && threshold >= 0 ? static_cast<long>(threshold) : frontend::kConesThreshold;
    // The blocker stops setChecked from firing onKeepTraces, which would write the value just read
    // straight back to the store. The two blockers below do the same for storeOption.
    QSignalBlocker quiet(actions_.keepTraces);
    actions_.keepTraces->setChecked(keep);
    // The decision scheme and the folds' rules stay as the user last chose them.
    QSignalBlocker quietScheme(actions_.simpleScheme);
    actions_.simpleScheme->setChecked(s.value(kSimpleSchemeKey, false).toBool());
    QSignalBlocker quietFolds(actions_.domlemFolds);
    actions_.domlemFolds->setChecked(s.value(kDomlemFoldsKey, false).toBool());
    updateCommands();
}

// Stores every pathname, empty ones included so they stay empty on the next read, and the
// threshold. The trace and scheme options are stored when toggled, not here. Returns false when
// the sync reported an error or the store cannot be written.
bool CMainFrame::writeSettings() {
    QSettings s(kOrganization, kApplication);
    s.beginGroup(QStringLiteral("Pathnames"));
    for (int i = 0; i < frontend::PathnameSettings::kCount; ++i)
        s.setValue(QString::fromLatin1(frontend::PathnameSettings::kValueNames[i]), str(*paths_.byIndex(i)));
    s.endGroup();
    s.setValue(QStringLiteral("Options/ConesThreshold"), qlonglong{paths_.conesThreshold});
    s.sync();
    return s.status() == QSettings::NoError && s.isWritable();
}

// Takes effect in paths_ at once and is stored immediately, without waiting for writeSettings.
void CMainFrame::onKeepTraces(bool keep) {
    paths_.keepTraces = keep;
    storeOption(QStringLiteral("Options/KeepClassifierTraces"), keep);
}

// A failure to store is only reported, with the information icon; the check mark stays as set for
// this run.
void CMainFrame::storeOption(const QString& key, bool on) {
    QSettings s(kOrganization, kApplication);
    s.setValue(key, on);
    s.sync();
    if (s.status() != QSettings::NoError || !s.isWritable())
        ui_.showMessage("Warning: cannot store configuration! ", frontend::MessageIcon::Information);
}

// Only an accepted dialog changes anything. The dialog's settings do not carry the trace choice,
// so the current one is saved and put back around the assignment.
void CMainFrame::onPathnames() {
    CPathnamesDlg dlg(paths_, defaults(), this);
    if (dlg.exec() != QDialog::Accepted) return;
    const bool keepTraces = paths_.keepTraces;
    paths_ = dlg.settings();
    paths_.keepTraces = keepTraces;
    if (!writeSettings())
        ui_.showMessage("Warning: cannot store configuration! ", frontend::MessageIcon::Information);
    updateCommands();
}

// Opens the table, taken as the last argument, in the configured editor. When no editor is set or
// it cannot be started, the built-in editor opens at once and false is returned.
bool QtFrontEndUi::startDetached(const std::string& program, const std::vector<std::string>& args,
                                 const std::string& workDir) {
    const QString table = args.empty() ? QString() : str(args.back());
    const QString tried = program.empty() ? QStringLiteral("no editor is set in Options > Pathnames")
                                          : QStringLiteral("the editor \"%1\"").arg(str(program));
    // Held as a QPointer, so a late exit report does nothing once the frame has been destroyed.
    QPointer<CMainFrame> main(&main_);
    const auto started = std::chrono::steady_clock::now();
    // An editor (or the desktop's opener) that ends at once with a failure found nothing to edit
    // the table with; one that ends later was used and closed.
    auto exited = [main, table, tried, started](int code) {
        // Exit code 0, or any exit after more than 10 seconds, counts as normal use. Example: code
        // 2 after 3 seconds opens the built-in editor with a message ending "ended with exit code
        // 2.", while code 2 after 30 seconds is ignored.
        if (code == 0 || std::chrono::steady_clock::now() - started > std::chrono::seconds(10)) return;
        // The fallback is posted to the application's event queue rather than run inside the exit
        // callback.
        QMetaObject::invokeMethod(qApp, [main, table, tried, code] {
            if (main)
                main->openBuiltInEditor(table, QStringLiteral("%1 ended with exit code %2.").arg(tried).arg(code));
        }, Qt::QueuedConnection);
    };
    if (!program.empty() && frontend::spawnDetached(program, args, workDir, exited)) return true;
    main_.openBuiltInEditor(table, QStringLiteral("%1 could not be started.").arg(tried));
    return false;
}

namespace {

// Sets all shortcuts at once, and the first one is the one menus display. A status tip is set only
// when given. The icon text drops the tab part and the ampersand, so "&New Project\tCtrl+N"
// becomes "New Project".
QAction* makeAction(QObject* parent, const QString& text, const QList<QKeySequence>& keys = {},
                    const QString& tip = {}) {
    auto* a = new QAction(text, parent);
    a->setShortcuts(keys);
    if (!tip.isEmpty()) a->setStatusTip(tip);
    // Toolbar buttons and tooltips show the text without the accelerator.
    a->setIconText(QString(text).section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')));
    return a;
}

}  // namespace

// Creates every QAction the frame uses and connects each to its handler. Icons come from the icon
// theme, with a style icon or a drawn pictogram as fallback. Actions with no fallback show no icon
// when the theme lacks one.
void CMainFrame::createActions() {
    QStyle* st = style();
    MainActions& a = actions_;
    auto key = [](const char* k) { return QKeySequence(QLatin1String(k)); };

    a.newProject = makeAction(this, QStringLiteral("&New Project\tCtrl+N"), {key("Ctrl+N")}, QStringLiteral("Create a new project"));
    a.newProject->setIcon(themed("document-new", st->standardIcon(QStyle::SP_FileIcon)));
    connect(a.newProject, &QAction::triggered, this, [this] { newProject(); });
    a.open = makeAction(this, QStringLiteral("&Open Project...\tCtrl+O"), {key("Ctrl+O")}, QStringLiteral("Open an existing project"));
    a.open->setIcon(themed("document-open", st->standardIcon(QStyle::SP_DialogOpenButton)));
    connect(a.open, &QAction::triggered, this, [this] {
        QFileDialog dlg(this, QStringLiteral("Open"));
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        dlg.setNameFilter(QStringLiteral("BRAX Projects (*.brx);;ISF problem files (*.isf);;All Files (*)"));
        dlg.setFileMode(QFileDialog::ExistingFile);
        // The chooser starts in the current project's folder when the project has a file name;
        // otherwise Qt picks the folder.
        if (CChildFrame* p = currentProject(); p && !p->fileName.isEmpty()) dlg.setDirectory(QFileInfo(p->fileName).absolutePath());
        // openFile sends a .isf choice to a new project holding that table and loads anything else
        // as a project.
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) openFile(dlg.selectedFiles().first());
    });
    a.close = makeAction(this, QStringLiteral("&Close Project"), {}, QStringLiteral("Close the active project"));
    a.close->setIcon(themed("document-close", st->standardIcon(QStyle::SP_DialogCloseButton)));
    connect(a.close, &QAction::triggered, this, [this] { closeProject(currentProject()); });
    a.save = makeAction(this, QStringLiteral("&Save Project\tCtrl+S"), {key("Ctrl+S")}, QStringLiteral("Save the active project"));
    a.save->setIcon(themed("document-save", st->standardIcon(QStyle::SP_DialogSaveButton)));
    connect(a.save, &QAction::triggered, this, [this] { saveProject(currentProject(), false); });
    a.saveAs = makeAction(this, QStringLiteral("Save Project &As..."), {}, QStringLiteral("Save the active project with a new name"));
    a.saveAs->setIcon(QIcon::fromTheme(QStringLiteral("document-save-as")));
    connect(a.saveAs, &QAction::triggered, this, [this] { saveProject(currentProject(), true); });
    a.print = makeAction(this, QStringLiteral("&Print...\tCtrl+P"), {key("Ctrl+P")}, QStringLiteral("Print the active window"));
    a.print->setIcon(themed("document-print", pictogram(true)));
    connect(a.print, &QAction::triggered, this, [this] { print(false); });
    a.printPreview = makeAction(this, QStringLiteral("Print Pre&view"), {}, QStringLiteral("Display full pages"));
    a.printPreview->setIcon(QIcon::fromTheme(QStringLiteral("document-print-preview")));
    connect(a.printPreview, &QAction::triggered, this, [this] { print(true); });
    a.printSetup = makeAction(this, QStringLiteral("P&rint Setup..."), {}, QStringLiteral("Change the printer and printing options"));
    connect(a.printSetup, &QAction::triggered, this, [this] {
        // One printer is made on first use and kept, so page setup choices carry over to Print and
        // Print Preview.
        if (!printer_) printer_ = std::make_unique<QPrinter>();
        QPageSetupDialog(printer_.get(), this).exec();
    });
    a.exit = makeAction(this, QStringLiteral("E&xit"), {}, QStringLiteral("Quit the application"));
    a.exit->setIcon(QIcon::fromTheme(QStringLiteral("application-exit")));
    // Exit closes the frame, which runs closeEvent.
    connect(a.exit, &QAction::triggered, this, &QWidget::close);

    // Edit: not used by this program, shown greyed.
    a.undo = makeAction(this, QStringLiteral("&Undo\tCtrl+Z"), {key("Ctrl+Z"), key("Alt+Backspace")});
    a.cut = makeAction(this, QStringLiteral("Cu&t\tCtrl+X"), {key("Ctrl+X"), key("Shift+Del")});
    a.copy = makeAction(this, QStringLiteral("&Copy\tCtrl+C"), {key("Ctrl+C"), key("Ctrl+Ins")});
    a.paste = makeAction(this, QStringLiteral("&Paste\tCtrl+V"), {key("Ctrl+V"), key("Shift+Ins")});
    a.undo->setIcon(QIcon::fromTheme(QStringLiteral("edit-undo")));
    a.cut->setIcon(QIcon::fromTheme(QStringLiteral("edit-cut")));
    a.copy->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy")));
    a.paste->setIcon(QIcon::fromTheme(QStringLiteral("edit-paste")));
    for (QAction* e : {a.undo, a.cut, a.copy, a.paste}) e->setEnabled(false);

    a.toolbar = makeAction(this, QStringLiteral("&Toolbar"), {}, QStringLiteral("Show or hide the toolbar"));
    a.statusBar = makeAction(this, QStringLiteral("&Status Bar"), {}, QStringLiteral("Show or hide the status bar"));
    // Both start checked to match the visible bars; restoreLayout re-syncs them after restoring
    // the saved state.
    for (QAction* v : {a.toolbar, a.statusBar}) {
        v->setCheckable(true);
        v->setChecked(true);
    }

    a.pathnames = makeAction(this, QStringLiteral("&Pathnames"), {}, QStringLiteral("Select pathnames for calculation modules"));
    a.pathnames->setIcon(QIcon::fromTheme(QStringLiteral("preferences-system")));
    connect(a.pathnames, &QAction::triggered, this, &CMainFrame::onPathnames);
    a.keepTraces = makeAction(this, QStringLiteral("Keep Classifier &Traces"), {},
                              QStringLiteral("Keep the classifier's trace of every example (a .dbg file beside each classification)"));
    a.keepTraces->setCheckable(true);
    // Connected to toggled, not triggered, so any unblocked setChecked also updates paths_ and the
    // store.
    connect(a.keepTraces, &QAction::toggled, this, &CMainFrame::onKeepTraces);
    // Choices beyond the original front-end, read when a command runs: the decision scheme of the
    // classifications and the rules of the cross-validation's folds.
    a.simpleScheme = makeAction(this, QStringLiteral("Use &Simple Decision Scheme"), {},
                                QStringLiteral("Classify with one class from the covering rules' at-least and at-most limits"));
    a.simpleScheme->setCheckable(true);
    connect(a.simpleScheme, &QAction::toggled, this, [this](bool on) { storeOption(kSimpleSchemeKey, on); });
    a.domlemFolds = makeAction(this, QStringLiteral("Cross Validation with D&omLem Rules"), {},
                               QStringLiteral("Induce sequential covering (DomLem) rules in every fold instead of minimal cover rules"));
    a.domlemFolds->setCheckable(true);
    connect(a.domlemFolds, &QAction::toggled, this, [this](bool on) { storeOption(kDomlemFoldsKey, on); });

    a.newWindow = makeAction(this, QStringLiteral("&New Window"));
    a.newWindow->setEnabled(false);
    a.cascade = makeAction(this, QStringLiteral("&Cascade"), {}, QStringLiteral("Arrange windows so they overlap"));
    // Cascade and Tile first leave tabbed view, because windows can only be arranged in window
    // view.
    connect(a.cascade, &QAction::triggered, this, [this] {
        setTabbed(false);
        mdi_->cascadeSubWindows();
    });
    a.tile = makeAction(this, QStringLiteral("&Tile"), {}, QStringLiteral("Arrange windows as non-overlapping tiles"));
    connect(a.tile, &QAction::triggered, this, [this] {
        setTabbed(false);
        mdi_->tileSubWindows();
    });
    a.arrangeIcons = makeAction(this, QStringLiteral("&Arrange Icons"), {}, QStringLiteral("Arrange icons at the bottom of the window"));
    connect(a.arrangeIcons, &QAction::triggered, this, [this] {
        // Minimised windows line up along the bottom edge.
        int x = 0;
        for (QMdiSubWindow* w : mdi_->subWindowList())
            if (w->isMinimized()) {
                w->move(x, mdi_->viewport()->height() - w->height());
                x += w->width();
            }
    });
    a.tabbed = makeAction(this, QStringLiteral("Ta&bs"), {}, QStringLiteral("Show the result windows as tabs"));
    a.tabbed->setCheckable(true);
    // triggered fires only on user action, so the setChecked inside setTabbed does not call back
    // into it.
    connect(a.tabbed, &QAction::triggered, this, [this](bool on) { setTabbed(on); });

    a.helpTopics = makeAction(this, QStringLiteral("&Help Topics"), {QKeySequence(Qt::Key_F1)}, QStringLiteral("List Help topics"));
    a.helpTopics->setIcon(themed("help-contents", st->standardIcon(QStyle::SP_DialogHelpButton)));
    connect(a.helpTopics, &QAction::triggered, this, &CMainFrame::showManual);
    a.about = makeAction(this, QStringLiteral("&About BRAX..."), {}, QStringLiteral("Display program information, version number and copyright"));
    a.about->setIcon(themed("help-about", st->standardIcon(QStyle::SP_MessageBoxInformation)));
    connect(a.about, &QAction::triggered, this, [this] { CAboutDlg(this).exec(); });
    a.contextHelp = makeAction(this, QStringLiteral("Help"), {key("Shift+F1")}, QStringLiteral("Display help for clicked on buttons, menus and windows"));
    a.contextHelp->setIcon(themed("help-whatsthis", st->standardIcon(QStyle::SP_TitleBarContextHelpButton)));
    connect(a.contextHelp, &QAction::triggered, this, [] { QWhatsThis::enterWhatsThisMode(); });
    // Also added to the frame so Shift+F1 works wherever the focus is in the window.
    addAction(a.contextHelp);
    a.nextPane = makeAction(this, QStringLiteral("Next Pane"), {QKeySequence(Qt::Key_F6)});
    connect(a.nextPane, &QAction::triggered, this, [this] { nextPane(false); });
    // F6 and Shift+F6 belong to no menu, so the frame must hold these actions for their shortcuts
    // to fire.
    addAction(a.nextPane);
    a.previousPane = makeAction(this, QStringLiteral("Previous Pane"), {key("Shift+F6")});
    connect(a.previousPane, &QAction::triggered, this, [this] { nextPane(true); });
    addAction(a.previousPane);

    // The project and method commands act on the current project's selection.
    struct Def { Command c; const char* text; const char* tip; };
    const Def defs[] = {
        {Command::AddIsfFile, "&Add ISF file...", "Add an ISF problem file to the project"},
        {Command::RemoveFile, "&Remove file", "Remove selected file from the project"},
        {Command::RenameFile, "Re&name File", "Rename File"},
        {Command::EditIsfFile, "&Edit ISF file", "Edit an ISF file..."},
        {Command::ShowWindow, "&Show Window", "Show result file window"},
        {Command::CalculateReducts, "Calculate &Reducts", "Show reducts of the selected problem file"},
        {Command::CalculateApproximations, "Calculate &Approximations", "Show approximations of the selected problem file"},
        {Command::CalculateMinimalCoverRules, "Calculate &Minimal Cover Rules", "Show minimal cover rules of the selected problem file"},
        {Command::CalculateAllRules, "Calculate A&ll Rules", "Show all rules of the selected problem file"},
        {Command::CalculateDomlemRules, "Calculate D&omLem Rules", "Show sequential covering (DomLem) rules of the selected problem file"},
        {Command::DiscretizeIsfFile, "&Discretize ISF file", "Discretize the ISF file..."},
        {Command::FilterRuleset, "&Filter Ruleset", "Filter the ruleset..."},
        {Command::ReclassifyOriginalFile, "&Reclassify Original File", "Reclassify original file..."},
        {Command::ClassifyOtherFile, "(Re)classify &Other File", "(Re)classify an ISF file..."},
        {Command::ClassifyWithoutClassification, "Classify an ISF file given without classification", "Classify an ISF file given without classification..."},
        {Command::CrossValidation, "10-fold cross validation", ""},
    };
    // Every command action asks the current project to run its command and does nothing when no
    // project is current. Enabling is left to updateCommands.
    for (const Def& d : defs) {
        QAction* act = makeAction(this, QString::fromLatin1(d.text), {}, QString::fromLatin1(d.tip));
        const Command c = d.c;
        connect(act, &QAction::triggered, this, [this, c] {
            if (CChildFrame* p = currentProject()) p->run(c);
        });
        // commands maps each command to its action; menus, the toolbar and updateCommands look
        // actions up by command.
        a.commands[c] = act;
    }
    a.commands[Command::AddIsfFile]->setIcon(themed("list-add", pictogram(false)));
    a.commands[Command::RemoveFile]->setIcon(QIcon::fromTheme(QStringLiteral("list-remove")));
    a.commands[Command::EditIsfFile]->setIcon(QIcon::fromTheme(QStringLiteral("accessories-text-editor")));
}

// Lays out the menu bar from the actions already made. Edit, Project, Method and Window are shown
// only while a project is open, as projectsChanged sets.
void CMainFrame::createMenus() {
    QMenuBar* bar = menuBar();
    MainActions& a = actions_;
    MainMenus& m = menus_;
    m.file = bar->addMenu(QStringLiteral("&File"));
    m.file->addActions({a.newProject, a.open, a.close, a.save, a.saveAs});
    m.file->addSeparator();
    m.file->addActions({a.print, a.printPreview, a.printSetup});
    m.file->addSeparator();
    m.file->addAction(a.exit);

    m.edit = bar->addMenu(QStringLiteral("&Edit"));
    m.edit->addAction(a.undo);
    m.edit->addSeparator();
    m.edit->addActions({a.cut, a.copy, a.paste});
    m.edit->setEnabled(false);

    m.view = bar->addMenu(QStringLiteral("&View"));
    m.view->addActions({a.toolbar, a.statusBar});

    m.project = bar->addMenu(QStringLiteral("&Project"));
    for (Command c : {Command::AddIsfFile, Command::RemoveFile, Command::RenameFile, Command::EditIsfFile,
                      Command::ShowWindow})
        m.project->addAction(a.commands[c]);

    m.method = bar->addMenu(QStringLiteral("&Method"));
    for (Command c : {Command::CalculateReducts, Command::CalculateApproximations,
                      Command::CalculateMinimalCoverRules, Command::CalculateAllRules, Command::CalculateDomlemRules,
                      Command::DiscretizeIsfFile, Command::FilterRuleset})
        m.method->addAction(a.commands[c]);
    // Classify is a submenu inside Method, holding the two reclassification commands and, after a
    // separator, the decision scheme choice.
    m.classify = m.method->addMenu(QStringLiteral("&Classify"));
    m.classify->addAction(a.commands[Command::ReclassifyOriginalFile]);
    m.classify->addAction(a.commands[Command::ClassifyOtherFile]);
    m.classify->addSeparator();
    m.classify->addAction(a.simpleScheme);
    m.method->addAction(a.commands[Command::CrossValidation]);
    m.method->addAction(a.domlemFolds);

    m.options = bar->addMenu(QStringLiteral("&Options"));
    m.options->addActions({a.pathnames, a.keepTraces});

    m.window = bar->addMenu(QStringLiteral("&Window"));
    m.window->addActions({a.newWindow, a.cascade, a.tile, a.arrangeIcons, a.tabbed});
    // The list of projects and windows below the fixed entries is rebuilt each time the menu
    // opens, so titles are current when shown.
    connect(m.window, &QMenu::aboutToShow, this, &CMainFrame::rebuildWindowList);

    m.help = bar->addMenu(QStringLiteral("&Help"));
    m.help->addAction(a.helpTopics);
    m.help->addSeparator();
    m.help->addAction(a.about);
}

void CMainFrame::createToolBar() {
    toolBar_ = addToolBar(QStringLiteral("Toolbar"));
    // The object name lets saveState and restoreState identify the toolbar.
    toolBar_->setObjectName(QStringLiteral("Toolbar"));
    toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
    toolBar_->setMovable(true);
    // Cut, Copy and Paste stay in the Edit menu: they are never enabled, so they take no room here.
    toolBar_->addActions({actions_.newProject, actions_.open, actions_.save});
    toolBar_->addAction(actions_.commands[Command::AddIsfFile]);
    toolBar_->addSeparator();
    toolBar_->addAction(actions_.print);
    toolBar_->addSeparator();
    toolBar_->addActions({actions_.about, actions_.contextHelp});
    // Unchecking Toolbar hides the bar; the check itself is synced from visibility only in
    // restoreLayout.
    connect(actions_.toolbar, &QAction::toggled, toolBar_, &QWidget::setVisible);
}

void CMainFrame::createStatusBar() {
    QStatusBar* sb = statusBar();
    sb->showMessage(QStringLiteral("Ready"));
    // The keyboard-state indicators are shown as disabled sunken panels and are not updated
    // anywhere in this file.
    for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
        auto* l = new QLabel(QString::fromLatin1(indicator), sb);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setEnabled(false);
        sb->addPermanentWidget(l);
    }
    connect(actions_.statusBar, &QAction::toggled, sb, &QWidget::setVisible);
}

void CMainFrame::createProjectDock() {
    // The project tree lives in a dock of its own, beside the result windows, never under them.
    projectDock_ = new QDockWidget(QStringLiteral("Project"), this);
    projectDock_->setObjectName(QStringLiteral("ProjectDock"));
    // Without the closable feature the dock has no close button; it is hidden only through the
    // View menu's Project Pane entry.
    projectDock_->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    projectTabs_ = new QTabWidget(projectDock_);
    projectTabs_->setObjectName(QStringLiteral("ProjectTabs"));
    projectTabs_->setDocumentMode(true);
    projectTabs_->setTabsClosable(true);
    // With a single project the tab bar hides itself.
    projectTabs_->setTabBarAutoHide(true);
    projectTabs_->setMinimumWidth(180);
    projectDock_->setWidget(projectTabs_);
    addDockWidget(Qt::LeftDockWidgetArea, projectDock_);
    resizeDocks({projectDock_}, {260}, Qt::Horizontal);
    // Switching project tab refreshes the menus, the title and the commands.
    connect(projectTabs_, &QTabWidget::currentChanged, this, [this] { projectsChanged(); });
    // A tab's close button asks its project to close itself; a page that is not a project casts to
    // null, which closeProject ignores.
    connect(projectTabs_, &QTabWidget::tabCloseRequested, this,
            [this](int index) { closeProject(qobject_cast<CChildFrame*>(projectTabs_->widget(index))); });
    actions_.projectPane = projectDock_->toggleViewAction();
    actions_.projectPane->setText(QStringLiteral("&Project Pane"));
    actions_.projectPane->setStatusTip(QStringLiteral("Show or hide the project pane"));
    menus_.view->addAction(actions_.projectPane);
}

// Switches the area between tabs and free windows and keeps the Tabs check in step. The "arranged"
// property records that a mode has been applied once. Later calls with that mode already in effect
// return early, while the first call always applies the mode, tab settings included.
void CMainFrame::setTabbed(bool tabbed) {
    actions_.tabbed->setChecked(tabbed);
    if (tabbed == (mdi_->viewMode() == QMdiArea::TabbedView) && mdi_->property("arranged").isValid()) return;
    mdi_->setProperty("arranged", true);
    if (!tabbed) {
        mdi_->setViewMode(QMdiArea::SubWindowView);
        return;
    }
    mdi_->setViewMode(QMdiArea::TabbedView);
    mdi_->setDocumentMode(true);
    mdi_->setTabsClosable(true);
    // Tabs stay in the order of the windows, which updateTabTexts relies on.
    mdi_->setTabsMovable(false);
    // The tab bar exists only once TabbedView is set. Long titles are cut at the right, and each
    // tab is capped at 360 pixels.
    if (auto* tabs = mdi_->findChild<QTabBar*>()) {
        tabs->setElideMode(Qt::ElideRight);
        tabs->setExpanding(false);
        tabs->setStyleSheet(QStringLiteral("QTabBar::tab { max-width: 360px; }"));
    }
    updateTabTexts();
}

// Pairs tab i with the i-th window in creation order, which holds only because tabs cannot be
// moved. Example: a title "Rules - /data/t.rls" whose result file is "/data/t.rls" shows as "Rules
// - t.rls". Nothing is done outside tabbed view.
void CMainFrame::updateTabTexts() {
    // Titles hold full paths: a tab shows the file's name in their place, the whole title as its
    // tooltip.
    auto* tabs = mdi_->viewMode() == QMdiArea::TabbedView ? mdi_->findChild<QTabBar*>() : nullptr;
    if (!tabs) return;
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList(QMdiArea::CreationOrder);
    for (int i = 0; i < tabs->count() && i < windows.size(); ++i) {
        QString text = windows[i]->windowTitle();
        if (auto* r = qobject_cast<ResultSubWindow*>(windows[i])) {
            const QString file = str(r->document().resultFile);
            if (!file.isEmpty()) text.replace(file, QFileInfo(file).fileName());
        }
        tabs->setTabText(i, text);
        tabs->setTabToolTip(i, windows[i]->windowTitle());
    }
}

// Projects marked closed but not yet deleted are left out, so counts and lists see only live ones.
QList<CChildFrame*> CMainFrame::projects() const {
    QList<CChildFrame*> out;
    for (int i = 0; i < projectTabs_->count(); ++i)
        if (auto* p = qobject_cast<CChildFrame*>(projectTabs_->widget(i)); p && !p->closed()) out << p;
    return out;
}

// Null when no tab is current, when the current page is not a project, or when that project is
// closing.
CChildFrame* CMainFrame::currentProject() const {
    auto* p = qobject_cast<CChildFrame*>(projectTabs_->currentWidget());
    return p && !p->closed() ? p : nullptr;
}

// Also shows and raises the project dock if it was hidden, and gives the project's view the
// keyboard focus; null is ignored.
void CMainFrame::activateProject(CChildFrame* project) {
    if (!project) return;
    projectTabs_->setCurrentWidget(project);
    projectDock_->show();
    projectDock_->raise();
    project->view()->setFocus();
}

// Adds the project as a tab and makes it current. Its tab text and tooltip follow its title, and
// its destruction triggers a refresh.
void CMainFrame::addProject(CChildFrame* project) {
    const int index = projectTabs_->addTab(project, project->windowTitle());
    connect(project, &QWidget::windowTitleChanged, this, [this, project](const QString& title) {
        const int at = projectTabs_->indexOf(project);
        if (at >= 0) projectTabs_->setTabText(at, title);
        projectTabs_->setTabToolTip(at, project->fileName);
        updateTitle();
    });
    // The refresh waits for the event loop, so it runs after the destruction has finished and the
    // tab is gone.
    connect(project, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, [this] { projectsChanged(); }); });
    projectTabs_->setCurrentIndex(index);
    activateProject(project);
    projectsChanged();
}

// Reports whether the Project menu is visible, which projectsChanged ties to having an open
// project.
bool CMainFrame::projectMenuShown() const { return menus_.project->menuAction()->isVisible(); }

void CMainFrame::projectsChanged() {
    // Project, Method and Window stay in the menu bar while a project is open, whichever window is
    // active.
    const bool open = !projects().isEmpty();
    for (QMenu* m : {menus_.edit, menus_.project, menus_.method, menus_.window}) m->menuAction()->setVisible(open);
    // Close, Save and Save As are hidden without projects; Save is also disabled when no live
    // project is current.
    for (QAction* a : {actions_.close, actions_.save, actions_.saveAs}) a->setVisible(open);
    actions_.save->setEnabled(currentProject() != nullptr);
    subWindowActivated(mdi_->activeSubWindow());
}

// window is null when the last result window went away. Printing stays available while a project
// is current.
void CMainFrame::subWindowActivated(QMdiSubWindow* window) {
    updateTabTexts();
    const bool printable = currentProject() || window;
    for (QAction* a : {actions_.print, actions_.printPreview}) {
        a->setVisible(printable);
        a->setEnabled(printable);
    }
    updateTitle();
    updateCommands();
}

// The title shows the current project's title before the program's name, or the name alone.
void CMainFrame::updateTitle() {
    CChildFrame* p = currentProject();
    setWindowTitle(p ? p->windowTitle() + QStringLiteral(" - BRAX") : QStringLiteral("BRAX"));
}

// Each command is enabled only if a project is current and that project reports the command as
// available.
void CMainFrame::updateCommands() {
    CChildFrame* p = currentProject();
    for (auto& [c, a] : actions_.commands) a->setEnabled(p && p->isEnabled(c));
}

// Deletes the entries added last time, then appends a separator, one entry per open project and
// one per result window, numbered in one sequence. Nothing is added when there are neither
// projects nor windows.
void CMainFrame::rebuildWindowList() {
    for (QAction* a : windowListActions_) {
        menus_.window->removeAction(a);
        delete a;
    }
    windowListActions_.clear();
    auto add = [this](QAction* a) {
        menus_.window->addAction(a);
        windowListActions_ << a;
    };
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
    const QList<CChildFrame*> open = projects();
    if (windows.isEmpty() && open.isEmpty()) return;
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    add(separator);
    int n = 0;
    for (CChildFrame* p : open) {
        auto* a = new QAction(QStringLiteral("&%1 Project %2").arg(++n).arg(p->windowTitle()), this);
        a->setCheckable(true);
        // A project is checked only when it is current and no result window is active.
        a->setChecked(p == currentProject() && !mdi_->activeSubWindow());
        a->setStatusTip(p->fileName);
        QPointer<CChildFrame> target(p);
        // If the project is deleted before the entry is chosen, the QPointer hands activateProject
        // a null, which it ignores.
        connect(a, &QAction::triggered, this, [this, target] { activateProject(target.data()); });
        add(a);
    }
    for (QMdiSubWindow* w : windows) {
        // Numbers 1-9 are accelerators; the rest are listed without one.
        const QString title = w->windowTitle();
        // Example: with 2 projects and 8 windows the windows take numbers 3 to 10. Numbers 3 to 9
        // get an accelerator, and the tenth window shows its plain title.
        auto* a = new QAction(++n <= 9 ? QStringLiteral("&%1 %2").arg(n).arg(title) : title, this);
        a->setCheckable(true);
        a->setChecked(w == mdi_->activeSubWindow());
        QPointer<QMdiSubWindow> target(w);
        connect(a, &QAction::triggered, this, [this, target] {
            if (!target) return;
            target->show();
            mdi_->setActiveSubWindow(target.data());
        });
        add(a);
    }
}

CChildFrame* CMainFrame::newProject() {
    // The counter is never reset, so each new project in a run gets a different numbered title.
    auto* p = new CChildFrame(*this, QStringLiteral("BRAX%1").arg(++untitled_));
    addProject(p);
    return p;
}

// Paths are compared in absolute form, so opening a project that is already open just brings it
// forward. A project that fails to load is deleted and its error shown, and only a successful load
// joins the recent list.
CChildFrame* CMainFrame::openProject(const QString& path) {
    const QString full = QFileInfo(path).absoluteFilePath();
    for (CChildFrame* p : projects())
        if (p->fileName == full) {
            activateProject(p);
            return p;
        }
    auto* p = new CChildFrame(*this, QFileInfo(full).fileName());
    QString error;
    if (!p->load(full, error)) {
        delete p;
        QMessageBox::warning(this, QStringLiteral("BRAX"), error);
        return nullptr;
    }
    addProject(p);
    addRecent(full);
    return p;
}

// Checks that the table file exists, then starts an untitled project holding it. Commands are
// re-evaluated because the project now has a file.
CChildFrame* CMainFrame::newProjectWithTable(const QString& isf) {
    const QString full = QFileInfo(isf).absoluteFilePath();
    if (!QFileInfo(full).isFile()) {
        QMessageBox::warning(this, QStringLiteral("BRAX"), QStringLiteral("Cannot open file %1.").arg(full));
        return nullptr;
    }
    CChildFrame* p = newProject();
    p->commands().addProblemFileIfNew(full.toStdString());
    updateCommands();
    return p;
}

// Dispatches by extension, ignoring case: "DATA.ISF" becomes a new project holding that table, and
// any other existing file is opened as a project.
CChildFrame* CMainFrame::openFile(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        QMessageBox::warning(this, QStringLiteral("BRAX"), QStringLiteral("Cannot open file %1: there is no such file.").arg(QFileInfo(path).absoluteFilePath()));
        return nullptr;
    }
    if (path.endsWith(QStringLiteral(".isf"), Qt::CaseInsensitive)) return newProjectWithTable(path);
    return openProject(path);
}

// Asks for a name on Save As or when the project was never saved; cancelling returns false with
// nothing written. A failed save shows the error and returns false. A success joins the recent
// list and shows in the status bar for 5 seconds.
bool CMainFrame::saveProject(CChildFrame* project, bool askName) {
    if (!project) return false;
    QString name = project->fileName;
    if (askName || name.isEmpty()) {
        QFileDialog dlg(this, QStringLiteral("Save As"));
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setNameFilter(QStringLiteral("BRAX Projects (*.brx)"));
        dlg.setDefaultSuffix(QStringLiteral("brx"));
        // The project's own folder, else the folder of its first table, else the user's home.
        QString folder = QDir::homePath();
        if (!name.isEmpty()) folder = QFileInfo(name).absolutePath();
        else if (!project->doc().problems.empty())
            folder = QFileInfo(str(project->doc().problems.front()->path)).absolutePath();
        dlg.setDirectory(folder);
        // An unsaved project proposes its title plus ".brx"; a saved one proposes its current file
        // name.
        dlg.selectFile(name.isEmpty() ? project->windowTitle() + QStringLiteral(".brx") : QFileInfo(name).fileName());
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
        name = QFileInfo(dlg.selectedFiles().first()).absoluteFilePath();
    }
    QString error;
    if (!project->save(name, error)) {
        QMessageBox::warning(this, QStringLiteral("BRAX"), error);
        return false;
    }
    addRecent(name);
    updateTitle();
    statusBar()->showMessage(QStringLiteral("Saved %1").arg(name), 5000);
    return true;
}

void CMainFrame::closeProject(CChildFrame* project) {
    // close() lets the project run its own closing; null is ignored.
    if (project) project->close();
}

// Moves path to the front without duplicates, keeps at most four entries and rewrites keys File1
// to File4, removing those past the list's end. Example: [a, b, c, d] plus c gives [c, a, b, d],
// and adding e then gives [e, c, a, b].
void CMainFrame::addRecent(const QString& path) {
    recent_.removeAll(path);
    recent_.prepend(path);
    while (recent_.size() > 4) recent_.removeLast();
    QSettings s(kOrganization, kApplication);
    s.beginGroup(QStringLiteral("Recent File List"));
    for (int i = 1; i <= 4; ++i) {
        if (i <= recent_.size()) s.setValue(QStringLiteral("File%1").arg(i), recent_[i - 1]);
        else s.remove(QStringLiteral("File%1").arg(i));
    }
    rebuildRecent();
}

// Removes and deletes the previous entries, then inserts the recent paths just above Exit,
// numbered from 1, followed by a separator when there are any.
void CMainFrame::rebuildRecent() {
    QMenu* file = menus_.file;
    for (QAction* a : recentActions_) {
        file->removeAction(a);
        delete a;
    }
    recentActions_.clear();
    for (int i = 0; i < recent_.size(); ++i) {
        const QString path = recent_[i];
        auto* a = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path), this);
        a->setStatusTip(QStringLiteral("Open this project"));
        connect(a, &QAction::triggered, this, [this, path] { openProject(path); });
        file->insertAction(actions_.exit, a);
        recentActions_ << a;
    }
    if (!recentActions_.isEmpty()) {
        QAction* sep = new QAction(this);
        sep->setSeparator(true);
        file->insertAction(actions_.exit, sep);
        recentActions_ << sep;
    }
}

// Two places relative to the executable's folder, tried in this order: a share tree one level up,
// then the folder itself.
QStringList CMainFrame::manualCandidates() const {
    const QDir app(QCoreApplication::applicationDirPath());
    QStringList out;
    for (const QString& candidate : {QStringLiteral("../share/doc/tessel/manual.html"), QStringLiteral("manual.html")})
        out << QDir::cleanPath(app.filePath(candidate));
    return out;
}

QString CMainFrame::manualPath() const {
    for (const QString& path : manualCandidates())
        if (QFileInfo::exists(path)) return path;
    return {};
}

// Shows the manual in the system browser when the file is found and a browser opens, otherwise in
// a text browser window of the program. When the file is in neither place, the message lists both
// paths checked.
void CMainFrame::showManual() {
    const QString manual = manualPath();
    if (manual.isEmpty()) {
        ui_.showMessage("The user manual could not be opened: it is in none of these places:\n" +
                            manualCandidates().join(QLatin1Char('\n')).toStdString(),
                        frontend::MessageIcon::Information);
        return;
    }
    // openInBrowser reports whether the URL could be handed to a handler; only a failure leads on
    // to the built-in viewer.
    if (openInBrowser(QUrl::fromLocalFile(manual))) return;
    // No browser could be started: the manual in a window of this program.
    if (!manualViewer_) {
        auto* viewer = new QTextBrowser;
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->setObjectName(QStringLiteral("ManualViewer"));
        viewer->setWindowTitle(QStringLiteral("BRAX Help - ") + manual);
        viewer->setOpenExternalLinks(true);
        viewer->setSource(QUrl::fromLocalFile(manual));
        viewer->resize(760, 620);
        manualViewer_ = viewer;
    }
    manualViewer_->show();
    manualViewer_->raise();
    manualViewer_->activateWindow();
    statusBar()->showMessage(
        QStringLiteral("No web browser could be started for %1: the manual is shown here.").arg(manual), 8000);
}

// Opens path in a self-deleting text editor window. If the file cannot be read, the editor is
// deleted and one error gives both why the outside editor was not used and the read error. On
// success the reason shows in the status bar for 10 seconds and is logged in the info bar.
QWidget* CMainFrame::openBuiltInEditor(const QString& path, const QString& why) {
    auto* editor = new TextFileEditor(path, this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    QString error;
    if (!editor->load(error)) {
        delete editor;
        ui_.showMessage((why + QStringLiteral("\nThe built-in editor cannot read %1 either: %2").arg(path, error)).toStdString(),
                        frontend::MessageIcon::Error);
        return nullptr;
    }
    editor->show();
    statusBar()->showMessage(why + QStringLiteral(" The table is open in the built-in editor."), 10000);
    infoBar_->append((why + QStringLiteral(" Editing %1 in the built-in editor.\r\n").arg(path)).toStdString());
    return editor;
}

// Geometry and dock and toolbar state are restored only when stored, and tabs default to on. The
// View checks are then set from visibility relative to this frame, which works even before the
// frame is shown.
void CMainFrame::restoreLayout() {
    QSettings s(kOrganization, kApplication);
    s.beginGroup(QStringLiteral("Window"));
    if (s.contains(QStringLiteral("Geometry"))) restoreGeometry(s.value(QStringLiteral("Geometry")).toByteArray());
    if (s.contains(QStringLiteral("State"))) restoreState(s.value(QStringLiteral("State")).toByteArray());
    setTabbed(s.value(QStringLiteral("Tabs"), true).toBool());
    actions_.toolbar->setChecked(toolBar_->isVisibleTo(this));
    actions_.statusBar->setChecked(statusBar()->isVisibleTo(this));
}

// Stores the frame's geometry, its dock and toolbar state and whether tabs are on, for
// restoreLayout to read back.
void CMainFrame::saveLayout() {
    QSettings s(kOrganization, kApplication);
    s.beginGroup(QStringLiteral("Window"));
    s.setValue(QStringLiteral("Geometry"), saveGeometry());
    s.setValue(QStringLiteral("State"), saveState());
    s.setValue(QStringLiteral("Tabs"), mdi_->viewMode() == QMdiArea::TabbedView);
}

void CMainFrame::print(bool preview) {
    // The project tree prints when it has the focus (or no result window is open), else the
    // active result window.
    QMdiSubWindow* active = mdi_->activeSubWindow();
    CChildFrame* project = currentProject();
    const bool treeFirst = project && (!active || project->view()->hasFocus());
    // Nothing is printed when there is neither a result window nor a project.
    if (!active && !project) return;
    if (!printer_) printer_ = std::make_unique<QPrinter>();
    QPointer<QMdiSubWindow> window(active);
    QPointer<CChildFrame> tree(project);
    // The painter holds QPointers and checks them on each call, since the preview may ask for
    // pages more than once. A window that is not a result window prints nothing.
    auto paint = [window, tree, treeFirst](QPrinter* printer) {
        if (treeFirst && tree) tree->print(printer);
        else if (auto* r = qobject_cast<ResultSubWindow*>(window.data())) r->print(printer);
    };
    if (preview) {
        QPrintPreviewDialog dlg(printer_.get(), this);
        connect(&dlg, &QPrintPreviewDialog::paintRequested, this, paint);
        dlg.exec();
    } else {
        QPrintDialog dlg(printer_.get(), this);
        // Pages are painted only after the print dialog is accepted.
        if (dlg.exec() == QDialog::Accepted) paint(printer_.get());
    }
}

void CMainFrame::nextPane(bool backwards) {
    // F6 moves between the panes of the active result window; any other window ignores it.
    if (auto* r = qobject_cast<ResultSubWindow*>(mdi_->activeSubWindow())) r->nextPane(backwards);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    // Any drag that carries URLs is accepted; the drop decides what to open.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) openFile(url.toLocalFile());
    event->acceptProposedAction();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The layout is saved first, then projects are deleted and the remaining windows closed; the
    // close is always accepted.
    saveLayout();
    // Projects are never marked modified: they close without a question.
    for (CChildFrame* p : projects()) delete p;
    mdi_->closeAllSubWindows();
    event->accept();
}

}  // namespace tessel::gui
