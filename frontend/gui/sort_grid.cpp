/*
 * Implements a QTableWidget whose rows are reordered by hand when a heading is clicked. Each
 * column has a sort kind in kinds_, and numeric cells keep their number under kKeyRole beside the
 * text they show. sortOnColumn takes every item out, stable-sorts whole rows, puts them back and
 * restores the selection with signals blocked before it emits sorted. setColumns must come before
 * setSortKind, since it resets every kind to Text and forgets the last sort column. Printing
 * splits the rows into pages that repeat the headings and carry a footer, and pageCount and
 * paintPages share the same rows-per-page formula.
 */
#include "frontend/gui/sort_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPrinter>
#include <QSignalBlocker>
#include <algorithm>

namespace tessel::gui {

namespace {
// The role under which setIntegerCell and setRealCell keep the sort key. Qt::UserRole is the first
// role left for application data, so the key never overwrites the displayed text.
constexpr int kKeyRole = Qt::UserRole;
}

CSortGridCtrl::CSortGridCtrl(QWidget* parent) : QTableWidget(parent) {
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(18);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    // Several rows may be chosen at once; selectedId then reads the topmost of them.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The grids show result files; what is typed into a cell would be saved nowhere.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Heading clicks are the only way rows get reordered: Qt's own sorting stays at its default of
    // off, so the order is whatever sortOnColumn last made.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &CSortGridCtrl::sortOnColumn);
}

void CSortGridCtrl::setColumns(int count) {
    setColumnCount(count);
    // One kind per column, all Text, so kinds_ always has as many entries as the last setColumns
    // gave columns.
    kinds_.assign(static_cast<size_t>(count), Text);
    // Forgetting the sort column means the next click on any column sorts ascending, even the
    // column clicked last.
    sortColumn_ = -1;
    ascending_ = true;
}

void CSortGridCtrl::setSortKind(int column, SortKind kind) {
    // Columns outside kinds_ are ignored, so a kind set before setColumns is silently lost.
    if (column >= 0 && column < static_cast<int>(kinds_.size())) kinds_[static_cast<size_t>(column)] = kind;
}

// Keeps the number of entries; true also turns Integer and Real columns back into Text.
void CSortGridCtrl::setSortable(bool sortable) { kinds_.assign(kinds_.size(), sortable ? Text : Unsorted); }

CSortGridCtrl::SortKind CSortGridCtrl::sortKind(int column) const {
    // A column beyond kinds_, for example one added by setColumnCount alone, sorts as text.
    return column >= 0 && column < static_cast<int>(kinds_.size()) ? kinds_[static_cast<size_t>(column)] : Text;
}

void CSortGridCtrl::setHeadings(const QStringList& headings) { setHorizontalHeaderLabels(headings); }

QTableWidgetItem* CSortGridCtrl::setCell(int row, int column, const QString& text) {
    auto* cell = new QTableWidgetItem(text);
    setItem(row, column, cell);
    return cell;
}

// The shown text and the key may differ; only the key decides an Integer sort, so a cell can show
// any text and still sort by its number.
QTableWidgetItem* CSortGridCtrl::setIntegerCell(int row, int column, int value, const QString& text) {
    QTableWidgetItem* cell = setCell(row, column, text);
    cell->setData(kKeyRole, value);
    return cell;
}

QTableWidgetItem* CSortGridCtrl::setRealCell(int row, int column, double value, const QString& text) {
    QTableWidgetItem* cell = setCell(row, column, text);
    cell->setData(kKeyRole, value);
    return cell;
}

// A cell that was never set reads as an empty string, which the printing and the tests rely on.
QString CSortGridCtrl::text(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

void CSortGridCtrl::sortOnColumn(int column) {
    if (column < 0 || column >= columnCount() || sortKind(column) == Unsorted) return;
    // The same column flips the direction, another one starts ascending: clicks on 1, 1, 2 give
    // ascending, descending, ascending.
    ascending_ = column == sortColumn_ ? !ascending_ : true;
    sortColumn_ = column;

    // Every path from here to the end reaches restoreOverrideCursor, so the cursor push and pop
    // stay paired.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The selection follows its cells, so that a chosen row stays the one the linked pane shows.
    const QList<QTableWidgetItem*> chosen = selectedItems();
    // Items keep their identity while they move, so these pointers find the chosen cells again at
    // their new rows.
    QTableWidgetItem* current = currentItem();
    const int rows = rowCount(), cols = columnCount();
    // Taking every item leaves the table empty, so putting them back with setItem replaces nothing
    // and no item is deleted on the way.
    std::vector<std::vector<QTableWidgetItem*>> table(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) table[static_cast<size_t>(r)].push_back(takeItem(r, c));

    const SortKind kind = sortKind(column);
    // A missing cell compares as empty text or as 0, so short rows still sort without a null
    // dereference.
    auto compare = [&](const std::vector<QTableWidgetItem*>& a, const std::vector<QTableWidgetItem*>& b) {
        const QTableWidgetItem* x = a[static_cast<size_t>(column)];
        const QTableWidgetItem* y = b[static_cast<size_t>(column)];
        int result = 0;
        if (kind == Text) {
            result = QString::compare(x ? x->text() : QString(), y ? y->text() : QString());
        } else if (kind == Integer) {
            long long p = x ? x->data(kKeyRole).toLongLong() : 0, q = y ? y->data(kKeyRole).toLongLong() : 0;
            result = p < q ? -1 : p > q ? 1 : 0;
        } else {
            double p = x ? x->data(kKeyRole).toDouble() : 0, q = y ? y->data(kKeyRole).toDouble() : 0;
            result = p < q ? -1 : p > q ? 1 : 0;
        }
        // Descending reverses the comparison instead of negating it, so equal keys compare false
        // both ways and stable_sort keeps their previous order.
        return ascending_ ? result < 0 : result > 0;
    };
    // Stable: rows with equal keys keep their present order, so a sort on one column and then
    // another leaves the first order among ties.
    std::stable_sort(table.begin(), table.end(), compare);

    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) setItem(r, c, table[static_cast<size_t>(r)][static_cast<size_t>(c)]);
    {
        // The same cells stay chosen: nothing for the listeners to refill.
        QSignalBlocker block(this);
        clearSelection();
        // NoUpdate moves the current cell without changing the selection that the loop below
        // rebuilds.
        if (current) setCurrentItem(current, QItemSelectionModel::NoUpdate);
        for (QTableWidgetItem* cell : chosen) cell->setSelected(true);
    }
    viewport()->update();
    QApplication::restoreOverrideCursor();
    // Emitted once, after the blocker is gone, so listeners hear about the new order but not about
    // the selection changes.
    emit sorted(column);
}

int CSortGridCtrl::pageCount(int pageHeight, int rowHeight) const {
    // Three rows go to the heading row and the footer: a 400-pixel page with 20-pixel rows holds
    // 17 rows, so 40 rows need 3 pages. There is always at least one row per page and one page,
    // even for an empty grid.
    int perPage = std::max(1, pageHeight / std::max(1, rowHeight) - 3);  // heading row and footer
    return std::max(1, (rowCount() + perPage - 1) / perPage);
}

void CSortGridCtrl::print(QPrinter* printer) {
    QPainter painter;
    // If the printer cannot start, nothing is printed and nothing is reported.
    if (!painter.begin(printer)) return;
    paintPages(painter, [printer] { printer->newPage(); });
    painter.end();
}

void CSortGridCtrl::paintPages(QPainter& painter, const std::function<void()>& newPage) {
    const QRect page = painter.viewport();
    const QFontMetrics metrics = painter.fontMetrics();
    // The row height follows the printer's font plus 6 pixels of padding, so it differs between
    // devices.
    const int rowHeight = metrics.height() + 6;
    // This must stay the same formula as in pageCount, or the footer's page total would disagree
    // with the pages drawn.
    const int perPage = std::max(1, page.height() / rowHeight - 3);
    const int pages = pageCount(page.height(), rowHeight);

    // Column widths as on screen, scaled to the page when the grid is wider than it.
    std::vector<int> widths;
    int total = 0;
    for (int c = 0; c < columnCount(); ++c) {
        // Hidden or very narrow columns still get 20 pixels on paper.
        widths.push_back(std::max(columnWidth(c), 20));
        total += widths.back();
    }
    // Only grids wider than the page shrink: a total of 800 on a 600-wide page gives 0.75, and
    // narrower grids keep their screen widths.
    const double scale = total > page.width() && total > 0 ? double(page.width()) / total : 1.0;

    // Each call sets the painter's font to bold or not before drawing a whole row, so the state
    // leaks into whatever is drawn next.
    auto drawRow = [&](int y, auto cellText, bool bold) {
        QFont f = painter.font();
        f.setBold(bold);
        painter.setFont(f);
        int x = 0;
        for (int c = 0; c < columnCount(); ++c) {
            // Widths are truncated after scaling, so the scaled columns can end a few pixels short
            // of the page edge.
            int w = static_cast<int>(widths[static_cast<size_t>(c)] * scale);
            QRect cell(x, y, w, rowHeight);
            painter.drawRect(cell);
            painter.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, cellText(c));
            x += w;
        }
    };

