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
#include <QWhatsThis>

#include "frontend/core/confusion_matrix.h"
#include "frontend/core/documents.h"
#include "frontend/gui/confusion_dialog.h"
#include "frontend/gui/dialogs.h"
#include "frontend/gui/project_window.h"
#include "frontend/gui/result_views.h"

namespace tessel::gui {

using frontend::Command;

namespace {
CMainFrame* theMainFrame = nullptr;
QString str(const std::string& s) { return QString::fromStdString(s); }
// Toolbar pictures drawn here, so that the buttons look the same whatever icon theme is installed.
QIcon drawnIcon(const QString& glyph, const QColor& colour) {
    QPixmap p(16, 15);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont f = painter.font();
    f.setPixelSize(13);
    f.setBold(true);
    painter.setFont(f);
    painter.setPen(colour);
    painter.drawText(QRect(0, 0, 16, 15), Qt::AlignCenter, glyph);
    return QIcon(p);
}

QIcon themed(const char* name, const QString& glyph, const QColor& colour) {
    return QIcon::fromTheme(QLatin1String(name), drawnIcon(glyph, colour));
}

}  // namespace

CMainFrame* mainFrame() { return theMainFrame; }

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
    const QPoint steps[] = {{6, 26}, {6, 18}, {13, 18}, {13, 11}, {20, 11}, {20, 5}, {27, 5}, {27, 26}};
    painter.drawPolygon(steps, 8);
    return QIcon(p);
}

const char* const CMainFrame::kOrganization = "BRAX";
const char* const CMainFrame::kApplication = "BRAX";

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

