/*
 * Shows a project's problem files and their results as a tree, and routes the user's commands on
 * the selected item to the project's command set. CProjectView is a QTreeWidget that acts as the
 * ProjectTree's listener. It creates, deletes and renames its widget items when the tree reports
 * those changes, and keeps an id-to-item map so each report can find its widget item. CChildFrame
 * owns the document, the tree and the command set, and wires them in a chain: the document
 * observer is the tree, and the tree listener is the view. As a result, loading a document
 * rebuilds the tree and the view follows. Double clicks, popup menus and the main window's
 * commands all go through run, which checks the command against the selected item before calling
 * it.
 */
#include "frontend/gui/project_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include "frontend/gui/main_frame.h"

namespace tessel::gui {

using frontend::Command;
using frontend::ItemId;

namespace {

// An item shows its file's name; the full path is in its tooltip and, when pointed at, the status bar.
void showPath(QTreeWidgetItem* item, const std::string& path, bool table) {
    // An empty file name, as for an empty path or one ending in a separator, falls back to showing
    // the whole path.
    const QString full = QString::fromStdString(path);
    const QString name = QFileInfo(full).fileName();
    item->setText(0, name.isEmpty() ? full : name);
    item->setToolTip(0, full);
    item->setStatusTip(0, full);
    QStyle* st = QApplication::style();
    // Top-level items (table true) get the spreadsheet icon and the others the text icon; each
    // theme icon falls back to a standard style icon when the theme has none.
    item->setIcon(0, table ? QIcon::fromTheme(QStringLiteral("x-office-spreadsheet"), st->standardIcon(QStyle::SP_FileIcon))
                           : QIcon::fromTheme(QStringLiteral("text-x-generic"), st->standardIcon(QStyle::SP_FileDialogDetailedView)));
}

}  // namespace

CProjectView::CProjectView(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("tree1000"));
    setMouseTracking(true);  // status tips while pointing
    setUniformRowHeights(true);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setItemsExpandable(true);
    // Single selection lets selectedId take the first selected item as the only one.
    setSelectionMode(QAbstractItemView::SingleSelection);
}

ItemId CProjectView::idOf(const QTreeWidgetItem* item) const {
    // The id lives in column 0's UserRole, where itemInserted puts it; a null item gives 0, which
    // callers read as "no item" (for example, empty space in contextRequested).
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

// Null for ids the view never received or has already dropped in itemAboutToBeDeleted.
QTreeWidgetItem* CProjectView::itemOf(ItemId id) const {
    auto it = items_.find(id);
    return it == items_.end() ? nullptr : it->second;
}

ItemId CProjectView::selectedId() const {
    const QList<QTreeWidgetItem*> chosen = selectedItems();
    // 0 when nothing is selected, the same value idOf gives for no item.
    return chosen.isEmpty() ? 0 : idOf(chosen.first());
}

void CProjectView::selectId(ItemId id) {
    // Clearing first means an unknown id leaves nothing selected instead of keeping the old
    // selection.
    clearSelection();
    if (QTreeWidgetItem* i = itemOf(id)) {
        i->setSelected(true);
        // Making it current also fires currentItemChanged, which the frame uses to put the path in
        // the status bar.
        setCurrentItem(i);
    }
}

void CProjectView::itemInserted(ItemId id) {
    const frontend::ProjectTree::Item* data = tree->item(id);
    if (!data) return;
    // The parent must already be in the view; when it has no widget item, as with a root's parent,
    // the new item goes to the top level and is drawn as a problem file.
    QTreeWidgetItem* parent = itemOf(data->parent);
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    // Stored so that idOf can map the widget item back to its tree id.
    item->setData(0, Qt::UserRole, id);
    showPath(item, data->text, parent == nullptr);
    items_[id] = item;
    // The parent's expanded flag is read again from the tree because adding a child is what makes
    // an expanded parent show as open.
    if (parent && tree->item(data->parent)->expanded) parent->setExpanded(true);
    if (data->expanded) item->setExpanded(true);
}

void CProjectView::itemAboutToBeDeleted(ItemId id) {
    QTreeWidgetItem* item = itemOf(id);
    if (!item) return;
    // Children go with their parent.
    std::vector<QTreeWidgetItem*> pending{item};
    // Deleting a widget item also deletes its children, so every descendant's id is erased from
    // items_ first; otherwise the map would keep pointers to freed items.
    while (!pending.empty()) {
        QTreeWidgetItem* i = pending.back();
        pending.pop_back();
        items_.erase(idOf(i));
        for (int c = 0; c < i->childCount(); ++c) pending.push_back(i->child(c));
    }
    // Frees the item and its whole subtree and removes them from the widget.
    delete item;
}

void CProjectView::itemTextChanged(ItemId id) {
    // Root-ness is passed again so the icon stays the one itemInserted chose.
    if (QTreeWidgetItem* i = itemOf(id)) showPath(i, tree->text(id), tree->isRoot(id));
}

// An empty string when no tree is attached.
QString CProjectView::pathOf(ItemId id) const { return tree ? QString::fromStdString(tree->text(id)) : QString(); }

void CProjectView::mousePressEvent(QMouseEvent* event) {
    // Only the right button is handled here; for it the base press handling is skipped, so Qt's
    // own selection and drag logic does not run.
    if (event->button() != Qt::RightButton) {
        QTreeWidget::mousePressEvent(event);
        return;
    }
    QTreeWidgetItem* hit = itemAt(event->position().toPoint());
    if (hit) {
        // A right click on an already selected item keeps the selection as it is.
        if (!hit->isSelected()) selectId(idOf(hit));
    } else {
        // A right click on empty space leaves nothing selected or current, so the commands judge
        // the empty-space menu with no item.
        clearSelection();
        setCurrentItem(nullptr);
    }
    // idOf(nullptr) gives 0, which asks for the empty-space menu.
    emit contextRequested(idOf(hit), event->globalPosition().toPoint());
}

CChildFrame::CChildFrame(CMainFrame& main, const QString& title) : main_(main) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    view_ = new CProjectView(this);
    // The order is view to tree, tree to view, then document to tree; after that, document changes
    // reach the widget through the tree.
    view_->tree = &tree_;
    tree_.listener = view_;
    doc_.observer = &tree_;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    // The selected file's full path in the status bar; a double click on a result shows its window.
    connect(view_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // The tooltip set by showPath holds the full path.
        if (item) main_.statusBar()->showMessage(item->toolTip(0));
    });
    connect(view_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const ItemId id = view_->idOf(item);
        // Roots are problem files and have no window; run checks ShowWindow again against whatever
        // is selected.
        if (id && !tree_.isRoot(id)) run(Command::ShowWindow);
    });
    // Built after the document and tree are set up, since it works on both, together with the main
    // frame's ui and paths.
    commands_ = std::make_unique<frontend::ProjectCommands>(doc_, tree_, main.ui(), main.paths());
    // The main frame re-evaluates which commands are enabled whenever the selection changes.
    connect(view_, &QTreeWidget::itemSelectionChanged, &main, &CMainFrame::updateCommands);
    connect(view_, &CProjectView::contextRequested, this, [this](ItemId item, const QPoint& pos) {
        QMenu* popup = contextMenu(item);
        // exec blocks until the menu closes, and a chosen action has already run by then; the
        // popup is freed later through the event loop, not at once.
        popup->exec(pos);
        popup->deleteLater();
    });
}

