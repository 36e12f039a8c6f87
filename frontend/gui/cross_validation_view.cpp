/*
 * The frame lays out a scrollable page for a cross-validation document: a heading, the settings,
 * the confusion matrix of all folds with its legend, totals and overall accuracy, and a grid with
 * one row per fold. Print and Close buttons sit below the scroll area. refresh rewrites everything
 * from the document, but sets only the heading and settings when the document has no total. html
 * rebuilds the same content from the widgets' current texts, so it follows the last refresh, and
 * print renders that HTML through a QTextDocument.
 */
#include "frontend/gui/cross_validation_view.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QTextDocument>
#include <QVBoxLayout>

#include "frontend/gui/confusion_dialog.h"
#include "frontend/gui/view_helpers.h"

namespace tessel::gui {

using frontend::CCrossValidationDoc;
using frontend::ConfusionSummary;
using frontend::percentText;
using namespace views;

namespace {

// A grid as tall as its rows, so that the page scrolls rather than the grid.
void fitHeight(CSortGridCtrl* grid) {
    // The height is the header, the frame on both sides, every row, and 2 more. With the vertical
    // scroll bar off, only the page scrolls, never the grid.
    int h = grid->horizontalHeader()->height() + 2 * grid->frameWidth();
    for (int r = 0; r < grid->rowCount(); ++r) h += grid->rowHeight(r);
    grid->setFixedHeight(h + 2);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Correct and incorrect may be fractional and show one decimal; every share shows two. Each
// two-argument arg fills two placeholders at once.
QString totalsText(const ConfusionSummary& s) {
    return QStringLiteral("Examples: %1    Correct: %2 (%3)    Incorrect: %4 (%5)    Unclassified: %6 (%7)    "
                          "Ambiguous: %8 (%9)")
        .arg(s.sampleSize)
        .arg(str(formatFixed(s.correct, 1)), str(percentText(s.share(s.correct), 2)))
        .arg(str(formatFixed(s.incorrect, 1)), str(percentText(s.share(s.incorrect), 2)))
        .arg(s.unclassified)
        .arg(str(percentText(s.share(s.unclassified), 2)))
        .arg(s.ambiguous)
        .arg(str(percentText(s.share(s.ambiguous), 2)));
}

QString escaped(const std::string& s) { return str(s).toHtmlEscaped(); }

}  // namespace

CCrossValidationFrame::CCrossValidationFrame(std::unique_ptr<CCrossValidationDoc> document,
                                             frontend::ProblemFile& owner)
    : ResultSubWindow(std::move(document), owner) {
    setObjectName(QStringLiteral("CrossValidationSummary"));
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setSpacing(10);

    heading_ = new QLabel(page);
    QFont big = heading_->font();
    // The enlarged bold font is shared by the heading and the overall accuracy line.
    big.setPointSizeF(big.pointSizeF() * 1.25);
    big.setBold(true);
    heading_->setFont(big);
    heading_->setWordWrap(true);
    layout->addWidget(heading_);

    auto* settingsBox = new QGroupBox(QStringLiteral("Settings"), page);
    settings_ = new QLabel(settingsBox);
    settings_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    (new QVBoxLayout(settingsBox))->addWidget(settings_);
    layout->addWidget(settingsBox);

    auto* matrixBox = new QGroupBox(QStringLiteral("Confusion matrix of all folds (rows: original class, columns: assigned class)"), page);
    auto* matrixLayout = new QVBoxLayout(matrixBox);
    matrix_ = new CSortGridCtrl(matrixBox);
    matrix_->setObjectName(QStringLiteral("crossValidationMatrix"));
    matrixLayout->addWidget(matrix_);
    legend_ = new QLabel(QString::fromLatin1(frontend::kConfusionCellLegend) +
                             QStringLiteral(" In brackets: m as a share of the row. Accuracy: the share of a "
                                            "class's examples assigned to that class alone."),
                         matrixBox);
    legend_->setWordWrap(true);
    matrixLayout->addWidget(legend_);
    totals_ = new QLabel(matrixBox);
    totals_->setWordWrap(true);
    matrixLayout->addWidget(totals_);
    accuracy_ = new QLabel(matrixBox);
    accuracy_->setFont(big);
    matrixLayout->addWidget(accuracy_);
    layout->addWidget(matrixBox);

    auto* foldBox = new QGroupBox(QStringLiteral("Folds"), page);
    folds_ = new CSortGridCtrl(foldBox);
    folds_->setObjectName(QStringLiteral("crossValidationFolds"));
    (new QVBoxLayout(foldBox))->addWidget(folds_);
    layout->addWidget(foldBox);
    layout->addStretch(1);

    // The scroll area resizes the page to its width, so the labels wrap instead of scrolling
    // sideways.
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);