void InfoBar::append(const std::string& text) {
    // The texts carry Windows line ends; the control shows plain lines.
    QString t = str(text);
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

std::optional<double> QtFrontEndUi::askConsistencyLevel() {
    CConsistencyLevelDlg dlg(&main_);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.level();
}

std::optional<std::string> QtFrontEndUi::askRuleType() {
    CRuleTypeDlg dlg(&main_);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.ruleType();
}

std::optional<frontend::RuleLimits> QtFrontEndUi::askRuleLimits() {
    CRuleLimitsDlg dlg(&main_);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.limits();
}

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

std::optional<std::string> fileDialog(QWidget* parent, const frontend::FileDialogSpec& spec, bool save) {
    QFileDialog dlg(parent, str(spec.title.empty() ? (save ? "Save As" : "Open") : spec.title));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setNameFilter(qtFilter(spec.filter));
    dlg.setDefaultSuffix(str(spec.defaultExtension));
    if (save) {
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dlg.setFileMode(QFileDialog::ExistingFile);
    }
    for (;;) {
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
        const QString chosen = dlg.selectedFiles().first();
        QFileInfo info(chosen);
        // A save dialog refuses read-only targets.
        if (save && info.exists() && !info.isWritable()) {
            QMessageBox::warning(parent, QStringLiteral("BRAX"),
                                 QStringLiteral("%1 is read-only.\nChoose another name.").arg(chosen));
            continue;
        }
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
    ResultSubWindow* window = createResultWindow(std::move(document), owner);
    if (!window) return nullptr;
    QMdiArea* area = main_.mdiArea();
    area->addSubWindow(window);
    window->setGeometry(window->placement(area->viewport()->width(), area->viewport()->height()));
    window->show();
    auto handle = std::make_unique<WindowHandle>(window);
    window->setHandle(handle.get());
    return handle;
}

void QtFrontEndUi::showConfusionMatrix(const frontend::ConfusionMatrix& counts) {
    CConfusionMatrixDlg dlg(&main_);
    dlg.SetCounts(counts);
    dlg.exec();
}

void QtFrontEndUi::moduleOutput(const std::string& text) {
    // The modules have no console window here: what they print goes to the information bar.
    main_.infoBar()->append(text.empty() || text.back() == '\n' ? text : text + "\r\n");
}

// ------------------------------------------------------------------------------------------------
// Main frame

CMainFrame::CMainFrame() : ui_(*this) {
    theMainFrame = this;
    setWindowTitle(QStringLiteral("BRAX"));
    setObjectName(QStringLiteral("CMainFrame"));
    if (QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(braxIcon());
    mdi_ = new QMdiArea(this);
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &CMainFrame::subWindowActivated);
    setAcceptDrops(true);

    createActions();
    createMenus();
    createToolBar();
    createStatusBar();

    infoBar_ = new InfoBar(this);
    addDockWidget(Qt::BottomDockWidgetArea, infoBar_);
    resizeDocks({infoBar_}, {80}, Qt::Vertical);
    infoBar_->append("Brax - the Graphical User Interface to Tessel - version 1.02 \r\n");

    QSettings s(kOrganization, kApplication);
    s.beginGroup(QStringLiteral("Recent File List"));
    for (int i = 1; i <= 4; ++i) {
        QString f = s.value(QStringLiteral("File%1").arg(i)).toString();
        if (!f.isEmpty()) recent_ << f;
    }
    rebuildRecent();
    subWindowActivated(nullptr);
}

CMainFrame::~CMainFrame() {
    // Projects close their result windows; do it while the frame is whole.
    for (CChildFrame* p : projects()) delete p;
    if (theMainFrame == this) theMainFrame = nullptr;
}

frontend::PathnameSettings CMainFrame::defaults() const {
    return frontend::PathnameSettings::defaults(QCoreApplication::applicationDirPath().toStdString());
}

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
    QSignalBlocker quiet(actions_["keepTraces"]);
    actions_["keepTraces"]->setChecked(keep);
    updateCommands();
}

bool CMainFrame::writeSettings() {
    QSettings s(kOrganization, kApplication);
    s.beginGroup(QStringLiteral("Pathnames"));
    for (int i = 0; i < frontend::PathnameSettings::kCount; ++i)
        s.setValue(QString::fromLatin1(frontend::PathnameSettings::kValueNames[i]), str(*paths_.byIndex(i)));
    s.endGroup();
    s.sync();
    return s.status() == QSettings::NoError && s.isWritable();
}

void CMainFrame::onKeepTraces(bool keep) {
    paths_.keepTraces = keep;
    QSettings s(kOrganization, kApplication);
    s.setValue(QStringLiteral("Options/KeepClassifierTraces"), keep);
    s.sync();
    if (s.status() != QSettings::NoError || !s.isWritable())
        ui_.showMessage("Warning: cannot store configuration! ", frontend::MessageIcon::Information);
}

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

QAction* CMainFrame::action(const char* name) const {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

QMenu* CMainFrame::menu(const char* title) const {
    auto it = menus_.find(title);
    return it == menus_.end() ? nullptr : it->second;
}

void CMainFrame::createActions() {
    auto make = [&](const char* key, const QString& text, const QList<QKeySequence>& keys = {},
                    const QString& tip = {}) {
        auto* a = new QAction(text, this);
        a->setShortcuts(keys);
        if (!tip.isEmpty()) a->setStatusTip(tip);
        actions_[key] = a;
        return a;
    };
    QStyle* st = style();
    QAction* a;
    a = make("new", QStringLiteral("&New Project\tCtrl+N"), {QKeySequence(QStringLiteral("Ctrl+N"))},
             QStringLiteral("Create a new project"));
    a->setIcon(st->standardIcon(QStyle::SP_FileIcon));
    connect(a, &QAction::triggered, this, [this] { newProject(); });
    a = make("open", QStringLiteral("&Open Project...\tCtrl+O"), {QKeySequence(QStringLiteral("Ctrl+O"))},
             QStringLiteral("Open an existing project"));
    a->setIcon(st->standardIcon(QStyle::SP_DialogOpenButton));
    connect(a, &QAction::triggered, this, [this] {
        QFileDialog dlg(this, QStringLiteral("Open"));
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        dlg.setNameFilter(QStringLiteral("BRAX Projects (*.brx);;All Files (*)"));
        dlg.setFileMode(QFileDialog::ExistingFile);
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) openProject(dlg.selectedFiles().first());
    });
    a = make("close", QStringLiteral("&Close Project"), {}, QStringLiteral("Close the active project"));
    connect(a, &QAction::triggered, this, [this] { closeProject(activeProject()); });
    a = make("save", QStringLiteral("&Save Project\tCtrl+S"), {QKeySequence(QStringLiteral("Ctrl+S"))},
             QStringLiteral("Save the active project"));
    a->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    connect(a, &QAction::triggered, this, [this] { saveProject(currentProject(), false); });
    a = make("saveAs", QStringLiteral("Save Project &As..."), {}, QStringLiteral("Save the active project with a new name"));
    connect(a, &QAction::triggered, this, [this] { saveProject(currentProject(), true); });
    a = make("print", QStringLiteral("&Print...\tCtrl+P"), {QKeySequence(QStringLiteral("Ctrl+P"))},
             QStringLiteral("Print the active window"));
    a->setIcon(themed("document-print", QStringLiteral("P"), Qt::darkGray));
    connect(a, &QAction::triggered, this, [this] { print(false); });
    a = make("printPreview", QStringLiteral("Print Pre&view"), {}, QStringLiteral("Display full pages"));
    connect(a, &QAction::triggered, this, [this] { print(true); });
    a = make("printSetup", QStringLiteral("P&rint Setup..."), {}, QStringLiteral("Change the printer and printing options"));
    connect(a, &QAction::triggered, this, [this] {
        if (!printer_) printer_ = std::make_unique<QPrinter>();
        QPageSetupDialog(printer_.get(), this).exec();
    });
    a = make("exit", QStringLiteral("E&xit"), {}, QStringLiteral("Quit the application"));
    connect(a, &QAction::triggered, this, &QWidget::close);

    // Edit: not used by this program, shown greyed.
    make("undo", QStringLiteral("&Undo\tCtrl+Z"), {QKeySequence(QStringLiteral("Ctrl+Z")), QKeySequence(QStringLiteral("Alt+Backspace"))})->setEnabled(false);
    make("cut", QStringLiteral("Cu&t\tCtrl+X"), {QKeySequence(QStringLiteral("Ctrl+X")), QKeySequence(QStringLiteral("Shift+Del"))})->setEnabled(false);
    make("copy", QStringLiteral("&Copy\tCtrl+C"), {QKeySequence(QStringLiteral("Ctrl+C")), QKeySequence(QStringLiteral("Ctrl+Ins"))})->setEnabled(false);
    make("paste", QStringLiteral("&Paste\tCtrl+V"), {QKeySequence(QStringLiteral("Ctrl+V")), QKeySequence(QStringLiteral("Shift+Ins"))})->setEnabled(false);
    actions_["cut"]->setIcon(themed("edit-cut", QStringLiteral("X"), Qt::darkGray));
    actions_["copy"]->setIcon(themed("edit-copy", QStringLiteral("C"), Qt::darkGray));
    actions_["paste"]->setIcon(themed("edit-paste", QStringLiteral("V"), Qt::darkGray));

    a = make("toolbar", QStringLiteral("&Toolbar"), {}, QStringLiteral("Show or hide the toolbar"));
    a->setCheckable(true);
    a->setChecked(true);
    a = make("statusBar", QStringLiteral("&Status Bar"), {}, QStringLiteral("Show or hide the status bar"));
    a->setCheckable(true);
    a->setChecked(true);

    a = make("pathnames", QStringLiteral("&Pathnames"), {}, QStringLiteral("Select pathnames for calculation modules"));
    connect(a, &QAction::triggered, this, &CMainFrame::onPathnames);
    a = make("keepTraces", QStringLiteral("Keep Classifier &Traces"), {},
             QStringLiteral("Keep the classifier's trace of every example (a .dbg file beside each classification)"));
    a->setCheckable(true);
    connect(a, &QAction::toggled, this, &CMainFrame::onKeepTraces);

    // Choices beyond the original front-end, read when a command runs: the decision scheme of the
    // classifications and the rules of the cross-validation's folds.
    a = make("simpleScheme", QStringLiteral("Use &Simple Decision Scheme"), {},
             QStringLiteral("Classify with one class from the covering rules' at-least and at-most limits"));
    a->setCheckable(true);
    a = make("domlemFolds", QStringLiteral("Cross Validation with D&omLem Rules"), {},
             QStringLiteral("Induce sequential covering (DomLem) rules in every fold instead of minimal cover rules"));
    a->setCheckable(true);

    make("newWindow", QStringLiteral("&New Window"))->setEnabled(false);
    a = make("cascade", QStringLiteral("&Cascade"), {}, QStringLiteral("Arrange windows so they overlap"));
    connect(a, &QAction::triggered, this, [this] { mdi_->cascadeSubWindows(); });
    a = make("tile", QStringLiteral("&Tile"), {}, QStringLiteral("Arrange windows as non-overlapping tiles"));
    connect(a, &QAction::triggered, this, [this] { mdi_->tileSubWindows(); });
    a = make("arrangeIcons", QStringLiteral("&Arrange Icons"), {}, QStringLiteral("Arrange icons at the bottom of the window"));
    connect(a, &QAction::triggered, this, [this] {
        // Minimised windows line up along the bottom edge.
        int x = 0;
        for (QMdiSubWindow* w : mdi_->subWindowList())
            if (w->isMinimized()) {
                w->move(x, mdi_->viewport()->height() - w->height());
                x += w->width();
            }
    });

    a = make("helpTopics", QStringLiteral("&Help Topics"), {QKeySequence(Qt::Key_F1)}, QStringLiteral("List Help topics"));
    connect(a, &QAction::triggered, this, [this] {
        const QString manual = manualPath();
        if (manual.isEmpty() || !QDesktopServices::openUrl(QUrl::fromLocalFile(manual)))
            ui_.showMessage("The user manual could not be opened.", frontend::MessageIcon::Information);
    });
    a = make("about", QStringLiteral("&About BRAX..."), {}, QStringLiteral("Display program information, version number and copyright"));
    a->setIcon(st->standardIcon(QStyle::SP_MessageBoxInformation));
    connect(a, &QAction::triggered, this, [this] { CAboutDlg(this).exec(); });
    a = make("contextHelp", QStringLiteral("Help"), {QKeySequence(QStringLiteral("Shift+F1"))}, QStringLiteral("Display help for clicked on buttons, menus and windows"));
    a->setIcon(st->standardIcon(QStyle::SP_TitleBarContextHelpButton));
    connect(a, &QAction::triggered, this, [] { QWhatsThis::enterWhatsThisMode(); });
    addAction(a);
    a = make("nextPane", QStringLiteral("Next Pane"), {QKeySequence(Qt::Key_F6)});
    connect(a, &QAction::triggered, this, [this] { nextPane(false); });
    addAction(a);
    a = make("previousPane", QStringLiteral("Previous Pane"), {QKeySequence(QStringLiteral("Shift+F6"))});
    connect(a, &QAction::triggered, this, [this] { nextPane(true); });
    addAction(a);

    // The project and method commands act on the active project window's selection.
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
    for (const Def& d : defs) {
        auto* act = new QAction(QString::fromLatin1(d.text), this);
        if (*d.tip) act->setStatusTip(QString::fromLatin1(d.tip));
        const Command c = d.c;
        connect(act, &QAction::triggered, this, [this, c] {
            if (CChildFrame* p = activeProject()) p->run(c);
        });
        commandActions_[c] = act;
    }
    commandActions_[Command::AddIsfFile]->setIcon(themed("list-add", QStringLiteral("+"), QColor(0, 120, 0)));
    // Toolbar buttons show their picture; their tooltips the text without the accelerator.
    for (auto& [key, act] : actions_) act->setIconText(act->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')));
}

void CMainFrame::createMenus() {
    QMenuBar* bar = menuBar();
    auto add = [&](const char* key, const QString& title) {
        QMenu* m = bar->addMenu(title);
        menus_[key] = m;
        return m;
    };
    QMenu* file = add("File", QStringLiteral("&File"));
    for (const char* k : {"new", "open", "close", "save", "saveAs"}) file->addAction(actions_[k]);
    file->addSeparator();
    for (const char* k : {"print", "printPreview", "printSetup"}) file->addAction(actions_[k]);
    recentSeparator_ = file->addSeparator();
    file->addAction(actions_["exit"]);

    QMenu* edit = add("Edit", QStringLiteral("&Edit"));
    for (const char* k : {"undo"}) edit->addAction(actions_[k]);
    edit->addSeparator();
    for (const char* k : {"cut", "copy", "paste"}) edit->addAction(actions_[k]);
    edit->setEnabled(false);

    QMenu* view = add("View", QStringLiteral("&View"));
    view->addAction(actions_["toolbar"]);
    view->addAction(actions_["statusBar"]);

    QMenu* project = add("Project", QStringLiteral("&Project"));
    for (Command c : {Command::AddIsfFile, Command::RemoveFile, Command::RenameFile, Command::EditIsfFile,
                      Command::ShowWindow})
        project->addAction(commandActions_[c]);

    QMenu* method = add("Method", QStringLiteral("&Method"));
    for (Command c : {Command::CalculateReducts, Command::CalculateApproximations,
                      Command::CalculateMinimalCoverRules, Command::CalculateAllRules, Command::CalculateDomlemRules,
                      Command::DiscretizeIsfFile, Command::FilterRuleset})
        method->addAction(commandActions_[c]);
    QMenu* classify = method->addMenu(QStringLiteral("&Classify"));
    menus_["Classify"] = classify;
    classify->addAction(commandActions_[Command::ReclassifyOriginalFile]);
    classify->addAction(commandActions_[Command::ClassifyOtherFile]);
    classify->addSeparator();
    classify->addAction(actions_["simpleScheme"]);
    method->addAction(commandActions_[Command::CrossValidation]);
    method->addAction(actions_["domlemFolds"]);

    QMenu* options = add("Options", QStringLiteral("&Options"));
    options->addAction(actions_["pathnames"]);
    options->addAction(actions_["keepTraces"]);

    QMenu* window = add("Window", QStringLiteral("&Window"));
    for (const char* k : {"newWindow", "cascade", "tile", "arrangeIcons"}) window->addAction(actions_[k]);

    QMenu* help = add("Help", QStringLiteral("&Help"));
    help->addAction(actions_["helpTopics"]);
    help->addSeparator();
    help->addAction(actions_["about"]);
}

void CMainFrame::createToolBar() {
    QToolBar* tb = addToolBar(QStringLiteral("Toolbar"));
    tb->setObjectName(QStringLiteral("Toolbar"));
    tb->setAllowedAreas(Qt::AllToolBarAreas);
    tb->setMovable(true);
    tb->setIconSize(QSize(16, 15));
    for (const char* k : {"new", "open", "save"}) tb->addAction(actions_[k]);
    tb->addAction(commandActions_[Command::AddIsfFile]);
    tb->addSeparator();
    for (const char* k : {"cut", "copy", "paste"}) tb->addAction(actions_[k]);
    tb->addSeparator();
    tb->addAction(actions_["print"]);
    tb->addSeparator();
    tb->addAction(actions_["about"]);
    tb->addAction(actions_["contextHelp"]);
    connect(actions_["toolbar"], &QAction::toggled, tb, &QWidget::setVisible);
}

void CMainFrame::createStatusBar() {
    QStatusBar* sb = statusBar();
    sb->showMessage(QStringLiteral("Ready"));
    for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
        auto* l = new QLabel(QString::fromLatin1(indicator), sb);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setEnabled(false);
        sb->addPermanentWidget(l);
    }
    connect(actions_["statusBar"], &QAction::toggled, sb, &QWidget::setVisible);
}

QList<CChildFrame*> CMainFrame::projects() const {
    QList<CChildFrame*> out;
    for (QMdiSubWindow* w : mdi_->subWindowList())
        if (auto* p = qobject_cast<CChildFrame*>(w); p && !p->closed()) out << p;
    return out;
}

CChildFrame* CMainFrame::activeProject() const { return qobject_cast<CChildFrame*>(mdi_->activeSubWindow()); }

CChildFrame* CMainFrame::currentProject() const {
    if (CChildFrame* p = activeProject()) return p;
    // Result windows forward the save commands to the project activated last.
    return qobject_cast<ResultSubWindow*>(mdi_->activeSubWindow()) ? lastProject_.data() : nullptr;
}

bool CMainFrame::projectMenuShown() const { return menus_.at("Project")->menuAction()->isVisible(); }

void CMainFrame::subWindowActivated(QMdiSubWindow* window) {
    auto* project = qobject_cast<CChildFrame*>(window);
    if (project) lastProject_ = project;
    const bool result = qobject_cast<ResultSubWindow*>(window) != nullptr;
    for (const char* m : {"Edit", "Project", "Method", "Window"}) menus_[m]->menuAction()->setVisible(project != nullptr);
    for (const char* k : {"close", "save", "saveAs"}) actions_[k]->setVisible(project != nullptr);
    // Result windows print their grid, so the print commands stay within reach there too.
    for (const char* k : {"print", "printPreview"}) actions_[k]->setVisible(project || result);
    actions_["print"]->setEnabled(project || result);
    actions_["save"]->setEnabled(currentProject() != nullptr);
    setWindowTitle(window ? QStringLiteral("BRAX - ") + window->windowTitle() : QStringLiteral("BRAX"));
    updateCommands();
}

void CMainFrame::updateCommands() {
    CChildFrame* p = activeProject();
    for (auto& [c, a] : commandActions_) a->setEnabled(p && p->isEnabled(c));
}

CChildFrame* CMainFrame::newProject() {
    auto* p = new CChildFrame(*this, QStringLiteral("BRAX%1").arg(++untitled_));
    mdi_->addSubWindow(p);
    p->setGeometry(0, 0, 200, mdi_->viewport()->height());
    p->show();
    mdi_->setActiveSubWindow(p);
    return p;
}

CChildFrame* CMainFrame::openProject(const QString& path) {
    const QString full = QFileInfo(path).absoluteFilePath();
    for (CChildFrame* p : projects())
        if (p->fileName == full) {
            mdi_->setActiveSubWindow(p);
            return p;
        }
    auto* p = new CChildFrame(*this, QFileInfo(full).fileName());
    QString error;
    if (!p->load(full, error)) {
        delete p;
        QMessageBox::warning(this, QStringLiteral("BRAX"), error);
        return nullptr;
    }
    mdi_->addSubWindow(p);
    p->setGeometry(0, 0, 200, mdi_->viewport()->height());
    p->show();
    mdi_->setActiveSubWindow(p);
    addRecent(full);
    return p;
}

bool CMainFrame::saveProject(CChildFrame* project, bool askName) {
    if (!project) return false;
    QString name = project->fileName;
    if (askName || name.isEmpty()) {
        QFileDialog dlg(this, QStringLiteral("Save As"));
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setNameFilter(QStringLiteral("BRAX Projects (*.brx)"));
        dlg.setDefaultSuffix(QStringLiteral("brx"));
        dlg.selectFile(name.isEmpty() ? project->windowTitle() : name);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
        name = QFileInfo(dlg.selectedFiles().first()).absoluteFilePath();
    }
    QString error;
    if (!project->save(name, error)) {
        QMessageBox::warning(this, QStringLiteral("BRAX"), error);
        return false;
    }
    addRecent(name);
    return true;
}

void CMainFrame::closeProject(CChildFrame* project) {
    if (project) project->close();
}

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

void CMainFrame::rebuildRecent() {
    QMenu* file = menus_["File"];
    for (QAction* a : recentActions_) {
        file->removeAction(a);
        delete a;
    }
    recentActions_.clear();
    QAction* exit = actions_["exit"];
    for (int i = 0; i < recent_.size(); ++i) {
        const QString path = recent_[i];
        auto* a = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path), this);
        a->setStatusTip(QStringLiteral("Open this project"));
        connect(a, &QAction::triggered, this, [this, path] { openProject(path); });
        file->insertAction(exit, a);
        recentActions_ << a;
    }
    if (!recentActions_.isEmpty()) {
        QAction* sep = new QAction(this);
        sep->setSeparator(true);
        file->insertAction(exit, sep);
        recentActions_ << sep;
    }
}