CChildFrame::~CChildFrame() {
    // Closing a project closes its result windows (which may activate other windows meanwhile).
    doc_.close();
    commands_.reset();
    // Detached so the tree no longer reports to the view during the rest of the teardown.
    tree_.listener = nullptr;
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    // With WA_DeleteOnClose the frame is deleted only later, so closed() tells others to skip it
    // meanwhile.
    closed_ = true;
    QWidget::closeEvent(event);
}

bool CChildFrame::load(const QString& path, QString& error) {
    std::string message;
    // On failure, only error is set; the file name, title and tree stay as they were.
    if (!doc_.load(path.toStdString(), message)) {
        error = QString::fromStdString(message);
        return false;
    }
    fileName = path;
    setWindowTitle(QFileInfo(path).fileName());
    // On success the tree is rebuilt from the loaded document, and through the listener the view
    // is rebuilt too.
    tree_.buildFrom(doc_);
    return true;
}

bool CChildFrame::save(const QString& path, QString& error) {
    std::string message;
    // Saving changes only the file name and title; the tree is not rebuilt.
    if (!doc_.save(path.toStdString(), message)) {
        error = QString::fromStdString(message);
        return false;
    }
    fileName = path;
    setWindowTitle(QFileInfo(path).fileName());
    return true;
}

bool CChildFrame::isEnabled(Command command) const {
    // False once commands_ is gone, so enablement queries made during destruction see everything
    // disabled.
    return commands_ && commands_->isEnabled(command, view_->selectedId());
}

void CChildFrame::run(Command command) {
    const ItemId selected = view_->selectedId();
    // A disabled command does nothing, even when it arrives from a double click or a stale menu
    // action.
    if (!commands_->isEnabled(command, selected)) return;
    // A module run blocks the program; the wait cursor says so.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    auto& c = *commands_;
    // Both options are read from the main window's checkable actions on every run, so a command
    // uses their state at the moment it is run.
    c.foldRules = main_.actions().domlemFolds->isChecked() ? RuleAlgorithm::Domlem : RuleAlgorithm::MinimalCover;
    c.simpleScheme = main_.actions().simpleScheme->isChecked();
    switch (command) {
    case Command::AddIsfFile: c.addIsfFile(); break;
    case Command::RemoveFile: c.removeFile(selected); break;
    case Command::RenameFile: c.renameFile(selected); break;
    case Command::EditIsfFile: c.editIsfFile(selected); break;
    case Command::ShowWindow: c.showWindow(selected); break;
    case Command::CalculateReducts: c.calculateReducts(selected); break;
    case Command::CalculateApproximations: c.calculateApproximations(selected); break;
    case Command::CalculateMinimalCoverRules: c.calculateMinimalCoverRules(selected); break;
    case Command::CalculateAllRules: c.calculateAllRules(selected); break;
    case Command::CalculateDomlemRules: c.calculateDomlemRules(selected); break;
    case Command::DiscretizeIsfFile: c.discretize(selected); break;
    case Command::FilterRuleset: c.filterRuleset(selected); break;
    case Command::ReclassifyOriginalFile: c.reclassifyOriginalFile(selected); break;
    case Command::ClassifyOtherFile: c.classifyOtherFile(selected); break;
    case Command::ClassifyWithoutClassification: break;
    case Command::CrossValidation: c.crossValidate(selected); break;
    }
    // The command may have changed the tree or the selection, so the main frame refreshes which
    // commands are enabled.
    main_.updateCommands();
}

