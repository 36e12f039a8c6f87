// The front-end driven as a person would: menus, tree, dialogs answered as they come up, and the
// grids of the result windows read back. Runs on the offscreen platform.
#include <QCheckBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QPaintEngine>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QStatusBar>
#include <QTextBrowser>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <QRegularExpression>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "frontend/core/confusion_matrix.h"
#include "frontend/gui/confusion_dialog.h"
#include "frontend/gui/dialogs.h"
#include "frontend/gui/main_frame.h"
#include "frontend/gui/project_window.h"
#include "frontend/gui/result_views.h"
#include "frontend/gui/sort_grid.h"
#include "frontend/gui/text_editor.h"
#include "testsupport/comma_locale.h"
#include "dialog_driver.h"

using namespace tessel::gui;
using tessel::frontend::Command;
using tessel::frontend::ItemId;

namespace {

// A page that keeps the texts painted on it instead of pixels.
class TextPage : public QPaintDevice {
public:
    // Every string the engine was asked to draw as text, in drawing order.
    QStringList texts;
    // The engine is mutable, so this const accessor can hand QPainter an engine that appends to
    // texts.
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    // A 600 by 400 page at 96 dots per inch. paintPages takes the page height from the viewport,
    // so this height decides how many of the 40 test rows fit on one page.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return 600;
        case PdmHeight: return 400;
        case PdmWidthMM: return 159;
        case PdmHeightMM: return 106;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return 1 << 24;
        case PdmDevicePixelRatio: return 1;
        // Any metric not listed falls back to QPaintDevice's own answer.
        default: return QPaintDevice::metric(m);
        }
    }

private:
    struct Engine : QPaintEngine {
        // Claiming every feature keeps QPainter from substituting its own emulation, so text
        // reaches drawTextItem as text items.
        explicit Engine(QStringList& out) : QPaintEngine(AllFeatures), out(out) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawRects(const QRectF*, int) override {}
        void drawRects(const QRect*, int) override {}
        // The only method that records anything; rectangles and other shapes are dropped.
        void drawTextItem(const QPointF&, const QTextItem& item) override { out << item.text(); }
        Type type() const override { return User; }
        QStringList& out;
    };
    // texts is declared before engine_, so it already exists when the engine binds its reference
    // to it.
    mutable Engine engine_{texts};
};

QString sourceFile(const char* relative) { return QStringLiteral(TESSEL_SOURCE_DIR "/") + QLatin1String(relative); }

// One column read from top to bottom, with empty strings for missing cells.
QStringList rowTexts(const CSortGridCtrl* grid, int column) {
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) out << grid->text(r, column);
    return out;
}

// Trailing empty cells are dropped, so rows of grids with many columns compare against short
// expected lists.
QStringList rowOf(const CSortGridCtrl* grid, int row) {
    QStringList out;
    for (int c = 0; c < grid->columnCount(); ++c) out << grid->text(row, c);
    while (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
    return out;
}

QStringList headings(const CSortGridCtrl* grid) {
    QStringList out;
    for (int c = 0; c < grid->columnCount(); ++c)
        out << (grid->horizontalHeaderItem(c) ? grid->horizontalHeaderItem(c)->text() : QString());
    return out;
}

// Answer for the consistency-level dialog. If another window came up instead, the test fails and
// names that window's title.
DialogDriver::Answer level(const QString& value) {
    return [value](QWidget* w) {
        auto* d = qobject_cast<CConsistencyLevelDlg*>(w);
        QVERIFY2(d, qPrintable(w->windowTitle()));
        d->levelField()->setText(value);
        d->accept();
    };
}

// false checks the certain button; every call in these tests passes false.
DialogDriver::Answer ruleType(bool possible) {
    return [possible](QWidget* w) {
        auto* d = qobject_cast<CRuleTypeDlg*>(w);
        QVERIFY2(d, qPrintable(w->windowTitle()));
        (possible ? d->possibleButton() : d->certainButton())->setChecked(true);
        d->accept();
    };
}

// Both limits go in as text, so the dialog's own parsing and range checks are what get exercised.
DialogDriver::Answer limits(const QString& length, const QString& strength) {
    return [=](QWidget* w) {
        auto* d = qobject_cast<CRuleLimitsDlg*>(w);
        QVERIFY2(d, qPrintable(w->windowTitle()));
        d->lengthField()->setText(length);
        d->strengthField()->setText(strength);
        d->accept();
    };
}

// QTRY keeps the event loop running, and with it the driver's timer, until every planned answer
// has been used or 20 seconds pass.
void wait(const DialogDriver& driver) {
    QTRY_VERIFY_WITH_TIMEOUT(driver.allUsed(), 20000);
}

// Result windows of one type, in the area's list order; value(0) on an empty list gives nullptr,
// which the tests check.
template <class T>
QList<T*> windowsOf(CMainFrame& frame) {
    QList<T*> out;
    for (QMdiSubWindow* w : frame.mdiArea()->subWindowList())
        if (auto* t = qobject_cast<T*>(w)) out << t;
    return out;
}

// Pictures are written under the build directory with the given name, one file per call, replacing
// any earlier one.
void shoot(QWidget* w, const QString& name) {
    // Pending layouts first, as a running program would have done them before painting.
    QCoreApplication::processEvents();
    QDir().mkpath(QStringLiteral(TESSEL_BUILD_DIR "/screenshots"));
    w->grab().save(QStringLiteral(TESSEL_BUILD_DIR "/screenshots/") + name + QStringLiteral(".png"));
}

}  // namespace

// QTest runs the private slots in the order they are declared. They share work_, students_ and the
// settings under the temporary config folder, so a test that changes a setting puts it back or
// calls useBuiltModules.
class GuiTest : public QObject {
    Q_OBJECT

private:
    // A scratch folder that is also the current directory; it is removed with the test object.
    QTemporaryDir work_;
    // A copy of the example table, so result files written beside it never land in the source
    // tree.
    QString students_;

    // The modules of this build, whatever earlier tests stored.
    void useBuiltModules(CMainFrame& frame) {
        // Removing the whole Pathnames group before readSettings makes every module path fall back
        // to its default.
        QSettings(CMainFrame::kOrganization, CMainFrame::kApplication).remove(QStringLiteral("Pathnames"));
        frame.readSettings();
    }

    // A result of 0 means there is no root with that path, which the tests check as root != 0.
    ItemId rootOf(CChildFrame* p, const QString& path) {
        return p->tree().findRoot(path.toStdString());
    }
    ItemId childOf(CChildFrame* p, ItemId root, const QString& name) {
        return p->tree().findChild(root, name.toStdString());
    }
    QStringList childTexts(CChildFrame* p, ItemId root) {
        QStringList out;
        for (ItemId c : p->tree().item(root)->children) out << QString::fromStdString(p->tree().text(c));
        return out;
    }
    // The item is selected before the check because which commands are enabled depends on the
    // selection; ItemId 0 stands for nothing selected.
    void command(CMainFrame& frame, CChildFrame* p, ItemId item, Command c) {
        frame.activateProject(p);
        p->view()->selectId(item);
        QVERIFY2(frame.action(c)->isEnabled(), qPrintable(frame.action(c)->text()));
        frame.action(c)->trigger();
    }

private slots:
    void initTestCase() {
        QVERIFY(work_.isValid());
        // The result readers write their scratch files into the current directory, so they go to
        // the temporary folder too.
        QVERIFY(QDir::setCurrent(work_.path()));  // the readers' scratch files land here
        students_ = work_.filePath(QStringLiteral("students.isf"));
        QVERIFY(QFile::copy(sourceFile("data/examples/students.isf"), students_));
    }

