/*
 * Implements the result windows: the frames that hold them and the grids for approximations,
 * reducts, rules and examples. A WindowHandle and its ResultSubWindow point at each other, and
 * whichever is destroyed first detaches the other. Deleting a handle deletes its window; closing a
 * window deletes its handle after the owning ProblemFile forgets it. createResultWindow picks the
 * frame by document kind and hands it the document. Each frame puts its grids in an inner
 * QMainWindow, and the mode toolbar stores mode_ and calls refresh. In the rules frame, selecting
 * a row in the upper pane refills the lower pane.
 */
#include "frontend/gui/result_views.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QPainter>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>
#include <cctype>
#include <climits>

#include "infotable/numbers.h"

namespace tessel::gui {

using frontend::ApproximationData;
using frontend::CApproximationDoc;
using frontend::CReductDoc;
using frontend::CRulesDoc;

namespace {

QString str(const std::string& s) { return QString::fromStdString(s); }
QString num(int v) { return QString::number(v); }
QString realText(double v) { return QString::fromStdString(formatGeneral(v)); }

// The caption colours of the highlighted cells.
const QColor kActiveCaption(0, 84, 227), kActiveCaptionText(Qt::white);
const QColor kInactiveCaption(122, 150, 223), kInactiveCaptionText(216, 228, 248);

// The colours are always applied; bold only adds weight to the cell's current font.
void highlight(QTableWidgetItem* cell, const QColor& back, const QColor& fore, bool bold) {
    cell->setBackground(back);
    cell->setForeground(fore);
    if (bold) {
        QFont f = cell->font();
        f.setWeight(QFont::Bold);
        cell->setFont(f);
    }
}

// Row-number cells take the palette's button brush, so they look like fixed header cells.
void fixedLook(CSortGridCtrl* grid, QTableWidgetItem* cell) { cell->setBackground(grid->palette().button()); }

// The small numbered pictures of the mode buttons.
QIcon modeIcon(int n) {
    // The 16×15 size matches the icon size addModeToolbar sets. The outline is drawn 15×14, so its
    // right and bottom edges fall inside the pixmap.
    QPixmap p(16, 15);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 15, 14);
    QFont f = painter.font();
    f.setPixelSize(11);
    f.setBold(true);
    painter.setFont(f);
    painter.drawText(QRect(0, 0, 16, 15), Qt::AlignCenter, QString::number(n));
    return QIcon(p);
}

std::string upper(std::string s) {
    // Each char goes through unsigned char because passing a negative char value to toupper is
    // undefined.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// Frames

WindowHandle::~WindowHandle() {
    if (window_) {
        // The window is detached first, so its destructor finds no handle and neither deletes this
        // handle again nor tells the owner.
        window_->detachHandle();
        delete window_;
    }
}

void WindowHandle::activate() {
    if (!window_) return;
    // Only a window that is in an MDI area is made the active subwindow.
    if (QMdiArea* area = window_->mdiArea()) area->setActiveSubWindow(window_);
    // showNormal also restores a minimized or maximized window.
    window_->showNormal();
    window_->raise();
}

ResultSubWindow::ResultSubWindow(std::unique_ptr<frontend::ResultDocument> document, frontend::ProblemFile& owner)
    : document_(std::move(document)), owner_(&owner) {
    // Closing deletes the window, which runs the destructor that unlinks its handle.
    setAttribute(Qt::WA_DeleteOnClose);
    inner_ = new QMainWindow;
    // The Qt::Widget flag embeds the main window as a plain child, giving the subwindow its own
    // toolbars and status bar.
    inner_->setWindowFlags(Qt::Widget);
    setWidget(inner_);
    setWindowTitle(str(document_->title));
}

ResultSubWindow::~ResultSubWindow() {
    // Closed by the user: the project forgets the window so that Show Window can reopen it.
    if (handle_) {
        WindowHandle* h = handle_;
        // The handle is detached first, so its destructor does not delete this window a second
        // time; the owner drops it before it is freed.
        h->detach();
        owner_->forgetWindow(h);
        delete h;
    }
}

void ResultSubWindow::addModeToolbar(const QStringList& names, int initial) {
    // Modes are numbered from 1; each action's data holds its number, and setMode matches against
    // that number.
    mode_ = initial;
    auto* bar = inner_->addToolBar(QStringLiteral("Modes"));
    bar->setIconSize(QSize(16, 15));
    bar->setMovable(false);
    modes_ = new QActionGroup(this);
    for (int i = 0; i < names.size(); ++i) {
        QAction* a = bar->addAction(modeIcon(i + 1), names[i]);
        a->setCheckable(true);
        a->setChecked(i + 1 == initial);
        a->setData(i + 1);
        modes_->addAction(a);
        // i is captured by value, so each button sets its own mode.
        connect(a, &QAction::triggered, this, [this, i] { setMode(i + 1); });
    }
}

void ResultSubWindow::setMode(int mode) {
    mode_ = mode;
    if (modes_)
        for (QAction* a : modes_->actions()) a->setChecked(a->data().toInt() == mode);
    refresh();
}

// actions() keeps the order in which they were added; value returns null for a mode outside 1 to
// the count.
QAction* ResultSubWindow::modeAction(int mode) const { return modes_ ? modes_->actions().value(mode - 1) : nullptr; }

// For example, a 1200×900 area gives a rectangle from (200,0) to (1000,600).
QRect ResultSubWindow::placement(int w, int h) const { return QRect(QPoint(w / 6, 0), QPoint(5 * w / 6, 4 * h / 6)); }

CApproximationFrame::CApproximationFrame(std::unique_ptr<CApproximationDoc> document, frontend::ProblemFile& owner)
    : ResultSubWindow(std::move(document), owner) {
    const auto& doc = static_cast<const CApproximationDoc&>(*document_);
    view_ = new CApproximationView(doc, inner_);
    inner_->setCentralWidget(view_);
    addModeToolbar({QStringLiteral("Dominance matrix"), QStringLiteral("P-dominating sets"),
                    QStringLiteral("P-dominated sets"), QStringLiteral("Approximations")},
                   4);
    status_ = new QLabel(inner_);
    inner_->statusBar()->addWidget(status_, 1);
    status_->setText(str(doc.statusText));
    // The window opens on mode 4, Approximations, as the toolbar was told.
    view_->fill(mode_);
}

QRect CApproximationFrame::placement(int w, int h) const {
    // For example, a 1200×900 area gives a rectangle from (12,9) to (1180,675).
    return QRect(QPoint(w / 100, h / 100), QPoint(w - 20, 3 * h / 4));
}


CReductFrame::CReductFrame(std::unique_ptr<CReductDoc> document, frontend::ProblemFile& owner)
    : ResultSubWindow(std::move(document), owner) {
    view_ = new CReductView(static_cast<const CReductDoc&>(*document_), inner_);
    inner_->setCentralWidget(view_);
    addModeToolbar({QStringLiteral("Reducts"), QStringLiteral("Core"), QStringLiteral("Attributes")}, 1);
    // Fills the grid directly with the initial mode 1, the reduct list.
    view_->fill(mode_);
}


CRulesFrame::CRulesFrame(std::unique_ptr<CRulesDoc> document, frontend::ProblemFile& owner)
    : ResultSubWindow(std::move(document), owner) {
    splitter_ = new QSplitter(Qt::Vertical, inner_);
    const bool classification = doc().classificationMode;
    rules_ = new CRulesView(doc(), classification, splitter_);
    examples_ = new CExamplesView(doc(), classification, splitter_);
    // In classification mode the examples sit on top and the rules used for them below; otherwise
    // the rules sit on top and their supporting examples below. upper_ always drives lower_.
    if (classification) {
        upper_ = examples_;
        lower_ = rules_;
        splitter_->addWidget(examples_);
        splitter_->addWidget(rules_);
    } else {
        upper_ = rules_;
        lower_ = examples_;
        splitter_->addWidget(rules_);
        splitter_->addWidget(examples_);
    }
    inner_->setCentralWidget(splitter_);
    refresh();
    // Connected after the first refresh, so the initial filling cannot trigger linkSelection.
    connect(upper_, &QTableWidget::itemSelectionChanged, this, &CRulesFrame::linkSelection);
}

CSortGridCtrl* CRulesFrame::printGrid() const {
    // Prints whichever pane has focus, and the upper pane otherwise.
    return lower_->hasFocus() ? lower_ : upper_;
}

void CRulesFrame::refresh() {
    if (doc().classificationMode) {
        examples_->fillClassification();
        // The lower pane starts empty until a row above is selected.
        rules_->fillSelection({});
    } else {
        rules_->fillAll();
        examples_->fillSelection({}, 0);
    }
}

// Moves focus to the pane that does not have it; the argument is ignored.
void CRulesFrame::nextPane(bool) { (upper_->hasFocus() ? lower_ : upper_)->setFocus(); }

void CRulesFrame::linkSelection() {
    const int id = selectedId(*upper_);
    // Ids below 1 mean no usable row is selected, and the lower pane is left as it is.
    if (id < 1) return;
    const int row = upper_->currentRow() >= 0 ? upper_->currentRow() : 0;
    {
        // Select the whole row without coming back here.
        QSignalBlocker block(upper_);
        int first = row;
        // A selection that spans several rows collapses to its topmost row.
        for (const QTableWidgetItem* i : upper_->selectedItems()) first = std::min(first, i->row());
        upper_->clearSelection();
        // Blocking signals stops this selection change from calling linkSelection again.
        upper_->selectRow(first);
    }
    const CRulesDoc& d = doc();
    if (d.classificationMode) {
        // Ids are 1-based record numbers; an id past the end leaves the lower pane unchanged.
        if (id <= static_cast<int>(d.classification.size()))
            rules_->fillSelection(d.classification[static_cast<size_t>(id - 1)].usedRules);
    } else if (id <= static_cast<int>(d.rules.size())) {
        const frontend::Rule& rule = d.rules[static_cast<size_t>(id - 1)];
        std::vector<int> chosen = rule.positiveSupport;
        // Positive support comes first and negative after it, and the positive count lets the
        // examples view mark the rest in red. For example, P {3,5} and N {7} give rows 3, 5, 7,
        // and the third row is red.
        chosen.insert(chosen.end(), rule.negativeSupport.begin(), rule.negativeSupport.end());
        examples_->fillSelection(chosen, static_cast<int>(rule.positiveSupport.size()));
    }
}

ResultSubWindow* createResultWindow(std::unique_ptr<frontend::ResultDocument> document, frontend::ProblemFile& owner) {
    // The document is released and cast to the concrete type its kind stands for, so kind() must
    // match that type. Rule and classification results share one frame.
    switch (document->kind()) {
    case frontend::ResultKind::Approximations:
        return new CApproximationFrame(
            std::unique_ptr<CApproximationDoc>(static_cast<CApproximationDoc*>(document.release())), owner);
    case frontend::ResultKind::Reducts:
        return new CReductFrame(std::unique_ptr<CReductDoc>(static_cast<CReductDoc*>(document.release())), owner);
    case frontend::ResultKind::Rules:
    case frontend::ResultKind::Classification:
        return new CRulesFrame(std::unique_ptr<CRulesDoc>(static_cast<CRulesDoc*>(document.release())), owner);
    }
    // For any other kind the document is still owned by the unique_ptr and is freed on return.
    return nullptr;
}

// ------------------------------------------------------------------------------------------------
// Approximations

CApproximationView::CApproximationView(const CApproximationDoc& doc, QWidget* parent)
    : CSortGridCtrl(parent), doc_(doc) {
    setObjectName(QStringLiteral("grid9104"));
    const ApproximationData& d = doc.data;
    // Maps a 0-based example index to its class index, with −1 for none. Members are 1-based,
    // out-of-range members are ignored, and an example listed in several classes keeps the last
    // one.
    classOf_.assign(static_cast<size_t>(d.exampleCount), -1);
    for (size_t c = 0; c < d.classes.size(); ++c)
        for (int m : d.classes[c].members)
            if (m >= 1 && m <= d.exampleCount) classOf_[static_cast<size_t>(m - 1)] = static_cast<int>(c);
}

void CApproximationView::fill(int mode) {
    // The cursor is restored at the end; none of the branches returns early.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ApproximationData& d = doc_.data;
    const int n = d.exampleCount;
    clear();
    setRowCount(0);
    // The first three modes need the dominance cones; without them one explanatory row is shown
    // instead.
    if (mode >= 1 && mode <= 3 && !d.conesWritten) {
        // "approx -n" wrote the file: there is no relation to show.
        setColumns(1);
        setRowCount(1);
        setHeadings({mode == 1   ? QStringLiteral("Dominance relation")
                     : mode == 2 ? QStringLiteral("P-dominating sets")
                                 : QStringLiteral("P-dominated sets")});
        setCell(0, 0, QStringLiteral("The dominance cones were left out of this file (approx -n)."));
    } else if (mode == 1) {
        // An n×n matrix after a number column, where cell (i,j) is 1 when d.dominated(i,j) holds.
        setColumns(n + 1);
        setRowCount(n);
        QStringList headings{QString()};
        for (int j = 1; j <= n; ++j) headings << num(j);
        setHeadings(headings);
        for (int i = 0; i < n; ++i) {
            fixedLook(this, setIntegerCell(i, 0, i + 1, num(i + 1)));
            for (int j = 0; j < n; ++j) setCell(i, j + 1, num(d.dominated(i, j) ? 1 : 0));
        }
    } else if (mode == 2 || mode == 3) {
        const bool dominating = mode == 2;
        std::vector<std::vector<int>> sets(static_cast<size_t>(n));
        size_t widest = 0;
        // Row k lists, 1-based, every j with dominated(j,k) for the dominating sets or
        // dominated(k,j) for the dominated sets; the widest set decides the column count.
        for (int k = 0; k < n; ++k) {
            for (int j = 0; j < n; ++j)
                if (dominating ? d.dominated(j, k) : d.dominated(k, j)) sets[size_t(k)].push_back(j + 1);
            widest = std::max(widest, sets[size_t(k)].size());
        }
        // Two fixed columns, number and class, followed by the members.
        setColumns(static_cast<int>(widest) + 2);
        setRowCount(n);
        QStringList headings(columnCount(), QString());
        headings[0] = dominating ? QStringLiteral("P-dominating sets") : QStringLiteral("P-dominated sets");
        headings[1] = QStringLiteral("Decision class");
        setHeadings(headings);
        for (int k = 0; k < n; ++k) {
            fixedLook(this, setIntegerCell(k, 0, k + 1, num(k + 1)));
            const int own = classOf_[size_t(k)];
            setCell(k, 1, own >= 0 ? str(d.classes[size_t(own)].name) : QString());
            int col = 2;
            for (int member : sets[size_t(k)]) {
                QTableWidgetItem* cell = setIntegerCell(k, col++, member, num(member));
                const int other = classOf_[size_t(member - 1)];
                // In dominating sets, members of a lower class index than the row's own class get
                // the active highlight; in dominated sets, members of a higher index get the
                // inactive one. For example, a row of class 2 highlights a class-1 member in mode
                // 2.
                if (dominating && other < own) highlight(cell, kActiveCaption, kActiveCaptionText, true);
                if (!dominating && other > own) highlight(cell, kInactiveCaption, kInactiveCaptionText, true);
            }
        }
    } else {
        size_t longest = 0;
        for (const auto& a : d.approximations)
            longest = std::max({longest, a.lower.size(), a.upper.size(), a.boundary.size()});
        for (const auto& u : d.unions) longest = std::max(longest, u.members.size());
        // Wide enough for the longest list plus its two leading columns, and never narrower than
        // n+1.
        setColumns(std::max(n + 1, static_cast<int>(longest) + 2));
        setHeadings(QStringList(columnCount(), QString()));
        // Seven rows per union: title, lower, upper, boundary, union, accuracy and a blank row,
        // then one last row for quality. For example, 3 unions give 22 rows, and quality sits on
        // row 21.
        setRowCount(7 * d.unionCount + 1);
        auto list = [&](int row, const QString& heading, int count, const std::vector<int>& members) {
            setCell(row, 0, heading);
            setIntegerCell(row, 1, count, num(count));
            int col = 2;
            for (int m : members) setIntegerCell(row, col++, m, num(m));
        };
        for (int u = 0; u < d.unionCount; ++u) {
            const auto& a = d.approximations[size_t(u)];
            const auto& un = d.unions[size_t(u)];
            const int r = 7 * u;
            // Kind 0 is labelled "At most" and every other kind "At least".
            setCell(r, 0, (a.kind == 0 ? QStringLiteral("At most ") : QStringLiteral("At least ")) + str(a.className));
            setCell(r, 1, QStringLiteral("Cardinality"));
            list(r + 1, QStringLiteral("Lower Approximation"), int(a.lower.size()), a.lower);
            list(r + 2, QStringLiteral("Upper Approximation"), int(a.upper.size()), a.upper);
            // The boundary's count is upper size minus lower size, not the length of the boundary
            // list.
            list(r + 3, QStringLiteral("Boundary"), int(a.upper.size()) - int(a.lower.size()), a.boundary);
            list(r + 4, QStringLiteral("Union"), int(un.members.size()), un.members);
            highlight(setCell(r + 5, 0, QStringLiteral("Accuracy")), kInactiveCaption, kInactiveCaptionText, false);
            highlight(setRealCell(r + 5, 1, a.accuracy, realText(a.accuracy)), kInactiveCaption,
                      kInactiveCaptionText, false);
        }
        setCell(7 * d.unionCount, 0, QStringLiteral("Quality of sorting"));
        setRealCell(7 * d.unionCount, 1, d.qualityOfSorting, realText(d.qualityOfSorting));
    }
    resizeColumnsToContents();
    QApplication::restoreOverrideCursor();
}

// ------------------------------------------------------------------------------------------------
// Reducts

CReductView::CReductView(const CReductDoc& doc, QWidget* parent) : CSortGridCtrl(parent), doc_(doc) {}

// Works like the reduct view's fill elsewhere, taking the plain mode number: 1 for reducts, 2 for
// the core, anything else for the attribute counts.
void CReductView::fill(int mode) {
    const auto& names = doc_.attributeNames;
    const auto& reducts = doc_.reducts.reducts;
    auto contains = [](const std::vector<std::string>& set, const std::string& name) {
        const std::string u = upper(name);
        return std::find(set.begin(), set.end(), u) != set.end();
    };
    clear();
    if (mode == 1) {
        setColumns(2);
        setHeadings({QStringLiteral("Id"), QStringLiteral("Reduct")});
        setSortKind(0, Integer);
        setRowCount(static_cast<int>(reducts.size()));
        for (size_t r = 0; r < reducts.size(); ++r) {
            QStringList parts;
            // Names appear in attribute order; each is upper-cased before it is looked up in the
            // reduct.
            for (const auto& n : names)
                if (contains(reducts[r], n)) parts << str(n);
            setIntegerCell(int(r), 0, int(r) + 1, num(int(r) + 1));
            setCell(int(r), 1, parts.join(QStringLiteral(", ")));
        }
    } else if (mode == 2) {
        setColumns(2);
        setHeadings({QString(), QString()});
        setRowCount(1);
        QStringList parts;
        for (const auto& core : doc_.reducts.attributes) {
            // Each core entry is shown with the attribute's original spelling when one matches,
            // and as stored otherwise.
            auto it = std::find_if(names.begin(), names.end(), [&](const std::string& n) { return upper(n) == core; });
            parts << (it != names.end() ? str(*it) : str(core));
        }
        setCell(0, 0, QStringLiteral("Core"));
        setCell(0, 1, parts.join(QStringLiteral(", ")));
    } else {
        setColumns(3);
        setHeadings({QStringLiteral("Attribute"), QStringLiteral("Occurence"), QStringLiteral("% of all")});
        setSortKind(1, Integer);
        setSortKind(2, Real);
        // Every attribute but the last is listed, with the count clamped to 0.
        const int shown = std::max(0, static_cast<int>(names.size()) - 1);
        setRowCount(shown);
        for (int a = 0; a < shown; ++a) {
            int occurrence = 0;
            for (const auto& r : reducts) occurrence += contains(r, names[size_t(a)]) ? 1 : 0;
            // Without reducts there is nothing to divide by: the share is 0.
            const double share = reducts.empty() ? 0.0 : occurrence * 100.0 / double(reducts.size());
            setCell(a, 0, str(names[size_t(a)]));
            QTableWidgetItem* o = setIntegerCell(a, 1, occurrence, num(occurrence));
            QTableWidgetItem* p = setRealCell(a, 2, share, realText(share));
            for (QTableWidgetItem* cell : {o, p}) {
                QFont f = cell->font();
                // Bold when the attribute is in all reducts, italic when it is in none.
                if (!reducts.empty() && occurrence == int(reducts.size())) f.setWeight(QFont::Bold);
                else if (occurrence == 0) f.setItalic(true);
                cell->setFont(f);
            }
        }
    }
    resizeColumnsToContents();
}

// ------------------------------------------------------------------------------------------------
// Rules and examples

CRulesView::CRulesView(const CRulesDoc& doc, bool selection, QWidget* parent) : CSortGridCtrl(parent), doc_(doc) {
    setObjectName(selection ? QStringLiteral("rulesSelection") : QStringLiteral("grid9150"));
}

QString CRulesView::conditionText(const frontend::RuleCondition& c, const TableHeader& table) {
    QString name, value;
    // An attribute index out of range leaves both name and value empty, giving "(  =  )" or
    // similar.
    if (c.attribute >= 0 && c.attribute < static_cast<int>(table.attributes.size())) {
        const Attribute& a = table.attributes[size_t(c.attribute)];
        name = str(a.name);
        if (a.kind == AttributeKind::Qualitative) {
            const int v = static_cast<int>(c.value);
            // Qualitative values are stored as an index into the attribute's value list; an index
            // out of range shows empty.
            value = v >= 0 && v < a.valueCount() ? str(a.values[size_t(v)]) : QString();
        } else {
            value = realText(c.value);
        }
    }
    // AtLeast gives ">=", AtMost gives "<=", and every other relation gives "=".
    const char* relation = c.relation == rls::Relation::AtLeast  ? " >= "
                           : c.relation == rls::Relation::AtMost ? " <= "
                                                                 : " = ";
    return QStringLiteral("( ") + name + QLatin1String(relation) + value + QStringLiteral(" )");
}

void CRulesView::prepare(int rows) {
    clear();
    setColumns(6);
    setHeadings({QStringLiteral("Id"), QStringLiteral("Conditions"), QStringLiteral("Decision"),
                 QStringLiteral("Confidence level"), QStringLiteral("Cover strength"), QStringLiteral("Cover")});
    setSortKind(0, Integer);
    setSortKind(3, Real);
    setSortKind(4, Integer);
    // Sort kinds are set for the id, confidence and strength columns; the text columns keep the
    // default.
    setRowCount(rows);
}

void CRulesView::fillRow(int row, int number, bool selection) {
    // number is the 1-based rule number, and the row shows it as the id.
    const frontend::Rule& rule = doc_.rules[size_t(number - 1)];
    QStringList conditions;
    // Condition 0 is shown as the decision, so the conditions column joins the others from index 1
    // with " & ".
    for (size_t i = 1; i < rule.conditions.size(); ++i) conditions << conditionText(rule.conditions[i], doc_.table);
    setIntegerCell(row, 0, number, num(number));
    setCell(row, 1, conditions.join(QStringLiteral(" & ")));
    setCell(row, 2, rule.conditions.empty() ? QString() : conditionText(rule.conditions[0], doc_.table));
    setRealCell(row, 3, rule.confidence, realText(rule.confidence));
    auto joined = [](const std::vector<int>& v) {
        QStringList s;
        for (int x : v) s << num(x);
        return s.join(QStringLiteral(", "));
    };
    // Selection mode shows the stored strength and only the positive support. Full mode counts
    // positive plus negative supports and shows both lists, with "-" for an empty one; for
    // example, P {1,4} and N {} give strength 2 and "P: 1, 4;     N: -".
    if (selection) {
        setIntegerCell(row, 4, rule.strength, num(rule.strength));
        setCell(row, 5, joined(rule.positiveSupport));
    } else {
        const int strength = int(rule.positiveSupport.size() + rule.negativeSupport.size());
        setIntegerCell(row, 4, strength, num(strength));
        const QString p = rule.positiveSupport.empty() ? QStringLiteral("-") : joined(rule.positiveSupport);
        const QString n = rule.negativeSupport.empty() ? QStringLiteral("-") : joined(rule.negativeSupport);
        setCell(row, 5, QStringLiteral("P: ") + p + QStringLiteral(";     N: ") + n);
    }
}

void CRulesView::fillAll() {
    prepare(static_cast<int>(doc_.rules.size()));
    for (int i = 0; i < static_cast<int>(doc_.rules.size()); ++i) fillRow(i, i + 1, false);
    resizeColumnsToContents();
}

void CRulesView::fillSelection(const std::vector<int>& ruleNumbers) {
    std::vector<int> valid;
    for (int n : ruleNumbers)
        if (n >= 1 && n <= static_cast<int>(doc_.rules.size())) valid.push_back(n);
    prepare(static_cast<int>(valid.size()));
    for (size_t i = 0; i < valid.size(); ++i) fillRow(int(i), valid[i], true);
    resizeColumnsToContents();
}

CExamplesView::CExamplesView(const CRulesDoc& doc, bool classification, QWidget* parent)
    : CSortGridCtrl(parent), doc_(doc), classification_(classification) {
    setObjectName(classification ? QStringLiteral("grid5664") : QStringLiteral("examplesSelection"));
}

QString CExamplesView::assignmentText(const frontend::ClassificationRecord& r) {
    // A two-part assignment shows a mark and class on each side; any other count shows only the
    // first mark and class.
    if (r.parts == 2)
        return str(r.firstMark) + str(r.firstClass) + QStringLiteral(", ") + str(r.secondClass) + str(r.secondMark);
    return str(r.firstMark) + str(r.firstClass);
}

QString CExamplesView::valueText(const Attribute& a, double v) const {
    // The undefined-number marker shows as "?".
    if (v == kUndefinedNumber) return QStringLiteral("?");
    if (a.kind == AttributeKind::Qualitative) {
        const int code = static_cast<int>(v);
        // A qualitative code indexes the value list; a code out of range shows empty.
        return code >= 0 && code < a.valueCount() ? str(a.values[size_t(code)]) : QString();
    }
    return realText(v);
}

void CExamplesView::prepare(int rows) {
    clear();
    const auto& attributes = doc_.table.attributes;
    const bool hasDecision = doc_.table.decisionAttribute() != nullptr;
    QStringList headings{QStringLiteral("Id")};
    if (hasDecision) headings << QStringLiteral("Orig. Dec.");
    if (classification_) headings << QStringLiteral("Decision") << QStringLiteral("Used Rules");
    // Attribute columns start after Id, the optional original decision and, in classification
    // mode, Decision and Used Rules; fillExample relies on this offset.
    firstValueColumn_ = static_cast<int>(headings.size());
    for (const auto& a : attributes) headings << str(a.name);
    setColumns(static_cast<int>(headings.size()));
    setHeadings(headings);
    setSortKind(0, Integer);
    for (size_t i = 0; i < attributes.size(); ++i) {
        // Integer and continuous attributes sort numerically; the others keep the default sort.
        if (attributes[i].kind == AttributeKind::Integer) setSortKind(firstValueColumn_ + int(i), Integer);
        if (attributes[i].kind == AttributeKind::Continuous) setSortKind(firstValueColumn_ + int(i), Real);
    }
    setRowCount(rows);
}

void CExamplesView::fillExample(int row, int index) {
    const Attribute* decision = doc_.table.decisionAttribute();
    const auto& attributes = doc_.table.attributes;
    // index is 0-based and the id column shows index+1; an unknown index fills only the id cell.
    const bool known = index >= 0 && index < static_cast<int>(doc_.examples.examples.size());
    setIntegerCell(row, 0, index + 1, num(index + 1));
    if (!known) return;
    const Example& e = doc_.examples.examples[size_t(index)];
    // The original decision goes in column 1, the column prepare added when a decision attribute
    // exists, and is shown in bold.
    if (decision) {
        const size_t at = static_cast<size_t>(decision->position);
        QTableWidgetItem* cell = setCell(row, 1, at < e.values.size() ? valueText(*decision, e.values[at].number) : QString());
        QFont f = cell->font();
        f.setWeight(QFont::Bold);
        cell->setFont(f);
    }
    // Stops at whichever is shorter, the attributes or the example's values.
    for (size_t i = 0; i < attributes.size() && i < e.values.size(); ++i) {
        const double v = e.values[i].number;
        const int col = firstValueColumn_ + int(i);
        // An unknown integer ("?") sorts after every known one.
        if (attributes[i].kind == AttributeKind::Integer)
            setIntegerCell(row, col, isUndefinedCell(e, i) ? INT_MAX : static_cast<int>(v), valueText(attributes[i], v));
        else if (attributes[i].kind == AttributeKind::Continuous) setRealCell(row, col, v, valueText(attributes[i], v));
        else setCell(row, col, valueText(attributes[i], v));
    }
}

void CExamplesView::fillClassification() {
    const auto& records = doc_.classification;
    prepare(static_cast<int>(records.size()));
    // The decision column follows the id and, when present, the original decision.
    const int decisionColumn = doc_.table.decisionAttribute() ? 2 : 1;
    for (int k = 0; k < static_cast<int>(records.size()); ++k) {
        // Records correspond to examples by index, so record k is shown with example k.
        fillExample(k, k);
        const auto& r = records[size_t(k)];
        setCell(k, decisionColumn, assignmentText(r));
        QString used;
        for (size_t i = 0; i < r.usedRules.size(); ++i)
            used += i == 0 ? QString::asprintf("%d", r.usedRules[i]) : QString::asprintf(", %d", r.usedRules[i]);
        setCell(k, decisionColumn + 1, used);
    }
    resizeColumnsToContents();
}

void CExamplesView::fillSelection(const std::vector<int>& exampleNumbers, int positiveCount) {
    prepare(static_cast<int>(exampleNumbers.size()));
    for (int row = 0; row < static_cast<int>(exampleNumbers.size()); ++row) {
        // Example numbers are 1-based, and fillExample takes them 0-based.
        fillExample(row, exampleNumbers[size_t(row)] - 1);
        // Rows from positiveCount on belong to the negative support and are drawn in red.
        if (row >= positiveCount)
            for (int c = 0; c < columnCount(); ++c)
                if (QTableWidgetItem* cell = item(row, c)) cell->setForeground(Qt::red);
    }
    resizeColumnsToContents();
}

}  // namespace tessel::gui