    // The buttons sit outside the scroll area, so they stay visible however far the page is
    // scrolled.
    auto* outer = new QWidget(inner_);
    auto* outerLayout = new QVBoxLayout(outer);
    outerLayout->setContentsMargins(0, 0, 0, 0);
    outerLayout->addWidget(scroll, 1);
    auto* buttons = new QDialogButtonBox(outer);
    printButton_ = buttons->addButton(QStringLiteral("&Print..."), QDialogButtonBox::ActionRole);
    closeButton_ = buttons->addButton(QDialogButtonBox::Close);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(10, 4, 10, 10);
    buttonRow->addWidget(buttons);
    outerLayout->addLayout(buttonRow);
    // Printing happens only when the print dialog is accepted.
    connect(printButton_, &QPushButton::clicked, this, [this] {
        QPrinter printer;
        QPrintDialog dlg(&printer, this);
        if (dlg.exec() == QDialog::Accepted) print(&printer);
    });
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    inner_->setCentralWidget(outer);
    // refresh runs last because it writes into every widget created above.
    refresh();
}

// With w=1000 and h=800 the window spans (100,0) to (900,799): the middle 80% of the width and the
// full height.
QRect CCrossValidationFrame::placement(int w, int h) const {
    return QRect(QPoint(w / 10, 0), QPoint(9 * w / 10, h - 1));
}

void CCrossValidationFrame::refresh() {
    const CCrossValidationDoc& d = doc();
    // The heading shows only the file name; the tooltip carries the full path.
    heading_->setText(QStringLiteral("10-fold cross-validation of %1").arg(QFileInfo(str(d.problemPath)).fileName()));
    heading_->setToolTip(str(d.problemPath));
    // With no recorded settings a note takes their place. The results file, and a note when the
    // run ended early, are always appended.
    QString settings = d.settings.empty() ? QStringLiteral("Not recorded in the results file.") : str(d.settings).trimmed();
    settings += QStringLiteral("\nResults file: ") + str(d.resultFile);
    if (!d.completed) settings += QStringLiteral("\nThe run ended early: the totals add up the folds it finished.");
    settings_->setText(settings);

    // Without a total, the matrix, totals, accuracy and folds are not touched and keep their
    // earlier contents.
    if (!d.total) return;
    const ConfusionSummary s = frontend::summarize(*d.total);
    fillConfusionGrid(*matrix_, s);
    fitHeight(matrix_);
    totals_->setText(totalsText(s));
    accuracy_->setText(QStringLiteral("Overall accuracy: %1    (classification error %2)")
                           .arg(str(percentText(s.accuracy, 2)), str(formatFixed(s.overallError))));

    folds_->clear();
    folds_->setColumns(5);
    folds_->setHeadings({QStringLiteral("Fold"), QStringLiteral("Examples"), QStringLiteral("Correct"),
                         QStringLiteral("Accuracy"), QStringLiteral("Unclassified")});
    // Fold, examples and unclassified sort as integers; correct and accuracy sort as reals.
    folds_->setSortKind(0, CSortGridCtrl::Integer);
    folds_->setSortKind(1, CSortGridCtrl::Integer);
    folds_->setSortKind(2, CSortGridCtrl::Real);
    folds_->setSortKind(3, CSortGridCtrl::Real);
    folds_->setSortKind(4, CSortGridCtrl::Integer);
    folds_->setRowCount(static_cast<int>(d.folds.size()));
    // Each fold is summarized on its own, and row k shows fold k+1.
    for (size_t k = 0; k < d.folds.size(); ++k) {
        const ConfusionSummary f = frontend::summarize(d.folds[k]);
        const int row = static_cast<int>(k);
        folds_->setIntegerCell(row, 0, row + 1, QString::number(row + 1));
        folds_->setIntegerCell(row, 1, f.sampleSize, QString::number(f.sampleSize));
        folds_->setRealCell(row, 2, f.correct, str(formatFixed(f.correct, 1)));
        folds_->setRealCell(row, 3, f.accuracy, str(percentText(f.accuracy, 2)));
        folds_->setIntegerCell(row, 4, f.unclassified, QString::number(f.unclassified));
        // Every column except the fold number is right-aligned.
        for (int c = 1; c < 5; ++c) folds_->item(row, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    folds_->resizeColumnsToContents();
    // fitHeight runs after the columns are sized, so the row heights it adds up are final.
    fitHeight(folds_);
}

QString CCrossValidationFrame::html() const {
    const CCrossValidationDoc& d = doc();
    // Newlines in the settings become <br> after escaping, so the line breaks survive in HTML.
    QString h = QStringLiteral("<h2>") + heading_->text().toHtmlEscaped() + QStringLiteral("</h2><p>") +
                settings_->text().toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
                QStringLiteral("</p>");
    // This mirrors refresh: without a total, only the heading and settings are printed.
    if (!d.total) return h;
    const ConfusionSummary s = frontend::summarize(*d.total);
    // The column headings come from the summary, while the body copies the matrix grid's cell
    // texts, so the table matches what the grid shows.
    h += QStringLiteral("<h3>Confusion matrix of all folds</h3><table border=1 cellpadding=4 cellspacing=0><tr><th></th>");
    for (const auto& c : s.classes) h += QStringLiteral("<th>") + escaped(c.name) + QStringLiteral("</th>");
    h += QStringLiteral("<th>Accuracy</th></tr>");
    for (int r = 0; r < matrix_->rowCount(); ++r) {
        h += QStringLiteral("<tr>");
        // Column 0, the class name, becomes a header cell; the figures are right-aligned.
        for (int c = 0; c < matrix_->columnCount(); ++c)
            h += (c == 0 ? QStringLiteral("<th>") : QStringLiteral("<td align=right>")) +
                 matrix_->text(r, c).toHtmlEscaped() + (c == 0 ? QStringLiteral("</th>") : QStringLiteral("</td>"));
        h += QStringLiteral("</tr>");
    }
    h += QStringLiteral("</table><p>") + legend_->text().toHtmlEscaped() + QStringLiteral("</p><p>") +
         totals_->text().toHtmlEscaped() + QStringLiteral("</p><p><b>") + accuracy_->text().toHtmlEscaped() +
         QStringLiteral("</b></p><h3>Folds</h3><table border=1 cellpadding=4 cellspacing=0><tr>");
    // The fold headings are read back from the grid's header items, so they match the headings set
    // in refresh.
    for (int c = 0; c < folds_->columnCount(); ++c)
        h += QStringLiteral("<th>") + folds_->horizontalHeaderItem(c)->text().toHtmlEscaped() + QStringLiteral("</th>");
    h += QStringLiteral("</tr>");
    for (int r = 0; r < folds_->rowCount(); ++r) {
        h += QStringLiteral("<tr>");
        for (int c = 0; c < folds_->columnCount(); ++c)
            h += QStringLiteral("<td align=right>") + folds_->text(r, c).toHtmlEscaped() + QStringLiteral("</td>");
        h += QStringLiteral("</tr>");
    }
    return h + QStringLiteral("</table>");
}

void CCrossValidationFrame::print(QPrinter* printer) {
    // The HTML lays out as one flowing text, so print follows html() exactly.
    QTextDocument text;
    text.setHtml(html());
    text.print(printer);
}

}  // namespace tessel::gui