QMenu* CChildFrame::contextMenu(ItemId item) {
    // Parented to the frame; the caller runs it and frees it.
    auto* popup = new QMenu(this);
    auto add = [&](QMenu* m, Command c, const char* text) {
        QAction* a = m->addAction(QString::fromLatin1(text));
        // Enablement follows the current selection, which mousePressEvent has already moved to the
        // clicked item.
        a->setEnabled(isEnabled(c));
        a->setStatusTip(main_.action(c)->statusTip());
        // Triggering goes through run, which checks the command once more.
        connect(a, &QAction::triggered, this, [this, c] { run(c); });
    };
    // Three menus: one for empty space, one for a root problem file and one for a result item.
    if (item == 0) {
        popup->setObjectName(QStringLiteral("menu130"));
        add(popup, Command::AddIsfFile, "Add ISF file...");
    } else if (tree_.isRoot(item)) {
        popup->setObjectName(QStringLiteral("menu131"));
        add(popup, Command::AddIsfFile, "Add ISF file...");
        add(popup, Command::RemoveFile, "Remove file");
        add(popup, Command::EditIsfFile, "Edit ISF file");
        popup->addSeparator();
        add(popup, Command::CalculateReducts, "Calculate Reducts");
        add(popup, Command::CalculateApproximations, "Calculate Approximations");
        add(popup, Command::CalculateMinimalCoverRules, "Calculate Minimal Cover Rules");
        add(popup, Command::CalculateAllRules, "Calculate All Rules");
        add(popup, Command::CalculateDomlemRules, "Calculate DomLem Rules");
        add(popup, Command::DiscretizeIsfFile, "Discretize");
        popup->addSeparator();
        add(popup, Command::CrossValidation, "10-fold cross validation");
    } else {
        popup->setObjectName(QStringLiteral("menu137"));
        add(popup, Command::AddIsfFile, "Add File...");
        add(popup, Command::RemoveFile, "Remove File");
        add(popup, Command::RenameFile, "Rename File...");
        add(popup, Command::ShowWindow, "Show Window");
        popup->addSeparator();
        add(popup, Command::FilterRuleset, "Filter Ruleset");
        // The submenu is a child of popup, so it is freed along with it.
        QMenu* classify = popup->addMenu(QStringLiteral("Classify"));
        add(classify, Command::ReclassifyOriginalFile, "Reclassify Original File");
        add(classify, Command::ClassifyOtherFile, "(Re)classify Other File");
        popup->addSeparator();
        add(popup, Command::CrossValidation, "10-fold cross validation");
    }
    return popup;
}

void CChildFrame::print(QPrinter* printer) {
    QPainter painter;
    // A printer that cannot be opened prints nothing.
    if (!painter.begin(printer)) return;
    const QRect page = painter.viewport();
    // Four pixels of spacing are added to the font height.
    const int line = painter.fontMetrics().height() + 4;
    QStringList lines;
    for (ItemId root : tree_.roots()) {
        lines << QString::fromStdString(tree_.text(root));
        // Each root is followed by its direct children, indented by four spaces; deeper levels are
        // not printed.
        for (ItemId child : tree_.item(root)->children) lines << QStringLiteral("    ") + QString::fromStdString(tree_.text(child));
    }
    // Two lines are kept back for the footer. For example, with a 1000-pixel page and 20-pixel
    // lines, 1000/20−2 gives 48 lines a page.
    const int perPage = std::max(1, page.height() / line - 2);
    // Rounds up, and never goes below one page: 100 lines at 48 a page gives 3 pages, and an empty
    // project still prints one page with its footer.
    const int pages = std::max(1, static_cast<int>((lines.size() + perPage - 1) / perPage));
    for (int p = 0; p < pages; ++p) {
        if (p > 0) printer->newPage();
        for (int i = 0; i < perPage && p * perPage + i < lines.size(); ++i)
            painter.drawText(0, (i + 1) * line, lines[p * perPage + i]);
        painter.drawText(QRect(0, page.height() - line, page.width(), line), Qt::AlignCenter,
                         QString::asprintf("Page %d of %d", p + 1, pages));
    }
    painter.end();
}

}  // namespace tessel::gui