    for (int p = 0; p < pages; ++p) {
        // The callback runs between pages only, so n pages give n - 1 calls.
        if (p > 0) newPage();
        int y = 0;
        drawRow(y, [&](int c) { return horizontalHeaderItem(c) ? horizontalHeaderItem(c)->text() : QString(); }, true);
        y += rowHeight;
        // Page p holds rows p * perPage up to, but not including, (p + 1) * perPage, and the last
        // page stops at rowCount.
        for (int r = p * perPage; r < std::min(rowCount(), (p + 1) * perPage); ++r) {
            drawRow(y, [&](int c) { return text(r, c); }, false);
            y += rowHeight;
        }
        // On a page with no body rows the last font set was the bold heading, so the footer's font
        // is reset here.
        QFont f = painter.font();
        f.setBold(false);
        painter.setFont(f);
        painter.drawText(QRect(0, page.height() - rowHeight, page.width(), rowHeight), Qt::AlignCenter,
                         QString::asprintf("Page %d of %d", p + 1, pages));
    }
}

// Takes the topmost row among the chosen cells, else the current row. It returns -1 when there is
// no row or when the first column's text is not an integer.
int selectedId(const CSortGridCtrl& grid) {
    const QList<QTableWidgetItem*> chosen = grid.selectedItems();
    int row = grid.currentRow();
    if (!chosen.isEmpty()) {
        row = chosen.first()->row();
        for (const QTableWidgetItem* i : chosen) row = std::min(row, i->row());
    }
    if (row < 0) return -1;
    bool ok = false;
    int id = grid.text(row, 0).toInt(&ok);
    return ok ? id : -1;
}

}  // namespace tessel::gui
