// The grid of every result view and of the confusion matrix dialog: a table whose rows sort when
// a column heading is clicked, by text, by a real number or by an integer kept beside the text.
#pragma once

#include <QString>
#include <QTableWidget>
#include <functional>
#include <vector>

class QPainter;
class QPrinter;

namespace tessel::gui {

class CSortGridCtrl : public QTableWidget {
    Q_OBJECT
public:
    // Unsorted: a click on the heading changes nothing (the column's order is its meaning).
    enum SortKind { Text = 0, Real = 1, Integer = 2, Unsorted = 3 };

    explicit CSortGridCtrl(QWidget* parent = nullptr);

    // Sets the number of columns; every column sorts by text again.
    void setColumns(int count);
    void setSortKind(int column, SortKind kind);
    // Every column sorts by text (true) or none sorts (false).
    void setSortable(bool sortable);
    SortKind sortKind(int column) const;
    // The headings of the fixed first row (sort keys are taken from the cells below it).
    void setHeadings(const QStringList& headings);

    // A cell with its text and, for the numeric sort kinds, the number it sorts by.
    QTableWidgetItem* setCell(int row, int column, const QString& text);
    QTableWidgetItem* setIntegerCell(int row, int column, int value, const QString& text);
    QTableWidgetItem* setRealCell(int row, int column, double value, const QString& text);
    QString text(int row, int column) const;

    // What a click on the heading of a column does: the same column flips the direction, another
    // one sorts ascending; an unsorted column stays as it is.
    void sortOnColumn(int column);
    int sortColumn() const { return sortColumn_; }
    bool ascending() const { return ascending_; }

    // Prints the grid, headings repeated on every page, with the footer "Page %d of %d".
    void print(QPrinter* printer);
    // The same on any painter whose viewport is one page; newPage is called between pages.
    void paintPages(QPainter& painter, const std::function<void()>& newPage);
    // The pages the grid needs on a page of that size (in device pixels), for the footer.
    int pageCount(int pageHeight, int rowHeight) const;

signals:
    void sorted(int column);

private:
    std::vector<SortKind> kinds_;
    int sortColumn_ = -1;
    bool ascending_ = true;
};

// The whole row of the current cell is selected, and its first cell (the Id) read.
int selectedId(const CSortGridCtrl& grid);

}  // namespace tessel::gui
