/*
 * Shows a rules document as two grids in a vertical splitter, one of rules and one of examples. In
 * rule mode the rule grid is on top and lists every rule; choosing a rule fills the example grid
 * with its supporting examples, with the negative ones in red. In classification mode the example
 * grid is on top and shows each example's assigned decision and used rules; choosing an example
 * fills the rule grid with those rules. upper_ and lower_ name whichever grid is on top, so focus,
 * printing and selection linking need no mode test. Every fill starts with prepare, which clears
 * the grid and sets its columns, headings and sort kinds.
 */
#include "frontend/gui/rules_view.h"

#include <QSignalBlocker>
#include <QSplitter>
#include <algorithm>
#include <climits>

#include "frontend/gui/view_helpers.h"

namespace tessel::gui {

using frontend::CRulesDoc;
using namespace views;

CRulesFrame::CRulesFrame(std::unique_ptr<CRulesDoc> document, frontend::ProblemFile& owner)
    : ResultSubWindow(std::move(document), owner) {
    splitter_ = new QSplitter(Qt::Vertical, inner_);
    const bool classification = doc().classificationMode;
    rules_ = new CRulesView(doc(), classification, splitter_);
    examples_ = new CExamplesView(doc(), classification, splitter_);
    if (classification) {
        upper_ = examples_;
        lower_ = rules_;
        // The order of addWidget decides which grid sits on top.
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
    // The signal is connected after the first refresh, so the initial fill does not run
    // linkSelection.
    connect(upper_, &QTableWidget::itemSelectionChanged, this, &CRulesFrame::linkSelection);
}

CSortGridCtrl* CRulesFrame::printGrid() const {
    // The lower grid is printed only while it has the focus; otherwise the upper one is.
    return lower_->hasFocus() ? lower_ : upper_;
}

void CRulesFrame::refresh() {
    if (doc().classificationMode) {
        examples_->fillClassification();
        rules_->fillSelection({});
    } else {
        rules_->fillAll();
        examples_->fillSelection({}, 0);
    }
}

// With only two panes, both directions just move the focus to the other grid.
void CRulesFrame::nextPane(bool) { (upper_->hasFocus() ? lower_ : upper_)->setFocus(); }

void CRulesFrame::linkSelection() {
    const int id = selectedId(*upper_);
    // An id below 1 gives nothing to link, and the lower grid keeps its content.
    if (id < 1) return;
    const int row = upper_->currentRow() >= 0 ? upper_->currentRow() : 0;
    {
        // Select the whole row without coming back here.
        QSignalBlocker block(upper_);
        // Collapses the selection to the topmost selected row. For example, cells in rows 4 and 2
        // with current row 4 leave only row 2 selected.
        int first = row;
        for (const QTableWidgetItem* i : upper_->selectedItems()) first = std::min(first, i->row());
        upper_->clearSelection();
        upper_->selectRow(first);
    }
    const CRulesDoc& d = doc();
    if (d.classificationMode) {
        // Ids are 1-based. An id past the end of the list leaves the lower grid unchanged.
        if (id <= static_cast<int>(d.classification.size()))
            rules_->fillSelection(d.classification[static_cast<size_t>(id - 1)].usedRules);
    } else if (id <= static_cast<int>(d.rules.size())) {
        const frontend::Rule& rule = d.rules[static_cast<size_t>(id - 1)];
        // Positive examples come first, so the count of positives marks where the red rows begin.
        // Positives {3, 7} and negative {5} give rows 3, 7, 5, and only the third row is red.
        std::vector<int> chosen = rule.positiveSupport;
        chosen.insert(chosen.end(), rule.negativeSupport.begin(), rule.negativeSupport.end());
        examples_->fillSelection(chosen, static_cast<int>(rule.positiveSupport.size()));
    }
}

// Rules and examples

CRulesView::CRulesView(const CRulesDoc& doc, bool selection, QWidget* parent) : CSortGridCtrl(parent), doc_(doc) {
    setObjectName(selection ? QStringLiteral("rulesSelection") : QStringLiteral("grid9150"));
}

void CRulesView::prepare(int rows) {
    clear();
    // Columns: Id, Conditions, Decision, Confidence, Cover strength, Cover. The cover column holds
    // text lists and is left unsorted.
    setColumns(6);
    setHeadings({QStringLiteral("Id"), QStringLiteral("Conditions"), QStringLiteral("Decision"),
                 QStringLiteral("Confidence level"), QStringLiteral("Cover strength"), QStringLiteral("Cover")});
    setSortKind(0, Integer);
    setSortKind(3, Real);
    setSortKind(4, Integer);
    setSortKind(5, Unsorted);  // lists of example numbers
    setRowCount(rows);
}

void CRulesView::fillRow(int row, int number, bool selection) {
    // number is the 1-based rule number and row is the grid row, which differ once the grid is
    // sorted or filtered.
    const frontend::Rule& rule = doc_.rules[size_t(number - 1)];
    // The texts are the core's, as the tested readers and the tessel command write them.
    setIntegerCell(row, 0, number, num(number));
    setCell(row, 1, str(frontend::premiseText(doc_.table, rule)));
    setCell(row, 2, str(frontend::conclusionText(doc_.table, rule)));
    setRealCell(row, 3, rule.confidence, realText(rule.confidence));
    auto joined = [](const std::vector<int>& v) {
        QStringList s;
        for (int x : v) s << num(x);
        return s.join(QStringLiteral(", "));
    };
    // The selection grid shows the rule's stored strength and only the positive support. The full
    // list counts positive plus negative support: for P {1, 4} and N {} the strength is 2 and the
    // cover reads "P: 1, 4;     N: -".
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
    // Numbers outside 1..rule count are dropped, while order and duplicates are kept. With 5
    // rules, {2, 9, 0, 5} gives rows for rules 2 and 5.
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

void CExamplesView::prepare(int rows) {
    clear();
    const auto& attributes = doc_.table.attributes;
    const bool hasDecision = doc_.table.decisionAttribute() != nullptr;
    QStringList headings{QStringLiteral("Id")};
    if (hasDecision) headings << QStringLiteral("Orig. Dec.");
    if (classification_) headings << QStringLiteral("Decision") << QStringLiteral("Used Rules");
    // The attribute columns start after Id, the optional original decision, and in classification
    // mode Decision and Used Rules. With a decision attribute and classification mode there are
    // four such columns, so firstValueColumn_ is 4 and Used Rules sits at column 3.
    firstValueColumn_ = static_cast<int>(headings.size());
    for (const auto& a : attributes) headings << str(a.name);
    setColumns(static_cast<int>(headings.size()));
    setHeadings(headings);
    setSortKind(0, Integer);
    if (classification_) setSortKind(firstValueColumn_ - 1, Unsorted);  // the used rules, a list
    for (size_t i = 0; i < attributes.size(); ++i) {
        if (attributes[i].kind == AttributeKind::Integer) setSortKind(firstValueColumn_ + int(i), Integer);
        if (attributes[i].kind == AttributeKind::Continuous) setSortKind(firstValueColumn_ + int(i), Real);
    }
    setRowCount(rows);
}

void CExamplesView::fillExample(int row, int index) {
    const Attribute* decision = doc_.table.decisionAttribute();
    const auto& attributes = doc_.table.attributes;
    // index is 0-based and the Id column shows index + 1. An out-of-range index fills only the Id.
    const bool known = index >= 0 && index < static_cast<int>(doc_.examples.examples.size());
    setIntegerCell(row, 0, index + 1, num(index + 1));
    if (!known) return;
    const Example& e = doc_.examples.examples[size_t(index)];
    if (decision) {
        const size_t at = static_cast<size_t>(decision->position);
        // The original decision goes into column 1 in bold. The cell is empty when the example has
        // too few values to reach the decision's position.
        QTableWidgetItem* cell = setCell(row, 1, at < e.values.size() ? str(frontend::valueText(*decision, e.values[at].number)) : QString());
        QFont f = cell->font();
        f.setWeight(QFont::Bold);
        cell->setFont(f);
    }
    // The loop stops at the shorter of the attribute list and the example's values, so a short
    // example leaves its trailing cells empty.
    for (size_t i = 0; i < attributes.size() && i < e.values.size(); ++i) {
        const double v = e.values[i].number;
        const int col = firstValueColumn_ + int(i);
        // An unknown integer ("?") sorts after every known one.
        if (attributes[i].kind == AttributeKind::Integer)
            setIntegerCell(row, col, isUndefinedCell(e, i) ? INT_MAX : static_cast<int>(v), str(frontend::valueText(attributes[i], v)));
        else if (attributes[i].kind == AttributeKind::Continuous) setRealCell(row, col, v, str(frontend::valueText(attributes[i], v)));
        else setCell(row, col, str(frontend::valueText(attributes[i], v)));
    }
}

void CExamplesView::fillClassification() {
    const auto& records = doc_.classification;
    prepare(static_cast<int>(records.size()));
    // The assigned decision goes into column 2 when column 1 holds the original decision, and into
    // column 1 otherwise, matching prepare's layout.
    const int decisionColumn = doc_.table.decisionAttribute() ? 2 : 1;
    for (int k = 0; k < static_cast<int>(records.size()); ++k) {
        // Record k is shown in grid row k together with example k.
        fillExample(k, k);
        const auto& r = records[size_t(k)];
        setCell(k, decisionColumn, str(frontend::assignmentText(r)));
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
        // Example numbers are 1-based, while fillExample takes 0-based indices.
        fillExample(row, exampleNumbers[size_t(row)] - 1);
        // Rows from positiveCount onward are negative support, and all their cells turn red.
        if (row >= positiveCount)
            for (int c = 0; c < columnCount(); ++c)
                if (QTableWidgetItem* cell = item(row, c)) cell->setForeground(Qt::red);
    }
    resizeColumnsToContents();
}


}  // namespace tessel::gui