    void sortGridSortsByItsThreeKinds() {
        CSortGridCtrl grid;
        grid.setColumns(3);
        grid.setSortKind(1, CSortGridCtrl::Integer);
        grid.setSortKind(2, CSortGridCtrl::Real);
        // Both arrays are out of order for text, integer and real sorting alike, so every case
        // below changes the order.
        const int ids[] = {10, 2, 33, 1};
        const double reals[] = {0.5, 0.25, 1e-3, 2};
        grid.setRowCount(4);
        for (int r = 0; r < 4; ++r) {
            grid.setCell(r, 0, QString::number(ids[r]));
            grid.setIntegerCell(r, 1, ids[r], QString::number(ids[r]));
            grid.setRealCell(r, 2, reals[r], QString::asprintf("%g", reals[r]));
        }
        struct Case { int column; QStringList expected; };
        // The cases run one after another on the same grid, so each click continues from the
        // previous order and direction. The real column ascending gives 0.001, 0.25, 0.5, 2, that
        // is ids 33, 2, 10, 1, and a second click gives the reverse.
        const Case cases[] = {
            {0, {"1", "10", "2", "33"}},              // text: "10" before "2"
            {1, {"1", "2", "10", "33"}},              // integer: 2 before 10
            {1, {"33", "10", "2", "1"}},              // same column again: reversed
            {2, {"33", "2", "10", "1"}},              // real: 0.001, 0.25, 0.5, 2
            {2, {"1", "10", "2", "33"}},
        };
        for (const Case& c : cases) {
            grid.sortOnColumn(c.column);
            QCOMPARE(rowTexts(&grid, 0), c.expected);
        }
        // A chosen row moves with its cells.
        grid.selectRow(2);  // "2"
        // A different column from the last one, so the sort is ascending: 1, 2, 10, 33, and the
        // chosen row moves to row 1.
        grid.sortOnColumn(1);
        QCOMPARE(rowTexts(&grid, 0), (QStringList{"1", "2", "10", "33"}));
        QCOMPARE(grid.currentRow(), 1);
        // Three cells, one per column, all in the row that moved.
        QCOMPARE(grid.selectedItems().size(), 3);
        for (const QTableWidgetItem* cell : grid.selectedItems()) QCOMPARE(cell->row(), 1);
        // Resetting the columns makes every column a text column again.
        grid.setColumns(3);
        QCOMPARE(grid.sortKind(1), CSortGridCtrl::Text);
        // A click on the heading sorts as well.
        grid.setSortKind(1, CSortGridCtrl::Integer);
        // The click lands 5 pixels inside the second heading. setColumns cleared the sort column,
        // so a single click records column 1.
        QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(grid.horizontalHeader()->sectionViewportPosition(1) + 5, 5));
        QCOMPARE(grid.sortColumn(), 1);
    }

    void gridPrintsHeadingsAndPageFooters() {
        CSortGridCtrl grid;
        grid.setColumns(2);
        grid.setHeadings({QStringLiteral("Id"), QStringLiteral("Reduct")});
        grid.setRowCount(40);
        // Only the first column is filled, and the second heading still prints on every page.
        for (int r = 0; r < 40; ++r) grid.setCell(r, 0, QString::number(r + 1));
        TextPage page;
        QPainter painter(&page);
        int newPages = 0;
        grid.paintPages(painter, [&] { ++newPages; });
        painter.end();
        // Footers are the only texts that start with "Page ", since the body holds only numbers
        // and the headings.
        const QStringList footers = page.texts.filter(QRegularExpression(QStringLiteral("^Page ")));
        const int pages = int(footers.size());
        QVERIFY2(pages > 1, qPrintable(footers.join('|')));
        // One newPage call between each pair of pages, none before the first.
        QCOMPARE(newPages, pages - 1);
        for (int p = 1; p <= pages; ++p) QCOMPARE(footers[p - 1], QString::asprintf("Page %d of %d", p, pages));
        QCOMPARE(page.texts.count(QStringLiteral("Id")), pages);  // the headings on every page
        // The last row reaches paper, so the page split loses no rows.
        QVERIFY(page.texts.contains(QStringLiteral("40")));
    }

    void dialogsCheckTheirValues() {
        // One driver serves every dialog in this test, and each then is used by the message box
        // that the following accept raises.
        DialogDriver driver;
        {   // Out of range: the message names the bounds and the dialog stays open.
            CConsistencyLevelDlg dlg;
            QCOMPARE(dlg.levelField()->text(), QStringLiteral("1"));
            dlg.levelField()->setText(QStringLiteral("1.5"));
            driver.then(pressOk());
            // An invalid value makes accept show a modal message box. The driver's timer answers
            // it while accept waits, and the dialog stays open with result Rejected.
            dlg.accept();
            wait(driver);
            QCOMPARE(driver.messages.last(), QStringLiteral("Please enter a number between 0 and 1."));
            QCOMPARE(dlg.result(), int(QDialog::Rejected));
            dlg.levelField()->setText(QStringLiteral("0.85"));
            dlg.accept();
            // Once the value is valid, the same accept closes the dialog as Accepted.
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            QCOMPARE(dlg.level(), 0.85);
        }
        {
            CRuleLimitsDlg dlg;
            QCOMPARE(dlg.lengthField()->text(), QStringLiteral("3"));
            QCOMPARE(dlg.strengthField()->text(), QStringLiteral("0"));
            dlg.lengthField()->setText(QStringLiteral("0"));
            driver.then(pressOk());
            dlg.accept();
            wait(driver);
            QCOMPARE(driver.messages.last(), QStringLiteral("Please enter an integer between 1 and 2000000000."));
            QCOMPARE(dlg.result(), int(QDialog::Rejected));
            dlg.lengthField()->setText(QStringLiteral("4"));
            dlg.strengthField()->setText(QStringLiteral("12.5"));
            dlg.accept();
            QCOMPARE(dlg.limits().maxLength, 4);
            QCOMPARE(dlg.limits().strength, 12.5);
        }
        {
            CRuleTypeDlg dlg;
            QCOMPARE(dlg.ruleType(), tessel::RuleType::Certain);
            dlg.possibleButton()->setChecked(true);
            QCOMPARE(dlg.ruleType(), tessel::RuleType::Possible);
        }
        {   // Unchecking a criterion greys its fields and puts back the defaults.
            // 7 is the default maximum length, the value put back when the length criterion is
            // unchecked.
            CFilterDlg dlg(7);
            QCOMPARE(dlg.maxLength->text(), QStringLiteral("7"));
            dlg.maxLength->setText(QStringLiteral("2"));
            dlg.lengthCheck->setChecked(false);
            QVERIFY(!dlg.maxLength->isEnabled());
            QCOMPARE(dlg.maxLength->text(), QStringLiteral("7"));
            dlg.lengthCheck->setChecked(true);
            QVERIFY(dlg.maxLength->isEnabled());
            dlg.minConfidence->setText(QStringLiteral("1.5"));
            dlg.minStrength->setText(QStringLiteral("0"));
            driver.then(pressOk());
            dlg.accept();
            wait(driver);
            // Both faults are reported in one message, one line each, instead of one box per
            // field.
            QCOMPARE(driver.messages.last(), QStringLiteral("Minimal consistency level cannot be higher than 1.\n"
                                                            "Minimal strength cannot be lower than 1.\n"));
            QCOMPARE(dlg.result(), int(QDialog::Rejected));
            dlg.minConfidence->setText(QStringLiteral("0.5"));
            dlg.minStrength->setText(QStringLiteral("2"));
            dlg.accept();
            QCOMPARE(dlg.settings().minStrength, 2);
            QCOMPARE(dlg.settings().minConfidence, 0.5);
            QCOMPARE(dlg.settings().maxLength, 7);
        }
        {
            CDecisionAttributeDlg dlg({"A", "B"});
            QCOMPARE(dlg.windowTitle(), QStringLiteral("Choose decisive attribute"));
            QCOMPARE(dlg.chosen(), std::string("A"));
        }
    }

    void reductViewModesAndFonts() {
        auto doc = std::make_unique<tessel::frontend::CReductDoc>();
        doc->attributeNames = {"Price", "Speed", "Colour", "Overall"};
        // Reducts are stored in capitals, while attributeNames gives the spelling and the order
        // used on screen.
        doc->reducts.attributes = {"SPEED"};
        doc->reducts.reducts = {{"SPEED", "PRICE"}, {"SPEED"}};
        doc->title = "Reducts: r.rdx";
        tessel::frontend::ProblemFile owner("p.isf");
        CReductFrame frame(std::move(doc), owner);
        CReductView* v = frame.view();
        // The reduct {SPEED, PRICE} shows as "Price, Speed": the declared order and the declared
        // spelling.
        QCOMPARE(rowOf(v, 0), (QStringList{"1", "Price, Speed"}));  // in the table's order, its spelling
        QCOMPARE(rowOf(v, 1), (QStringList{"2", "Speed"}));
        frame.setMode(2);
        QCOMPARE(rowOf(v, 0), (QStringList{"Core", "Speed"}));
        frame.setMode(3);
        // Mode 3 counts reducts per attribute: Price is in 1 of 2 reducts (50), Speed in 2 (100)
        // and Colour in none (0).
        QCOMPARE(rowOf(v, 0), (QStringList{"Price", "1", "50"}));
        QCOMPARE(rowOf(v, 1), (QStringList{"Speed", "2", "100"}));
        QCOMPARE(rowOf(v, 2), (QStringList{"Colour", "0", "0"}));
        QCOMPARE(v->rowCount(), 3);  // the last declared attribute is not listed
        // The core attribute Speed is bold, an attribute in some reducts is plain, and one in no
        // reduct is italic.
        QVERIFY(v->item(1, 1)->font().bold() && v->item(1, 2)->font().bold());
        QVERIFY(!v->item(0, 1)->font().bold() && !v->item(0, 1)->font().italic());
        QVERIFY(v->item(2, 1)->font().italic() && v->item(2, 2)->font().italic());
        // Ascending gives 0, 50, 100; as text "100" would come before "50", so this column sorts
        // by number.
        v->sortOnColumn(2);
        QCOMPARE(rowTexts(v, 0), (QStringList{"Colour", "Price", "Speed"}));
    }

    void approximationViewWithOneUnion() {
        auto doc = std::make_unique<tessel::frontend::CApproximationDoc>();
        auto& d = doc->data;
        d.exampleCount = 3;
        d.classCount = 2;
        d.unionCount = 1;
        // A 3 by 3 dominance matrix stored row after row, one row per example.
        d.dominance = {1, 0, 0, 1, 1, 0, 1, 1, 1};
        d.classes = {{"low", {1}}, {"high", {3, 2}}};
        d.unions = {{tessel::UnionDirection::Upward, "high", {3, 2}}};
        // The union's lower approximation {3}, upper {3, 2, 1}, boundary {2, 1} and accuracy 1/3.
        d.approximations = {{tessel::UnionDirection::Upward, "high", {3}, {3, 2, 1}, {2, 1}, 1.0 / 3}};
        d.qualityOfSorting = 0.5f;
        tessel::frontend::ProblemFile owner("p.isf");
        CApproximationFrame frame(std::move(doc), owner);
        CApproximationView* v = frame.view();
        // One union gives seven rows, plus the quality of sorting, plus the heading row: 9.
        QCOMPARE(v->rowCount() + 1, 9);  // seven rows per union, the quality and the heading row
        QCOMPARE(rowOf(v, 0), (QStringList{"At least high", "Cardinality"}));
        // The first number is the cardinality, followed by the members: 3 examples, then 3, 2, 1.
        QCOMPARE(rowOf(v, 2), (QStringList{"Upper Approximation", "3", "3", "2", "1"}));
        QCOMPARE(rowOf(v, 3), (QStringList{"Boundary", "2", "2", "1"}));
        // The accuracy of 1/3 is printed with six significant digits.
        QCOMPARE(rowOf(v, 5), (QStringList{"Accuracy", "0.333333"}));
        QCOMPARE(rowOf(v, 7), (QStringList{"Quality of sorting", "0.5"}));
        frame.setMode(2);
        // Example 1 (low) is dominated by 2 and 3 (high): not highlighted; 2 is dominated by 3 only.
        QCOMPARE(rowOf(v, 0), (QStringList{"1", "low", "1", "2", "3"}));
        frame.setMode(3);
        QCOMPARE(rowOf(v, 2), (QStringList{"3", "high", "1", "2", "3"}));
        QVERIFY(!v->item(2, 2)->font().bold());
    }

    void examplesViewShowsUnknownCellsAsQuestionMarks() {
        using tessel::Attribute;
        using tessel::AttributeKind;
        using tessel::Example;
        tessel::frontend::CRulesDoc doc;
        auto attribute = [](const char* name, AttributeKind kind, std::vector<std::string> values, int position) {
            Attribute a;
            a.name = name;
            a.kind = kind;
            a.values = std::move(values);
            a.position = position;
            // Only the qualitative attribute is the decision, so its values give the Orig. Dec.
            // column.
            a.decision = kind == AttributeKind::Qualitative;
            return a;
        };
        doc.table.attributes = {attribute("size", AttributeKind::Integer, {}, 0),
                                attribute("price", AttributeKind::Continuous, {}, 1),
                                attribute("class", AttributeKind::Qualitative, {"bad", "good"}, 2)};
        // The marker for an unknown value; each cell that holds it must show "?".
        const double unknown = tessel::kUndefinedNumber;
        auto example = [](std::vector<double> cells, bool active) {
            Example e;
            e.active = active;
            for (double v : cells) e.values.push_back({v, 0});
            return e;
        };
        // Example 1 is active and the other two are not; all three still get a row.
        doc.examples.examples = {example({3, 2.5, 1}, true), example({unknown, 1.5, unknown}, false),
                                 example({1, unknown, 0}, false)};
        doc.examples.header = &doc.table;
        // Three classification records, one per example, giving the Decision column and the used
        // rules: rule 1, none, rule 2.
        doc.classification = {{1, "", "good", "", "", {1}}, {1, "", "bad", "", "", {}}, {1, "", "bad", "", "", {2}}};
        CExamplesView v(doc, true);
        v.fillClassification();
        // The columns are Id, Orig. Dec., Decision, Used Rules and then the attributes; the class
        // value 1 reads as "good" from the attribute's value list.
        QCOMPARE(rowOf(&v, 0), (QStringList{"1", "good", "good", "1", "3", "2.5", "good"}));
        // An unknown class shows "?" in Orig. Dec. and in the class column alike, and an example
        // without used rules shows an empty cell.
        QCOMPARE(rowOf(&v, 1), (QStringList{"2", "?", "bad", "", "?", "1.5", "?"}));
        QCOMPARE(rowOf(&v, 2), (QStringList{"3", "bad", "bad", "2", "1", "?", "bad"}));
        v.sortOnColumn(4);  // an unknown integer sorts after every known one
        QCOMPARE(rowTexts(&v, 4), (QStringList{"1", "3", "?"}));
    }

    void confusionMatrixDialogShowsCellsAndTexts() {
        using tessel::frontend::ClassificationRecord;
        tessel::frontend::ConfusionMatrix m({"bad", "medium", "good"});
        auto one = [](const char* c) { ClassificationRecord r; r.firstClass = c; return r; };
        ClassificationRecord interval;
        interval.parts = 2;
        interval.firstMark = "<";
        interval.firstClass = "bad";
        interval.secondClass = "good";
        interval.secondMark = ">";
        // Five records against the true class indices 0, 1, 2, 2, 1; the fifth record spans from
        // bad to good.
        m.accumulate({one("bad"), one("medium"), one("good"), one("bad"), interval}, {0, 1, 2, 2, 1});
        CConfusionMatrixDlg dlg;
        dlg.SetCounts(m);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("ConfusionMatrix"));
        QCOMPARE(headings(dlg.grid()), (QStringList{"", "bad", "medium", "good", "Accuracy"}));
        QCOMPARE(rowOf(dlg.grid(), 0), (QStringList{"bad", "1/1 (100.0%)", "0/0 (0.0%)", "0/0 (0.0%)", "100.0%"}));
        QCOMPARE(rowOf(dlg.grid(), 1), (QStringList{"medium", "0/0 (0.0%)", "2/1 (50.0%)", "0/0 (0.0%)", "50.0%"}));
        QCOMPARE(rowOf(dlg.grid(), 2), (QStringList{"good", "0/1 (50.0%)", "0/0 (0.0%)", "2/1 (50.0%)", "50.0%"}));
        // Three of five correct makes 60%, and one unclassified of five makes 20%.
        QCOMPARE(dlg.label(2)->text(), QStringLiteral("Perc. correct: 60.00%"));
        QCOMPARE(dlg.label(4)->text(), QStringLiteral("Perc. unclassified: 20.00%"));
        QVERIFY(dlg.legend()->text().contains(QStringLiteral("n/m")));
        // The order of the classes is the matrix's: a heading click changes nothing.
        dlg.grid()->sortOnColumn(2);
        QCOMPARE(rowOf(dlg.grid(), 0).value(0), QStringLiteral("bad"));
        // Two of the five are not correct (one incorrect, one unclassified), so the error is 0.4.
        QCOMPARE(dlg.label(0)->text(), QStringLiteral("Overall classification error: 0.400000"));
        QCOMPARE(dlg.label(1)->text(), QStringLiteral("Correct decision: 3"));
        QCOMPARE(dlg.label(3)->text(), QStringLiteral("Unclassifed examples: 1"));
        QCOMPARE(dlg.label(5)->text(), QStringLiteral("Incorrect decision: 1"));
        QCOMPARE(dlg.label(7)->text(), QStringLiteral("Ambiguous decision: 0"));
        dlg.resize(420, 360);
        // The picture is written only after the dialog is resized, so its size does not depend on
        // the window manager.
        shoot(&dlg, QStringLiteral("confusion-matrix-dialog"));
    }

    void mainFrameStartsWithoutProjectAndSwitchesMenus() {
        CMainFrame frame;
        frame.resize(900, 650);
        frame.show();
        // readSettings is called after show, as it is in a normal run.
        frame.readSettings();
        QVERIFY(frame.projects().isEmpty());
        QCOMPARE(frame.infoBar()->windowTitle(), QStringLiteral("Info Bar"));
        QCOMPARE(frame.infoBar()->content(), QStringLiteral("Brax - the Graphical User Interface to Tessel - version 1.02 \n"));
        QVERIFY(!frame.projectMenuShown());
        // Before any project exists, project commands such as Save are hidden, not just greyed.
        QVERIFY(!frame.actions().save->isVisible());
        QCOMPARE(frame.action(Command::AddIsfFile)->statusTip(), QStringLiteral("Add an ISF problem file to the project"));
        QCOMPARE(frame.actions().newProject->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
        QCOMPARE(frame.actions().helpTopics->shortcut(), QKeySequence(Qt::Key_F1));

        CChildFrame* p = frame.newProject();
        QVERIFY(frame.projectMenuShown());
        QVERIFY(frame.actions().save->isVisible());
        QVERIFY(!frame.menus().edit->isEnabled());
        // The first new project gets the numbered default name.
        QCOMPARE(p->windowTitle(), QStringLiteral("BRAX1"));
        // The project is in the dock on the left, beside the result area, not in it.
        QCOMPARE(frame.dockWidgetArea(frame.projectDock()), Qt::LeftDockWidgetArea);
        QVERIFY(frame.projectDock()->isAncestorOf(p));
        QCOMPARE(frame.currentProject(), p);
        // Nothing selected: only adding a file is offered.
        QVERIFY(frame.action(Command::AddIsfFile)->isEnabled());
        QVERIFY(!frame.action(Command::CalculateApproximations)->isEnabled());
        QVERIFY(!frame.action(Command::CrossValidation)->isEnabled());
        QVERIFY(!frame.manualPath().isEmpty());
        // Sequential-covering rules in the Method menu; the simple scheme and DomLem folds are
        // switches, off at first.
        QVERIFY(frame.menus().method->actions().contains(frame.action(Command::CalculateDomlemRules)));
        QVERIFY(frame.menus().method->actions().contains(frame.actions().domlemFolds));
        QVERIFY(frame.menus().classify->actions().contains(frame.actions().simpleScheme));
        // Both switches exist and are unchecked on a fresh start; classifierTracesOnlyOnRequest
        // checks that they are remembered.
        for (QAction* a : {frame.actions().domlemFolds, frame.actions().simpleScheme}) {
            QVERIFY(a->isCheckable());
            QVERIFY(!a->isChecked());
        }
    }

    void pathnamesDialogShowsDefaultsAndGreysReducts() {
        CMainFrame frame;
        frame.show();
        QSettings settings(CMainFrame::kOrganization, CMainFrame::kApplication);
        settings.remove(QStringLiteral("Pathnames"));
        settings.setValue(QStringLiteral("Pathnames/Approximations"), QStringLiteral("/opt/approx"));
        // An empty value, unlike a missing key, is what greys Calculate Reducts.
        settings.setValue(QStringLiteral("Pathnames/Reducts"), QString());
        settings.sync();
        frame.readSettings();
        QCOMPARE(frame.paths().approximations, std::string("/opt/approx"));
        // Settings not stored at all take their defaults, such as this editor command.
        QCOMPARE(frame.paths().editor, std::string("xdg-open"));
        QVERIFY(frame.paths().reducts.empty());

        CChildFrame* p = frame.newProject();
        DialogDriver driver;
        driver.then(chooseFile(students_));
        // Nothing is selected (item 0), which the earlier test shows is enough for Add ISF file.
        command(frame, p, 0, Command::AddIsfFile);
        wait(driver);
        const ItemId root = rootOf(p, students_);
        QVERIFY(root != 0);
        p->view()->selectId(root);
        // An empty Reducts setting greys Calculate Reducts in the menu and in the popup.
        QVERIFY(!frame.action(Command::CalculateReducts)->isEnabled());
        QVERIFY(frame.action(Command::CalculateApproximations)->isEnabled());
        // contextMenu returns a menu owned by the caller, released here by the unique_ptr.
        std::unique_ptr<QMenu> popup(p->contextMenu(root));
        // The object name tells which popup was built, here the popup for a problem file.
        QCOMPARE(popup->objectName(), QStringLiteral("menu131"));
        QStringList texts;
        for (QAction* a : popup->actions())
            if (!a->isSeparator()) texts << a->text() + (a->isEnabled() ? "" : " (greyed)");
        QCOMPARE(texts, (QStringList{"Add ISF file...", "Remove file", "Edit ISF file", "Calculate Reducts (greyed)",
                                     "Calculate Approximations", "Calculate Minimal Cover Rules",
                                     "Calculate All Rules", "Calculate DomLem Rules", "Discretize",
                                     "10-fold cross validation"}));

        // The dialog shows the default for the empty setting; OK stores it.
        driver.then([](QWidget* w) {
            auto* d = qobject_cast<CPathnamesDlg*>(w);
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QStringLiteral("Enter pathnames for calculation modules"));
            QCOMPARE(d->field(0)->text(), QStringLiteral(TESSEL_BIN_DIR "/reducts"));
            QCOMPARE(d->field(1)->text(), QStringLiteral("/opt/approx"));
            QCOMPARE(d->field(9)->text(), QStringLiteral(TESSEL_BIN_DIR "/domlem"));
            QCOMPARE(d->field(10)->text(), QStringLiteral(TESSEL_BIN_DIR "/classifier-simple"));
            // The number of examples above which approx leaves out the cones is kept with the rest.
            QCOMPARE(d->conesThresholdField()->value(), 10000);
            d->conesThresholdField()->setValue(25000);
            d->accept();
        });
        frame.actions().pathnames->trigger();
        wait(driver);
        QCOMPARE(frame.paths().reducts, std::string(TESSEL_BIN_DIR "/reducts"));
        // The cones threshold is read back both from the running frame and from a new frame, so it
        // goes through the settings.
        QCOMPARE(frame.paths().conesThreshold, 25000L);
        QSettings after(CMainFrame::kOrganization, CMainFrame::kApplication);
        QCOMPARE(after.value(QStringLiteral("Pathnames/Reducts")).toString(), QStringLiteral(TESSEL_BIN_DIR "/reducts"));
        QCOMPARE(after.value(QStringLiteral("Options/ConesThreshold")).toLongLong(), 25000LL);
        CMainFrame reopened;
        reopened.readSettings();
        QCOMPARE(reopened.paths().conesThreshold, 25000L);
        // Removed again so later tests run with the default threshold.
        after.remove(QStringLiteral("Options/ConesThreshold"));
        QVERIFY(frame.action(Command::CalculateReducts)->isEnabled());
        // Puts every module path back to the default that this test changed.
        useBuiltModules(frame);
    }

    // A table above the threshold gets its approximations without cones, and the window says so.
    void approximationsWithoutConesAboveTheThreshold() {
        CMainFrame frame;
        frame.show();
        useBuiltModules(frame);
        // 12 examples against a threshold of 11 puts the table above it.
        frame.paths().conesThreshold = 11;  // the table has 12 examples
        CChildFrame* p = frame.newProject();
        const ItemId root = p->commands().addProblemFileIfNew(students_.toStdString());
        DialogDriver driver;
        driver.then(level(QStringLiteral("1")));
        command(frame, p, root, Command::CalculateApproximations);
        wait(driver);
        // " -n" in the logged command line is the option that leaves the cones out.
        QVERIFY(frame.infoBar()->content().contains(" -n"));
        auto* apx = windowsOf<CApproximationFrame>(frame).value(0);
        QVERIFY(apx);
        QCOMPARE(apx->statusPane()->text(), QStringLiteral("Quality of sorting: 0.833333"));
        // Every view of the window, not only the first, shows the single explanatory row.
        for (int mode = 1; mode <= 3; ++mode) {
            apx->modeAction(mode)->trigger();
            QCOMPARE(rowOf(apx->view(), 0), QStringList{"The dominance cones were left out of this file (approx -n)."});
        }
    }

    void missingModuleIsReportedAndNothingAttached() {
        CMainFrame frame;
        frame.show();
        useBuiltModules(frame);
        // A path inside the scratch folder that nothing creates.
        frame.paths().approximations = work_.filePath(QStringLiteral("no-such-approx")).toStdString();
        CChildFrame* p = frame.newProject();
        const ItemId root = p->commands().addProblemFileIfNew(students_.toStdString());
        DialogDriver driver;
        driver.then(level(QStringLiteral("1")));
        // The second answer closes the "not found" message.
        driver.then(pressOk());
        command(frame, p, root, Command::CalculateApproximations);
        wait(driver);
        QCOMPARE(driver.messages,
                 QStringList{"Approx command-line module not found!\nPlease check Option->Pathnames dialog."});
        QVERIFY(childTexts(p, root).isEmpty());
        // Neither the tree nor the document records a result for the failed run.
        QVERIFY(p->doc().problems.front()->results.empty());
        QVERIFY(windowsOf<ResultSubWindow>(frame).isEmpty());
    }

    // One long scenario: each step uses the files and windows of the steps before it, so the order
    // must not change.
    void aWholeProject() {
        CMainFrame frame;
        frame.resize(1100, 760);
        frame.show();
        useBuiltModules(frame);
        DialogDriver driver;
        const QString isf = students_;
        // The path without "isf" but with the dot, so base + "apx" names a result beside the
        // table.
        const QString base = isf.left(isf.size() - 3);

        // A project with the example table.
        CChildFrame* p = frame.newProject();
        driver.then(chooseFile(isf));
        command(frame, p, 0, Command::AddIsfFile);
        wait(driver);
        const ItemId root = rootOf(p, isf);
        QVERIFY(root != 0);
        // Adding it again changes nothing.
        driver.then(chooseFile(isf));
        command(frame, p, 0, Command::AddIsfFile);
        wait(driver);
        // The second add finds the file already in the project and leaves a single root.
        QCOMPARE(int(p->tree().roots().size()), 1);

        // Approximations at level 1.
        driver.then(level(QStringLiteral("1")));
        command(frame, p, root, Command::CalculateApproximations);
        wait(driver);
        QCOMPARE(childTexts(p, root), QStringList{base + "apx"});
        auto* apx = windowsOf<CApproximationFrame>(frame).value(0);
        QVERIFY(apx);
        QCOMPARE(apx->windowTitle(), "Approximations: " + base + "apx, no. of examples: 12 (for cons. lev.: 1)");
        QCOMPARE(apx->statusPane()->text(), QStringLiteral("Quality of sorting: 0.833333"));
        QVERIFY(frame.infoBar()->content().contains("Apxview - viewer for files generated by Tessel module Approx\n"
                                                    "Loaded file: " + base + "apx\nFormat:  1.2\n"));
        // A tab of the central area: the project tree stays in view beside it.
        QCOMPARE(frame.mdiArea()->viewMode(), QMdiArea::TabbedView);
        QCOMPARE(frame.mdiArea()->activeSubWindow(), apx);
        QVERIFY(p->view()->isVisible());
        // The dock and the central area do not overlap, so the tree stays visible beside the
        // result tab.
        QVERIFY(!frame.projectDock()->geometry().intersects(frame.mdiArea()->geometry()));
        // Its item shows the file's name, the full path in the tooltip.
        QTreeWidgetItem* apxTreeItem = p->view()->itemOf(childOf(p, root, base + "apx"));
        QCOMPARE(apxTreeItem->text(0), QFileInfo(base + "apx").fileName());
        QCOMPARE(apxTreeItem->toolTip(0), base + "apx");
        CSortGridCtrl* g = apx->view();
        // The window opens in its fourth mode, the approximations.
        QCOMPARE(apx->mode(), 4);
        // Four unions of seven rows, plus the quality of sorting and the heading: 30.
        QCOMPARE(g->rowCount() + 1, 7 * 4 + 2);
        QCOMPARE(rowOf(g, 0), (QStringList{"At most BAD", "Cardinality"}));
        QCOMPARE(rowOf(g, 1), (QStringList{"Lower Approximation", "3", "10", "8", "4"}));  // stored last-first
        QCOMPARE(rowOf(g, 2), (QStringList{"Upper Approximation", "5", "12", "10", "8", "4", "2"}));
        QCOMPARE(rowOf(g, 3), (QStringList{"Boundary", "2", "12", "2"}));
        QCOMPARE(rowOf(g, 4), (QStringList{"Union", "4", "12", "10", "8", "4"}));
        QCOMPARE(rowOf(g, 5), (QStringList{"Accuracy", "0.6"}));
        QCOMPARE(rowOf(g, 28), (QStringList{"Quality of sorting", "0.833333"}));
        shoot(&frame, QStringLiteral("main-window-approximations"));
        apx->modeAction(1)->trigger();
        QCOMPARE(apx->mode(), 1);
        // In the dominance matrix the headings are example numbers after an empty corner.
        QCOMPARE(headings(g).mid(0, 3), (QStringList{"", "1", "2"}));
        QCOMPARE(rowOf(g, 0), (QStringList{"1", "1", "1", "0", "0", "0", "0", "0", "1", "0", "1", "0", "1"}));
        apx->modeAction(2)->trigger();
        QCOMPARE(headings(g).mid(0, 2), (QStringList{"P-dominating sets", "Decision class"}));
        // Example 2 (MEDIUM) is dominated by 12, of a worse class: highlighted.
        QCOMPARE(rowOf(g, 1), (QStringList{"2", "MEDIUM", "1", "2", "3", "5", "6", "7", "9", "11", "12"}));
        QVERIFY(g->item(1, 10)->font().bold());
        QVERIFY(!g->item(1, 2)->font().bold());
        apx->modeAction(3)->trigger();
        QCOMPARE(headings(g).mid(0, 1), (QStringList{"P-dominated sets"}));
        QCOMPARE(rowOf(g, 11), (QStringList{"12", "BAD", "2", "8", "10", "12"}));
        QVERIFY(g->item(11, 2)->font().bold());  // example 2 is of a better class than 12
        shoot(apx, QStringLiteral("approximations-window"));

        // Reducts: one decision attribute, no dialog.
        command(frame, p, root, Command::CalculateReducts);
        // No answers are queued, so this returns at once; the reducts run needs no dialog here.
        wait(driver);
        QCOMPARE(childTexts(p, root), (QStringList{base + "apx", base + "rdx"}));
        auto* rdx = windowsOf<CReductFrame>(frame).value(0);
        QVERIFY(rdx);
        QCOMPARE(rdx->windowTitle(), "Reducts: " + base + "rdx");
        QCOMPARE(headings(rdx->view()), (QStringList{"Id", "Reduct"}));
        QVERIFY(rdx->view()->rowCount() >= 1);
        QCOMPARE(rdx->view()->text(0, 0), QStringLiteral("1"));
        rdx->modeAction(2)->trigger();
        QCOMPARE(rdx->view()->text(0, 0), QStringLiteral("Core"));
        rdx->modeAction(3)->trigger();
        QCOMPARE(headings(rdx->view()), (QStringList{"Attribute", "Occurence", "% of all"}));
        // In mode 3 the first column is attribute names in the order the view lists them.
        QCOMPARE(rowTexts(rdx->view(), 0), (QStringList{"MATHEMATICS", "PHYSICS", "LITERATURE"}));
        shoot(rdx, QStringLiteral("reducts-window"));

        // Minimal cover rules at level 0.6: no rule type question.
        driver.then(level(QStringLiteral("0.6")));
        command(frame, p, root, Command::CalculateMinimalCoverRules);
        wait(driver);
        // The last window seen was the level dialog, so no rule type question followed it.
        QCOMPARE(driver.titles.last(), QStringLiteral("Enter Consistency Level"));
        auto* rules = windowsOf<CRulesFrame>(frame).value(0);
        QVERIFY(rules);
        QCOMPARE(rules->windowTitle(), "Minimal cover rules: " + base + "rls (cons. lev.: 0.6, certain)");
        CSortGridCtrl* up = rules->upper();
        QCOMPARE(headings(up), (QStringList{"Id", "Conditions", "Decision", "Confidence level", "Cover strength", "Cover"}));
        // The cover lists positive examples after P: and negative ones after N:.
        QCOMPARE(rowOf(up, 0), (QStringList{"1", "( LITERATURE <= bad )", "( OVERALL <= bad )", "0.6", "5",
                                            "P: 8, 10, 12;     N: 1, 2"}));
        // Rule 1: three positive and two negative examples, the negative ones in red.
        up->setCurrentCell(0, 1);
        CSortGridCtrl* low = rules->lower();
        // Positives first, then negatives, so rows from index 3 on are the red ones.
        QCOMPARE(rowTexts(low, 0), (QStringList{"8", "10", "12", "1", "2"}));
        QCOMPARE(headings(low).mid(0, 3), (QStringList{"Id", "Orig. Dec.", "MATHEMATICS"}));
        QCOMPARE(rowOf(low, 3), (QStringList{"1", "good", "good", "good", "bad", "good"}));
        QVERIFY(low->item(1, 0)->foreground().color() != QColor(Qt::red));
        QVERIFY(low->item(3, 0)->foreground().color() == QColor(Qt::red));
        QVERIFY(low->item(4, 2)->foreground().color() == QColor(Qt::red));
        QVERIFY(low->item(0, 1)->font().bold());
        // Choosing one cell selected every column of its row.
        QCOMPARE(up->selectedItems().size(), up->columnCount());  // the whole row
        // A rule without negative examples shows a single "-" after N:.
        QVERIFY(rowTexts(up, 5).join("|").contains(QStringLiteral(";     N: -")));
        // Sorting the confidence twice reverses it.
        up->sortOnColumn(3);
        const QStringList ascending = rowTexts(up, 3);
        up->sortOnColumn(3);
        QStringList reversed = rowTexts(up, 3);
        std::reverse(reversed.begin(), reversed.end());
        QCOMPARE(reversed, ascending);
        // The highlighted row is still the rule whose examples are shown below.
        QCOMPARE(up->selectedItems().size(), up->columnCount());
        // Sorting restored the selection with signals blocked, so the lower pane still shows rule
        // 1's examples and nothing was refilled.
        QCOMPARE(up->text(up->selectedItems().first()->row(), 0), QStringLiteral("1"));
        QCOMPARE(rowTexts(low, 0), (QStringList{"8", "10", "12", "1", "2"}));
        frame.mdiArea()->setActiveSubWindow(rules);
        shoot(&frame, QStringLiteral("rules-window"));

        // Reclassify the original file: the confusion matrix comes up.
        const ItemId rulesItem = childOf(p, root, base + "rls");
        QVERIFY(rulesItem != 0);
        QStringList matrixRows;
        QString errorText;
        // The rows and texts are read inside the answer, because the dialog is gone once it is
        // rejected.
        driver.then([&](QWidget* w) {
            auto* d = qobject_cast<CConfusionMatrixDlg*>(w);
            QVERIFY(d);
            for (int r = 0; r < d->grid()->rowCount(); ++r) matrixRows << rowOf(d->grid(), r).join(' ');
            errorText = d->label(0)->text();
            d->resize(420, 360);
            shoot(d, QStringLiteral("confusion-matrix-reclassification"));
            d->reject();
        });
        command(frame, p, rulesItem, Command::ReclassifyOriginalFile);
        wait(driver);
        QCOMPARE(matrixRows.size(), 3);
        // The first matrix row belongs to class bad and begins with 4.
        QVERIFY2(matrixRows[0].startsWith(QStringLiteral("bad 4/")), qPrintable(matrixRows.join("|")));
        QVERIFY(errorText.startsWith(QStringLiteral("Overall classification error: ")));
        QVERIFY(childTexts(p, root).contains(base + "cls"));
        // The classification window is the second rules frame; the rules window is the first.
        auto* cls = windowsOf<CRulesFrame>(frame).value(1);
        QVERIFY(cls);
        QCOMPARE(cls->windowTitle(), base + "cls");
        // In a classification window the upper grid lists examples instead of rules.
        CSortGridCtrl* ex = cls->upper();
        QCOMPARE(headings(ex).mid(0, 5), (QStringList{"Id", "Orig. Dec.", "Decision", "Used Rules", "MATHEMATICS"}));
        QCOMPARE(ex->rowCount(), 12);
        // Id sorts as a number: 2 before 10; again: reversed.
        ex->sortOnColumn(0);
        QCOMPARE(rowTexts(ex, 0).mid(0, 3), (QStringList{"1", "2", "3"}));
        QCOMPARE(rowTexts(ex, 0).last(), QStringLiteral("12"));
        ex->sortOnColumn(0);
        QCOMPARE(rowTexts(ex, 0).first(), QStringLiteral("12"));
        ex->sortOnColumn(0);
        // Selecting an example shows the rules it used below.
        ex->setCurrentCell(0, 0);
        const QStringList used = ex->text(0, 3).split(QStringLiteral(", "), Qt::SkipEmptyParts);
        // The lower pane lists exactly the rules named in the Used Rules cell of the chosen
        // example.
        QCOMPARE(rowTexts(cls->lower(), 0), used);
        QVERIFY(frame.infoBar()->content().contains(QStringLiteral("Sample size\tCorrect")));
        shoot(cls, QStringLiteral("classification-window"));

        // All rules replace the rules of the same name and the classification made with them.
        driver.then([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            QVERIFY(box->text().contains(QStringLiteral("the respective classification file will be removed")));
            box->button(QMessageBox::Yes)->click();
        });
        driver.then(level(QStringLiteral("1")));
        driver.then(ruleType(false));
        driver.then(limits(QStringLiteral("2"), QStringLiteral("0")));
        command(frame, p, root, Command::CalculateAllRules);
        wait(driver);
        // The classification file is gone from the tree and the rules item keeps its name.
        QCOMPARE(childTexts(p, root), (QStringList{base + "apx", base + "rdx", base + "rls"}));
        auto allRules = windowsOf<CRulesFrame>(frame);
        // Both older rules frames were closed, leaving only the new one.
        QCOMPARE(allRules.size(), 1);
        QCOMPARE(allRules[0]->windowTitle(), "All rules: " + base + "rls (cons. lev.: 1, certain)");
        QVERIFY(allRules[0]->upper()->rowCount() > 0);

        // Closing a window and reopening it with Show Window reads the file again.
        const ItemId apxItem = childOf(p, root, base + "apx");
        apx->close();
        // Closing finishes later, so QTRY waits until the result no longer points at a window.
        QTRY_VERIFY(!p->doc().problems.front()->findResult((base + "apx").toStdString())->window);
        QVERIFY(windowsOf<CApproximationFrame>(frame).isEmpty());
        command(frame, p, apxItem, Command::ShowWindow);
        wait(driver);
        auto* again = windowsOf<CApproximationFrame>(frame).value(0);
        QVERIFY(again);
        // The reopened window shows the file read again, starting with the same approximation
        // rows.
        QCOMPARE(again->view()->text(1, 0), QStringLiteral("Lower Approximation"));
        // With the window open, Show Window brings it to the front.
        command(frame, p, apxItem, Command::ShowWindow);
        QCOMPARE(windowsOf<CApproximationFrame>(frame).size(), 1);

        // Printing a grid writes pages.
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(work_.filePath(QStringLiteral("grid.pdf")));
        // printGrid gives the grid of the reopened window.
        again->printGrid()->print(&printer);
        QVERIFY(QFileInfo(work_.filePath(QStringLiteral("grid.pdf"))).size() > 0);
        // Every dialog so far had a planned answer.
        QCOMPARE(driver.unexpected, QStringList());

        // 10-fold cross-validation: level 1, certain rules; one summary window at the end, no
        // window per fold.
        const int rulesWindowsBefore = windowsOf<CRulesFrame>(frame).size();
        driver.then(level(QStringLiteral("1")));
        driver.then(ruleType(false));
        command(frame, p, root, Command::CrossValidation);
        wait(driver);
        QVERIFY(frame.infoBar()->content().contains(QStringLiteral("10 - CrossValidation - final results")));
        // The original table plus one learning table per fold: 11 roots.
        QCOMPARE(int(p->tree().roots().size()), 11);
        // The fold tables are named from the table's name without the dot, with the fold number,
        // for example students_01_l.isf.
        const QString learn1 = base.left(base.size() - 1) + "_01_l.isf";
        const ItemId fold1 = rootOf(p, learn1);
        QVERIFY(fold1 != 0);
        QCOMPARE(childTexts(p, fold1).size(), 2);
        QVERIFY(QFileInfo::exists(base + "res"));
        // No rules window was opened for any fold.
        QCOMPARE(windowsOf<CRulesFrame>(frame).size(), rulesWindowsBefore);
        auto* summary = windowsOf<CCrossValidationFrame>(frame).value(0);
        QVERIFY(summary);
        QCOMPARE(windowsOf<CCrossValidationFrame>(frame).size(), 1);
        QCOMPARE(frame.mdiArea()->activeSubWindow(), summary);
        QCOMPARE(summary->matrixGrid()->rowCount(), 3);
        QCOMPARE(headings(summary->matrixGrid()).last(), QStringLiteral("Accuracy"));
        QCOMPARE(summary->foldGrid()->rowCount(), 10);
        QVERIFY(summary->legend()->text().contains(QStringLiteral("n/m")));
        QVERIFY(summary->settingsLabel()->text().contains(QStringLiteral("Consistency level: 1\nRule type: certain")));
        const QString accuracy = summary->accuracyLabel()->text();
        QVERIFY2(accuracy.startsWith(QStringLiteral("Overall accuracy: ")), qPrintable(accuracy));
        QVERIFY(summary->closeButton());
        shoot(&frame, QStringLiteral("cross-validation-summary"));
        // Printable: the whole summary goes to the page.
        QVERIFY(summary->html().contains(QStringLiteral("<h3>Folds</h3>")));
        QPrinter summaryPrinter;
        summaryPrinter.setOutputFormat(QPrinter::PdfFormat);
        summaryPrinter.setOutputFileName(work_.filePath(QStringLiteral("summary.pdf")));
        summary->print(&summaryPrinter);
        QVERIFY(QFileInfo(work_.filePath(QStringLiteral("summary.pdf"))).size() > 0);
        // Closed, it reopens from its item under the table (a double click shows a result).
        const ItemId resItem = childOf(p, root, base + "res");
        QVERIFY(resItem != 0);
        // The close button is clicked like a person would; deleting the window happens later, so
        // QTRY waits for it.
        summary->closeButton()->click();
        QTRY_VERIFY(windowsOf<CCrossValidationFrame>(frame).isEmpty());
        frame.activateProject(p);
        p->view()->selectId(resItem);
        // The tree's signal is emitted directly, which goes through the same path as a real double
        // click.
        emit p->view()->itemDoubleClicked(p->view()->itemOf(resItem), 0);
        auto* summaryAgain = windowsOf<CCrossValidationFrame>(frame).value(0);
        QVERIFY2(summaryAgain, qPrintable(driver.unexpected.join("|") + driver.messages.join("|")));
        QCOMPARE(summaryAgain->accuracyLabel()->text(), accuracy);
        QCOMPARE(summaryAgain->foldGrid()->rowCount(), 10);
        QVERIFY(summaryAgain->settingsLabel()->text().contains(QStringLiteral("Consistency level: 1")));

        // Save, close, reopen: the same tree, no windows.
        const QString brx = work_.filePath(QStringLiteral("project.brx"));
        QVERIFY(p->save(brx, errorText));
        // The tree as texts, roots each followed by their children, to compare after reopening.
        const QStringList before = [&] {
            QStringList all;
            for (ItemId r : p->tree().roots()) all << QString::fromStdString(p->tree().text(r)) << childTexts(p, r);
            return all;
        }();
        // Closing the project must also close its result windows.
        mdiCloseAll(frame);
        QVERIFY(frame.projects().isEmpty());
        QVERIFY(windowsOf<ResultSubWindow>(frame).isEmpty());
        CChildFrame* reopened = frame.openProject(brx);
        QVERIFY(reopened);
        QStringList after;
        for (ItemId r : reopened->tree().roots())
            after << QString::fromStdString(reopened->tree().text(r)) << childTexts(reopened, r);
        QCOMPARE(after, before);
        // Reopened roots start expanded.
        QVERIFY(reopened->view()->itemOf(reopened->tree().roots().front())->isExpanded());
        QCOMPARE(frame.recentFiles().value(0), brx);
        // The classification of fold 1 reopens from its three names.
        const ItemId fold1Again = rootOf(reopened, learn1);
        // The last child of fold 1's table, a classification as the title check below shows.
        const ItemId foldCls = reopened->tree().item(fold1Again)->children.back();
        command(frame, reopened, foldCls, Command::ShowWindow);
        wait(driver);
        auto* shown = windowsOf<CRulesFrame>(frame).value(0);
        QVERIFY(shown);
        QVERIFY(shown->windowTitle().startsWith(QStringLiteral("Classification: ")));
        QVERIFY(shown->document().kind() == tessel::frontend::ResultKind::Classification);
        frame.activateProject(reopened);
        frame.mdiArea()->setActiveSubWindow(shown);
        shown->upper()->setCurrentCell(0, 0);  // the rules that classified the first example, below
        shoot(&frame, QStringLiteral("main-window-project"));

        // Removing the problem file closes its windows.
        command(frame, reopened, fold1Again, Command::RemoveFile);
        QTRY_VERIFY(windowsOf<CRulesFrame>(frame).isEmpty());
        // One of the eleven roots is gone.
        QCOMPARE(int(reopened->tree().roots().size()), 10);
        QCOMPARE(driver.unexpected, QStringList());

    }

    void resultCommandsFromTheTree() {
        CMainFrame frame;
        frame.resize(1000, 700);
        frame.show();
        useBuiltModules(frame);
        QTemporaryDir dir;
        // A folder with a blank and a name with capitals.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("my data")));
        const QString isf = dir.filePath(QStringLiteral("my data/Students.isf"));
        QVERIFY(QFile::copy(students_, isf));
        const QString base = isf.left(isf.size() - 3);
        CChildFrame* p = frame.newProject();
        const ItemId root = p->commands().addProblemFileIfNew(isf.toStdString());
        DialogDriver driver;
        driver.then(level(QStringLiteral("1")));
        // Both commands run before one wait; their dialogs take answers from the same queue in
        // order.
        command(frame, p, root, Command::CalculateApproximations);
        driver.then(level(QStringLiteral("1")));
        driver.then(ruleType(false));
        command(frame, p, root, Command::CalculateMinimalCoverRules);
        wait(driver);
        const ItemId rulesItem = childOf(p, root, base + "rls");
        QVERIFY2(rulesItem != 0, qPrintable(driver.messages.join("|") + frame.infoBar()->content()));

        // The popup of a result and of empty space.
        p->view()->selectId(rulesItem);
        std::unique_ptr<QMenu> popup(p->contextMenu(rulesItem));
        QCOMPARE(popup->objectName(), QStringLiteral("menu137"));
        QStringList texts;
        for (QAction* a : popup->actions())
            if (!a->isSeparator()) texts << a->text() + (a->isEnabled() ? "" : " (greyed)");
        QCOMPARE(texts, (QStringList{"Add File...", "Remove File", "Rename File...", "Show Window", "Filter Ruleset",
                                     "Classify", "10-fold cross validation"}));
        const ItemId apxItem = childOf(p, root, base + "apx");
        // This popup was built before the selection moved, so the check below uses the one built
        // after it.
        popup.reset(p->contextMenu(apxItem));
        p->view()->selectId(apxItem);
        popup.reset(p->contextMenu(apxItem));
        for (QAction* a : popup->actions())
            if (a->text() == QStringLiteral("Filter Ruleset")) QVERIFY(!a->isEnabled());
        // Item 0 is empty space, which offers a single action.
        popup.reset(p->contextMenu(0));
        QCOMPARE(popup->objectName(), QStringLiteral("menu130"));
        QCOMPARE(popup->actions().size(), 1);

        // Filter Ruleset: a new rules file under the table, its own window.
        const QString filtered = dir.filePath(QStringLiteral("filtered.rls"));
        // The save dialog for the new rules file comes first, then the filter settings.
        driver.then(chooseFile(filtered));
        driver.then([](QWidget* w) {
            auto* d = qobject_cast<CFilterDlg*>(w);
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QStringLiteral("Filter the ruleset"));
            QCOMPARE(d->maxLength->text(), QStringLiteral("4"));  // the table's attributes
            d->minStrength->setText(QStringLiteral("4"));
            d->accept();
        });
        command(frame, p, rulesItem, Command::FilterRuleset);
        wait(driver);
        QVERIFY(childTexts(p, root).contains(filtered));
        CRulesFrame* shown = nullptr;
        for (CRulesFrame* w : windowsOf<CRulesFrame>(frame))
            if (w->windowTitle().startsWith(QStringLiteral(": ") + filtered)) shown = w;
        QVERIFY(shown);
        // Column 4 is the cover strength; every rule that is left has at least 4.
        for (int r = 0; r < shown->upper()->rowCount(); ++r) QVERIFY(shown->upper()->text(r, 4).toInt() >= 4);

        // Rename File moves the file and renames the item; the window keeps its title.
        const QString renamed = dir.filePath(QStringLiteral("renamed.apx"));
        const QString apxTitle = windowsOf<CApproximationFrame>(frame).value(0)->windowTitle();
        driver.then(chooseFile(renamed));
        command(frame, p, apxItem, Command::RenameFile);
        wait(driver);
        QCOMPARE(QString::fromStdString(p->tree().text(apxItem)), renamed);
        QVERIFY(QFileInfo::exists(renamed));
        QVERIFY(!QFileInfo::exists(base + "apx"));
        QCOMPARE(windowsOf<CApproximationFrame>(frame).value(0)->windowTitle(), apxTitle);

        // Answering No to the replacement question changes nothing.
        const int before = childTexts(p, root).size();
        driver.then(pressNo());
        command(frame, p, root, Command::CalculateMinimalCoverRules);
        wait(driver);
        // The No answer is given to a question that names both the existing rules file and its
        // table.
        QVERIFY(driver.messages.last().startsWith("Rules file " + base + "rls for " + isf + " already exists."));
        QCOMPARE(childTexts(p, root).size(), before);

        // Save with a result window active saves the project activated last.
        const QString brx = dir.filePath(QStringLiteral("forwarded.brx"));
        QString startFolder;
        driver.then([&](QWidget* w) {
            // The answer records the folder the dialog opened in, then answers it like chooseFile.
            if (auto* d = qobject_cast<QFileDialog*>(w)) startFolder = d->directory().absolutePath();
            chooseFile(brx)(w);
        });
        frame.mdiArea()->setActiveSubWindow(shown);
        // With a result window active, the Project and Method menus stay.
        QVERIFY(frame.projectMenuShown());
        QVERIFY(frame.menus().method->menuAction()->isVisible());
        QVERIFY(frame.menus().window->menuAction()->isVisible());
        QVERIFY(frame.actions().print->isVisible());
        frame.actions().save->trigger();
        wait(driver);
        QVERIFY(QFileInfo::exists(brx));
        QCOMPARE(p->fileName, brx);
        // The dialog started in the table's folder; the titles follow the new name.
        QCOMPARE(startFolder, QFileInfo(isf).absolutePath());
        QCOMPARE(p->windowTitle(), QStringLiteral("forwarded.brx"));
        QCOMPARE(frame.windowTitle(), QStringLiteral("forwarded.brx - BRAX"));
        QCOMPARE(driver.unexpected, QStringList());
    }

    void projectFilesAndRecentList() {
        CMainFrame frame;
        frame.show();
        useBuiltModules(frame);
        // A file that is not a project: the format message and no project window.
        const QString bad = work_.filePath(QStringLiteral("bad.brx"));
        {
            QFile f(bad);
            f.open(QIODevice::WriteOnly);
            // Four bytes that cannot be a project file.
            f.write("\x02\x00\x00\x00", 4);
        }
        DialogDriver driver;
        driver.then(pressOk());
        // openProject returns null and shows the format message, which the driver closes.
        QVERIFY(!frame.openProject(bad));
        wait(driver);
        QCOMPARE(driver.messages.last(), QStringLiteral("Unexpected file format."));
        QVERIFY(frame.projects().isEmpty());

        // Drag and drop opens a project; the recent list keeps four, newest first.
        QStringList files;
        for (int i = 0; i < 5; ++i) {
            CChildFrame* p = frame.newProject();
            p->commands().addProblemFileIfNew(students_.toStdString());
            files << work_.filePath(QStringLiteral("p%1.brx").arg(i));
            QString error;
            QVERIFY(p->save(files.last(), error));
            // Each project is closed after saving, so the drops below open them again.
            p->close();
        }
        for (const QString& f : files) {
            QMimeData mime;
            mime.setUrls({QUrl::fromLocalFile(f)});
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&frame, &enter);
            // The drag must be accepted, or the drop would never arrive.
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&frame, &drop);
        }
        // The drops added no message: each of the five files opened.
        QCOMPARE(driver.messages, QStringList{"Unexpected file format."});
        QCOMPARE(frame.projects().size(), 5);
        // Five opened but only four kept, newest first, so the first file has dropped out.
        QCOMPARE(frame.recentFiles(), (QStringList{files[4], files[3], files[2], files[1]}));
        QCOMPARE(frame.projects().first()->tree().text(frame.projects().first()->tree().roots().front()),
                 students_.toStdString());
        // The list is kept in the settings for the next run.
        CMainFrame next;
        // A new frame has the list at once, without a readSettings call.
        QCOMPARE(next.recentFiles(), frame.recentFiles());
    }

    // The classifier's trace is written only when Options > Keep Classifier Traces is on; the
    // setting is kept for the next run.
    void classifierTracesOnlyOnRequest() {
        CMainFrame frame;
        frame.show();
        useBuiltModules(frame);
        QTemporaryDir dir;
        const QString isf = dir.filePath(QStringLiteral("students.isf"));
        QVERIFY(QFile::copy(students_, isf));
        const QString trace = dir.filePath(QStringLiteral("students.dbg"));
        DialogDriver driver;
        CChildFrame* p = frame.newProject();
        const ItemId rules = approximationsAndRules(frame, p, driver, isf);
        QVERIFY(rules != 0);
        bool first = true;
        // Only the first run has no older classification to replace; later runs answer the
        // replacement question first. The confusion matrix is cancelled each time.
        auto reclassify = [&] {
            if (!first) driver.then(pressOk());  // the older classification is replaced
            first = false;
            driver.then(pressCancel());  // the confusion matrix
            command(frame, p, rules, Command::ReclassifyOriginalFile);
            wait(driver);
        };
        QVERIFY(!frame.actions().keepTraces->isChecked());
        reclassify();
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("students.cls"))));
        QVERIFY(!QFileInfo::exists(trace));
        // With traces off, the logged command sends the trace to /dev/null.
        QVERIFY(frame.infoBar()->content().contains(QStringLiteral("\"/dev/null\"")));

        frame.actions().keepTraces->trigger();
        QVERIFY(frame.paths().keepTraces);
        reclassify();
        QVERIFY(QFileInfo::exists(trace));
        QFile kept(trace);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // A kept trace starts with the record of the first object.
        QVERIFY(kept.readAll().startsWith(":object 1\n"));
        frame.actions().simpleScheme->trigger();
        frame.actions().domlemFolds->trigger();
        {
            CMainFrame next;
            next.readSettings();
            QVERIFY(next.actions().keepTraces->isChecked());
            QVERIFY(next.paths().keepTraces);
            QVERIFY(next.actions().simpleScheme->isChecked());
            QVERIFY(next.actions().domlemFolds->isChecked());
        }
        // Both switches are turned off again, so the next frame reads them as off.
        frame.actions().simpleScheme->trigger();
        frame.actions().domlemFolds->trigger();
        {
            CMainFrame next;
            next.readSettings();
            QVERIFY(!next.actions().simpleScheme->isChecked());
            QVERIFY(!next.actions().domlemFolds->isChecked());
        }

        frame.actions().keepTraces->trigger();
        QVERIFY(!frame.paths().keepTraces);
        // The trace is deleted, so the last run shows that nothing writes it again.
        QVERIFY(QFile::remove(trace));
        reclassify();
        QVERIFY(!QFileInfo::exists(trace));
        QCOMPARE(driver.unexpected, QStringList());
    }

    // The project pane is a dock that keeps its place between runs; the Window menu lists the
    // project and every result window.
    void dockLayoutIsKeptAndTheWindowMenuListsWindows() {
        QDir dir(work_.filePath(QStringLiteral("dock layout")));
        QVERIFY(dir.mkpath(QStringLiteral(".")));
        const QString isf = dir.filePath(QStringLiteral("students.isf"));
        QVERIFY(QFile::copy(students_, isf));
        {
            CMainFrame frame;
            frame.resize(1000, 700);
            frame.show();
            useBuiltModules(frame);
            // Opening a table creates a project holding that table as its only root.
            CChildFrame* p = frame.openFile(isf);
            QVERIFY(p);
            QCOMPARE(int(p->tree().roots().size()), 1);
            DialogDriver driver;
            driver.then(level(QStringLiteral("1")));
            command(frame, p, p->tree().roots().front(), Command::CalculateApproximations);
            wait(driver);
            // The Window menu is rebuilt by hand, so its entries include the new result window.
            frame.rebuildWindowList();
            QStringList entries;
            for (QAction* a : frame.menus().window->actions()) entries << a->text();
            QVERIFY2(entries.contains(QStringLiteral("&1 Project ") + p->windowTitle()), qPrintable(entries.join("|")));
            QVERIFY2(entries.filter(QRegularExpression(QStringLiteral("^&2 Approximations: "))).size() == 1,
                     qPrintable(entries.join("|")));
            // Its command shows the window again.
            frame.mdiArea()->setActiveSubWindow(nullptr);
            // The last entry of the Window menu is the approximations window.
            frame.menus().window->actions().last()->trigger();
            QVERIFY(qobject_cast<CApproximationFrame*>(frame.mdiArea()->activeSubWindow()));
            // Moved to the right and saved on closing.
            frame.addDockWidget(Qt::RightDockWidgetArea, frame.projectDock());
            // Tile leaves the tabbed view, and closing the frame stores both the dock area and the
            // view mode.
            frame.actions().tile->trigger();
            QCOMPARE(frame.mdiArea()->viewMode(), QMdiArea::SubWindowView);
            QVERIFY(frame.close());
        }
        CMainFrame again;
        again.restoreLayout();
        QCOMPARE(again.dockWidgetArea(again.projectDock()), Qt::RightDockWidgetArea);
        QCOMPARE(again.mdiArea()->viewMode(), QMdiArea::SubWindowView);
        QVERIFY(!again.actions().tabbed->isChecked());
        again.actions().tabbed->trigger();
        QCOMPARE(again.mdiArea()->viewMode(), QMdiArea::TabbedView);
        // The default layout is stored again so later tests start with the dock on the left.
        again.addDockWidget(Qt::LeftDockWidgetArea, again.projectDock());
        again.saveLayout();
    }

    // The approximations' fourth view keeps its seven rows per union whatever heading is clicked;
    // the dominating sets still sort by example and by class.
    void gridsSortOnlyWhereOrderMeansSomething() {
        CMainFrame frame;
        frame.show();
        useBuiltModules(frame);
        QDir dir(work_.filePath(QStringLiteral("sorting")));
        QVERIFY(dir.mkpath(QStringLiteral(".")));
        const QString isf = dir.filePath(QStringLiteral("students.isf"));
        QVERIFY(QFile::copy(students_, isf));
        DialogDriver driver;
        CChildFrame* p = frame.newProject();
        const ItemId rules = approximationsAndRules(frame, p, driver, isf);
        QVERIFY(rules != 0);
        auto* apx = windowsOf<CApproximationFrame>(frame).value(0);
        QVERIFY(apx);
        CSortGridCtrl* g = apx->view();
        QCOMPARE(apx->mode(), int(ApproximationMode::Approximations));
        auto all = [](CSortGridCtrl* grid) {
            QStringList rows;
            for (int r = 0; r < grid->rowCount(); ++r) rows << rowOf(grid, r).join(' ');
            return rows;
        };
        const QStringList before = all(g);
        for (int c = 0; c < g->columnCount(); ++c) {
            // Emitting sectionClicked is what a click on each heading does; no column of this view
            // changes the rows.
            emit g->horizontalHeader()->sectionClicked(c);
            QCOMPARE(all(g), before);
        }
        apx->modeAction(int(ApproximationMode::DominanceMatrix))->trigger();
        const QStringList matrix = all(g);
        emit g->horizontalHeader()->sectionClicked(3);
        QCOMPARE(all(g), matrix);
        apx->modeAction(int(ApproximationMode::DominatingSets))->trigger();
        emit g->horizontalHeader()->sectionClicked(0);
        // Two clicks on the example column give descending order, so row 0 holds the highest
        // example number, which equals the row count.
        emit g->horizontalHeader()->sectionClicked(0);
        QCOMPARE(g->text(0, 0), QString::number(g->rowCount()));  // descending by example
        const QStringList sets = all(g);
        emit g->horizontalHeader()->sectionClicked(4);  // a member of a set: no order of its own
        QCOMPARE(all(g), sets);
        // The rules' list of covered examples does not sort; their confidence does.
        auto* rulesWindow = windowsOf<CRulesFrame>(frame).value(0);
        QVERIFY(rulesWindow);
        // The cover column is unsorted, while the confidence column sorts as a real number.
        QCOMPARE(rulesWindow->upper()->sortKind(5), CSortGridCtrl::Unsorted);
        QCOMPARE(rulesWindow->upper()->sortKind(3), CSortGridCtrl::Real);
        QCOMPARE(driver.unexpected, QStringList());
        mdiCloseAll(frame);
    }

    // Without a browser the manual opens in a window of the program; without a working editor the
    // table opens in the built-in editor, which saves it whole; each says what was tried.
    void manualAndEditorFallBackToBuiltInWindows() {
        CMainFrame frame;
        frame.show();
        useBuiltModules(frame);
        QStringList asked;
        // Returning false reports that no browser could show the manual.
        frame.openInBrowser = [&](const QUrl& url) {
            asked << url.toLocalFile();
            return false;
        };
        frame.actions().helpTopics->trigger();
        QCOMPARE(asked, QStringList{frame.manualPath()});
        auto* viewer = qobject_cast<QTextBrowser*>(frame.manualViewer());
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        QVERIFY(viewer->toPlainText().size() > 100);
        QVERIFY(frame.statusBar()->currentMessage().contains(frame.manualPath()));
        viewer->close();

        QDir dir(work_.filePath(QStringLiteral("edit me")));
        QVERIFY(dir.mkpath(QStringLiteral(".")));
        const QString isf = dir.filePath(QStringLiteral("students.isf"));
        QVERIFY(QFile::copy(students_, isf));
        // Group read is set and other read is not, so the check after saving can tell whether the
        // permissions stayed.
        QVERIFY(QFile::setPermissions(isf, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        CChildFrame* p = frame.newProject();
        p->commands().addProblemFileIfNew(isf.toStdString());
        const ItemId root = p->tree().roots().front();
        struct Case {
            const char* editor;
            const char* said;
        } cases[] = {
            {"/no/such/editor", "the editor \"/no/such/editor\" could not be started."},
            {"/bin/false", "the editor \"/bin/false\" ended with exit code 1."},
        };
        // One editor cannot be started and one exits with code 1; both must fall back to the
        // built-in editor.
        for (const Case& c : cases) {
            frame.paths().editor = c.editor;
            command(frame, p, root, Command::EditIsfFile);
            TextFileEditor* editor = nullptr;
            // The editor window comes up later, so the lambda looks for a visible one among the
            // top-level widgets until it appears.
            QTRY_VERIFY_WITH_TIMEOUT((editor = [] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* e = qobject_cast<TextFileEditor*>(w); e && e->isVisible()) return e;
                return static_cast<TextFileEditor*>(nullptr);
            }()) != nullptr, 5000);
            QCOMPARE(editor->path(), isf);
            QVERIFY2(frame.infoBar()->content().contains(QString::fromLatin1(c.said)), qPrintable(frame.infoBar()->content()));
            QVERIFY(editor->edit()->toPlainText().contains(QStringLiteral("**ATTRIBUTES")));
            editor->edit()->moveCursor(QTextCursor::End);
            editor->edit()->insertPlainText(QStringLiteral("\n"));
            QVERIFY(editor->save());
            QVERIFY(!editor->edit()->document()->isModified());
            editor->close();
            QTRY_VERIFY(!editor->isVisible());
        }
        QFile saved(isf);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Each of the two passes appended one newline to the file.
        QVERIFY(saved.readAll().endsWith("\n\n\n"));
        // Saved through a file beside it: its permissions stay, nothing is left beside it.
        QCOMPARE(QFile::permissions(isf) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions(QFileDevice::ReadGroup));
        QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("students.isf")});
        mdiCloseAll(frame);
    }

    // brax FILE.brx opens the project; brax FILE.isf starts one with the table; --help and
    // --version answer without a window.
    void braxCommandLine() {
        const QString brax = QStringLiteral(TESSEL_BIN_DIR "/brax");
        for (const auto& [option, expected] : {std::pair{"--help", "Usage: brax [FILE.brx | FILE.isf]"},
                                               std::pair{"--version", "brax 1.02"}}) {
            QProcess run;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // Without a platform or a display, --help and --version must still answer and exit 0.
            env.remove(QStringLiteral("QT_QPA_PLATFORM"));
            env.remove(QStringLiteral("DISPLAY"));
            run.setProcessEnvironment(env);
            run.start(brax, {QString::fromLatin1(option)});
            QVERIFY(run.waitForFinished(20000));
            QCOMPARE(run.exitCode(), 0);
            QVERIFY2(run.readAllStandardOutput().startsWith(expected), option);
        }

        // A project saved here, opened by the program: it lands first in the recent files.
        QDir dir(work_.filePath(QStringLiteral("command line")));
        QVERIFY(dir.mkpath(QStringLiteral("config")));
        const QString isf = dir.filePath(QStringLiteral("students.isf"));
        QVERIFY(QFile::copy(students_, isf));
        // A blank in the project's name checks that the path reaches the program whole.
        const QString brx = dir.filePath(QStringLiteral("students project.brx"));
        {
            CMainFrame frame;
            CChildFrame* p = frame.openFile(isf);
            QVERIFY(p);
            QCOMPARE(p->tree().text(p->tree().roots().front()), isf.toStdString());
            QString error;
            QVERIFY(p->save(brx, error));
            mdiCloseAll(frame);
        }
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // A config folder of its own lets the test read the settings file that the started program
        // writes.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        run.setProcessEnvironment(env);
        run.start(brax, {brx});
        QVERIFY(run.waitForStarted(20000));
        const QString conf = dir.filePath(QStringLiteral("config/BRAX/BRAX.conf"));
        // The program is known to have opened the project once it records it as the first recent
        // file.
        QTRY_VERIFY_WITH_TIMEOUT(QSettings(conf, QSettings::IniFormat).value(QStringLiteral("Recent File List/File1")).toString() == brx, 20000);
        // The program does not exit by itself, so it is killed once the check is done.
        run.kill();
        run.waitForFinished(5000);
    }

    // Qt sets the C library's locale from the environment. Under a locale whose decimal mark is a
    // comma, approximations, rules, reclassification, cross-validation and all rules at levels
    // below 1 write the same files and the same information text as under the "C" locale.
    void commaLocaleWritesWhatTheCLocaleWrites() {
        // The locale is saved first, because useCommaLocale switches it and every exit path must
        // put it back.
        const QByteArray original = setlocale(LC_ALL, nullptr);
        const char* comma = tessel::test::useCommaLocale();
        setlocale(LC_ALL, original.constData());
        if (!comma) QSKIP(tessel::test::kNoCommaLocale);

        QMap<QString, QString> underC, underComma;
        QString infoC, infoComma;
        runInLocale("C", QStringLiteral("locale C"), underC, infoC);
        // A failure inside runInLocale only returns from it, so the test stops here itself.
        if (QTest::currentTestFailed()) return;
        runInLocale(comma, QStringLiteral("locale comma"), underComma, infoComma);
        setlocale(LC_ALL, original.constData());
        if (QTest::currentTestFailed()) return;
        QVERIFY(underC.contains(QStringLiteral("students.apx")));
        QVERIFY(underC.contains(QStringLiteral("students_10_t.cls")));
        QCOMPARE(underComma.keys(), underC.keys());
        // The file name is prefixed to both sides so a difference names the file it was found in.
        for (const QString& name : underC.keys()) QCOMPARE(name + "\n" + underComma[name], name + "\n" + underC[name]);
        QCOMPARE(infoComma, infoC);
    }

