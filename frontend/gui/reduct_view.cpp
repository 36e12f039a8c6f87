/*
 * Fills the reducts window's grid from a CReductDoc in one of three modes: the reduct list, the
 * core, and how often each attribute takes part in a reduct. CReductFrame puts the view in its
 * inner main window and adds a three-button mode toolbar that starts on the reduct list. Its
 * refresh calls fill with the current mode. Each call to fill clears the grid and rebuilds its
 * columns, headings and sort kinds. Attribute names from the document are upper-cased before they
 * are compared with the stored reduct and core entries, which are compared as they are.
 */
#include "frontend/gui/reduct_view.h"

#include <algorithm>
#include <cctype>

#include "frontend/gui/view_helpers.h"

namespace tessel::gui {

using frontend::CReductDoc;
using namespace views;

namespace {

std::string upper(std::string s) {
    // Each char goes through unsigned char because passing a negative char value to toupper is
    // undefined.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}


}  // namespace

CReductFrame::CReductFrame(std::unique_ptr<CReductDoc> document, frontend::ProblemFile& owner)
    : ResultSubWindow(std::move(document), owner) {
    // The base holds the document as a ResultDocument; it is cast back to the type the constructor
    // received. The view keeps a reference, which stays valid as long as the frame owns the
    // document.
    view_ = new CReductView(static_cast<const CReductDoc&>(*document_), inner_);
    inner_->setCentralWidget(view_);
    // The initial mode 1 is ReductMode::Reducts, whose value is 1.
    addModeToolbar({QStringLiteral("Reducts"), QStringLiteral("Core"), QStringLiteral("Attributes")}, 1);
    refresh();
}


// Reducts

CReductView::CReductView(const CReductDoc& doc, QWidget* parent) : CSortGridCtrl(parent), doc_(doc) {}

void CReductView::fill(ReductMode mode) {
    const auto& names = doc_.attributeNames;
    const auto& reducts = doc_.reducts.reducts;
    auto contains = [](const std::vector<std::string>& set, const std::string& name) {
        const std::string u = upper(name);
        return std::find(set.begin(), set.end(), u) != set.end();
    };
    clear();
    if (mode == ReductMode::Reducts) {
        // One row per reduct with a 1-based id; the names are listed in attribute order, not in
        // the reduct's own order.
        setColumns(2);
        setHeadings({QStringLiteral("Id"), QStringLiteral("Reduct")});
        setSortKind(0, Integer);
        setRowCount(static_cast<int>(reducts.size()));
        for (size_t r = 0; r < reducts.size(); ++r) {
            QStringList parts;
            for (const auto& n : names)
                if (contains(reducts[r], n)) parts << str(n);
            setIntegerCell(int(r), 0, int(r) + 1, num(int(r) + 1));
            setCell(int(r), 1, parts.join(QStringLiteral(", ")));
        }
    } else if (mode == ReductMode::Core) {
        setColumns(2);
        setHeadings({QString(), QString()});
        setSortable(false);  // one row
        setRowCount(1);
        QStringList parts;
        for (const auto& core : doc_.reducts.attributes) {
            // Each core entry is shown with the attribute's original spelling; an entry that
            // matches no attribute is shown as stored.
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
        // Every attribute but the last is listed; with no attributes the count clamps to 0 rather
        // than going negative.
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
                // Bold when the attribute is in every reduct, italic when it is in none; an empty
                // reduct list makes every count 0, so every row is italic.
                if (!reducts.empty() && occurrence == int(reducts.size())) f.setWeight(QFont::Bold);
                else if (occurrence == 0) f.setItalic(true);
                cell->setFont(f);
            }
        }
    }
    resizeColumnsToContents();
}

}  // namespace tessel::gui