QString CMainFrame::manualPath() const {
    const QDir app(QCoreApplication::applicationDirPath());
    for (const QString& candidate : {QStringLiteral("../share/doc/tessel/manual.html"), QStringLiteral("manual.html")}) {
        const QString path = QDir::cleanPath(app.filePath(candidate));
        if (QFileInfo::exists(path)) return path;
    }
    return {};
}

void CMainFrame::print(bool preview) {
    QMdiSubWindow* active = mdi_->activeSubWindow();
    if (!active) return;
    if (!printer_) printer_ = std::make_unique<QPrinter>();
    auto paint = [active](QPrinter* printer) {
        if (auto* r = qobject_cast<ResultSubWindow*>(active)) r->printGrid()->print(printer);
        else if (auto* p = qobject_cast<CChildFrame*>(active)) p->print(printer);
    };
    if (preview) {
        QPrintPreviewDialog dlg(printer_.get(), this);
        connect(&dlg, &QPrintPreviewDialog::paintRequested, this, paint);
        dlg.exec();
    } else {
        QPrintDialog dlg(printer_.get(), this);
        if (dlg.exec() == QDialog::Accepted) paint(printer_.get());
    }
}

void CMainFrame::nextPane(bool backwards) {
    if (auto* r = qobject_cast<ResultSubWindow*>(mdi_->activeSubWindow())) r->nextPane(backwards);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) openProject(url.toLocalFile());
    event->acceptProposedAction();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Projects are never marked modified: they close without a question.
    for (CChildFrame* p : projects()) delete p;
    mdi_->closeAllSubWindows();
    event->accept();
}

}  // namespace tessel::gui