private:
    // A table added to the project, its approximations and its minimal cover rules at level 0.8;
    // the rules' item.
    ItemId approximationsAndRules(CMainFrame& frame, CChildFrame* p, DialogDriver& driver, const QString& isf) {
        p->commands().addProblemFileIfNew(isf.toStdString());
        const ItemId root = rootOf(p, isf);
        driver.then(level(QStringLiteral("0.8")));
        command(frame, p, root, Command::CalculateApproximations);
        wait(driver);
        driver.then(level(QStringLiteral("0.8")));
        command(frame, p, root, Command::CalculateMinimalCoverRules);
        wait(driver);
        // The rules item, or 0 when no rules file appeared under the table.
        return childOf(p, root, isf.left(isf.size() - 3) + QStringLiteral("rls"));
    }

    // The calculations of the comma-locale test in a folder of their own; the files written there
    // and the information text, with dates, times and the folder masked.
    void runInLocale(const char* locale, const QString& folder, QMap<QString, QString>& files, QString& info) {
        QVERIFY(setlocale(LC_ALL, locale));
        QDir(work_.path()).mkdir(folder);
        const QString path = work_.filePath(folder);
        const QString isf = path + QStringLiteral("/students.isf");
        QVERIFY(QFile::copy(students_, isf));
        CMainFrame frame;
        frame.show();
        useBuiltModules(frame);
        DialogDriver driver;
        CChildFrame* p = frame.newProject();
        const ItemId rules = approximationsAndRules(frame, p, driver, isf);
        QVERIFY(rules != 0);
        const ItemId root = rootOf(p, isf);
        // Before cross-validation, a reclassification whose confusion matrix is cancelled.
        driver.then(pressCancel());  // the confusion matrix
        command(frame, p, rules, Command::ReclassifyOriginalFile);
        wait(driver);
        driver.then(level(QStringLiteral("0.8")));
        command(frame, p, root, Command::CrossValidation);
        wait(driver);
        // The replacement question comes first, then the level and the limits.
        driver.then(pressOk());  // the rules and their classification are replaced
        driver.then(level(QStringLiteral("0.75")));
        driver.then(limits(QStringLiteral("2"), QStringLiteral("12.5")));
        command(frame, p, root, Command::CalculateAllRules);
        wait(driver);
        QCOMPARE(driver.unexpected, QStringList());
        // The folder and the Date and Time lines differ between the two runs, so they are masked
        // before comparing.
        auto masked = [&](QString text) {
            text.replace(path, QStringLiteral("FOLDER"));
            // Multiline mode makes ^ and $ match at each line, so each Date or Time line is masked
            // on its own.
            static const QRegularExpression times(QStringLiteral("^(Date|Time): .*$"), QRegularExpression::MultilineOption);
            return text.replace(times, QStringLiteral("\\1: ..."));
        };
        for (const QString& name : QDir(path).entryList(QDir::Files)) {
            QFile f(path + QLatin1Char('/') + name);
            QVERIFY(f.open(QIODevice::ReadOnly));
            files[name] = masked(QString::fromUtf8(f.readAll()));
        }
        info = masked(frame.infoBar()->content());
        mdiCloseAll(frame);
    }

    void mdiCloseAll(CMainFrame& frame) {
        for (CChildFrame* p : frame.projects()) p->close();
        // Closing posts events; deletions from deleteLater are flushed explicitly, because there
        // is no running main loop to carry them out.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

int main(int argc, char** argv) {
    // The run of these tests under a comma locale (see CMakeLists.txt) means something only where
    // that locale exists: otherwise it is skipped, saying why.
    if (qEnvironmentVariableIsSet("BRAX_TESTS_NEED_COMMA_LOCALE") &&
        (!setlocale(LC_ALL, "") || *localeconv()->decimal_point != ',')) {
        std::fprintf(stderr, "Skipped: the locale %s with a decimal comma is not installed "
                             "(localedef -i de_DE -f UTF-8 de_DE.UTF-8)\n", qgetenv("LC_ALL").constData());
        // The run ends with 77 after printing why it was skipped.
        return 77;
    }
    // Settings of the tests stay out of the user's own.
    QTemporaryDir config;
    // QSettings writes under XDG_CONFIG_HOME, so every setting the tests store goes into this
    // temporary folder and is removed with it.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // A command that waits on an unanswered dialog fails in time rather than hanging the run.
    if (qEnvironmentVariableIsEmpty("QTEST_FUNCTION_TIMEOUT")) qputenv("QTEST_FUNCTION_TIMEOUT", "120000");
    // The application is created only after the environment is set, so it picks up the platform
    // and the config folder.
    QApplication app(argc, argv);
    GuiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "gui_test.moc"
