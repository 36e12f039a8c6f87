/*
 * Builds the modal parameter dialogs, the module pathnames dialog and the about box, along with
 * the field checks and the filter conversion they share. Each parameter dialog fills its fields
 * with defaults in its constructor and overrides accept(). That override parses every field
 * through checkReal or checkInteger, and complain shows the error and refocuses the field, so a
 * bad entry keeps the dialog open. Results are copied into the dialog's member only after every
 * field has passed, so the getters hold checked values only once exec() has returned Accepted. The
 * pathnames dialog instead reads its fields back unchecked when settings() is called.
 */
#include "frontend/gui/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "frontend/core/commands.h"
#include "infotable/numbers.h"

namespace tessel::gui {

// Returns an empty string and writes value only when the trimmed text parses as a finite number
// within low to high inclusive. Otherwise value is left untouched and the returned text is the
// complaint. For example " 150 " with bounds 0 and 100 parses to 150 and yields the message naming
// 0 and 100.
QString checkReal(const QString& text, double low, double high, double& value) {
    // The suite's own form whatever the locale: "0.8", not "0,8"; no "nan" or "inf".
    double v = 0;
    if (!readDecimal(text.trimmed().toStdString(), v) || !std::isfinite(v)) return QStringLiteral("Please enter a number.");
    if (v < low || v > high) return QStringLiteral("Please enter a number between %1 and %2.").arg(low).arg(high);
    value = v;
    return {};
}

// Same contract for whole numbers. toLongLong accepts an optional sign and rejects fractions, so
// "2.5" fails with the integer message. The value is read as long long and narrowed to int only
// after the range check, so it keeps its value when both bounds lie within int, as every caller
// here passes. For example, 3000000000 against bounds 1 and 2000000000 is refused before the cast.
QString checkInteger(const QString& text, long long low, long long high, int& value) {
    bool ok = false;
    long long v = text.trimmed().toLongLong(&ok);
    if (!ok) return QStringLiteral("Please enter an integer.");
    if (v < low || v > high) return QStringLiteral("Please enter an integer between %1 and %2.").arg(low).arg(high);
    value = static_cast<int>(v);
    return {};
}

namespace {

// The title and a width at which the window's title bar shows it whole (title bars use a larger
// font than the dialog, and keep room for their buttons).
void setTitle(QDialog* dialog, const QString& title) {
    dialog->setWindowTitle(title);
    QFont font = dialog->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.15);
    // Example: a title 200 pixels wide in the enlarged bold font gives the dialog a minimum width
    // of 350 pixels.
    dialog->setMinimumWidth(QFontMetrics(font).horizontalAdvance(title) + 150);
}

// Wires OK to accept() and Cancel to reject(). Because accept is virtual, the overrides below run
// their checks on OK. With withCancel false only OK is shown, yet Escape still rejects the dialog.
QDialogButtonBox* okCancel(QDialog* dialog, bool withCancel = true) {
    auto* buttons = new QDialogButtonBox(withCancel ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel
                                                    : QDialogButtonBox::Ok,
                                         dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// A range complaint keeps the dialog open with the field selected.
bool complain(QWidget* parent, QLineEdit* field, const QString& error) {
    // An empty error means the field passed: returns false so the caller goes on to the next field
    // or accepts.
    if (error.isEmpty()) return false;
    QMessageBox::warning(parent, QStringLiteral("BRAX"), error);
    // Focus and selection are set after the modal warning closes, so the user can type straight
    // over the refused text.
    field->setFocus();
    field->selectAll();
    return true;
}

}  // namespace

CConsistencyLevelDlg::CConsistencyLevelDlg(QWidget* parent) : QDialog(parent) {
    setTitle(this, QStringLiteral("Enter Consistency Level"));
    auto* form = new QFormLayout(this);
    // Starts at 1, the same value as level_, so OK without edits yields 1.
    field_ = new QLineEdit(QStringLiteral("1"), this);
    field_->setObjectName(QStringLiteral("consistencyLevel"));
    form->addRow(QStringLiteral("Consistency Level"), field_);
    form->addRow(okCancel(this));
}

void CConsistencyLevelDlg::accept() {
    // Accepts any real from 0 to 1 inclusive, and level_ changes only on success: "0.8" stores
    // 0.8, while "1.5" warns and stores nothing.
    if (complain(this, field_, checkReal(field_->text(), 0, 1, level_))) return;
    QDialog::accept();
}

CRuleTypeDlg::CRuleTypeDlg(QWidget* parent) : QDialog(parent) {
    setTitle(this, QStringLiteral("Choose Rule Type"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Rule type"), this);
    auto* inner = new QVBoxLayout(group);
    // Both buttons live in one group box, which makes them exclusive; Certain starts checked.
    certain_ = new QRadioButton(QStringLiteral("&Certain"), group);
    possible_ = new QRadioButton(QStringLiteral("&Possible"), group);
    certain_->setChecked(true);
    inner->addWidget(certain_);
    inner->addWidget(possible_);
    layout->addWidget(group);
    layout->addWidget(okCancel(this));
}

// Anything other than Possible being checked counts as Certain.
RuleType CRuleTypeDlg::ruleType() const { return possible_->isChecked() ? RuleType::Possible : RuleType::Certain; }

CRuleLimitsDlg::CRuleLimitsDlg(QWidget* parent) : QDialog(parent) {
    setTitle(this, QStringLiteral("Maximal rule length & relative strength"));
    auto* form = new QFormLayout(this);
    length_ = new QLineEdit(QStringLiteral("3"), this);
    strength_ = new QLineEdit(QStringLiteral("0"), this);
    form->addRow(QStringLiteral("Maximal rule length"), length_);
    form->addRow(QStringLiteral("Relative strength (in %)"), strength_);
    form->addRow(okCancel(this));
}

void CRuleLimitsDlg::accept() {
    frontend::RuleLimits l;
    // Parses into a local RuleLimits and copies it into limits_ only when both fields pass. A bad
    // strength after a good length therefore leaves limits_ as it was. Length must be 1 to
    // 2000000000 and strength 0 to 100 percent.
    if (complain(this, length_, checkInteger(length_->text(), 1, 2000000000, l.maxLength))) return;
    if (complain(this, strength_, checkReal(strength_->text(), 0, 100, l.strength))) return;
    limits_ = l;
    QDialog::accept();
}

CDecisionAttributeDlg::CDecisionAttributeDlg(const std::vector<std::string>& names, QWidget* parent)
    : QDialog(parent) {
    setTitle(this, QStringLiteral("Choose decisive attribute"));
    auto* layout = new QVBoxLayout(this);
    list_ = new QComboBox(this);
    // Names are listed in the given order and the first is preselected. With an empty list nothing
    // is selected and chosen() returns an empty string.
    for (const auto& n : names) list_->addItem(QString::fromStdString(n));
    list_->setCurrentIndex(0);
    layout->addWidget(list_);
    layout->addWidget(okCancel(this, false));
}

std::string CDecisionAttributeDlg::chosen() const { return list_->currentText().toStdString(); }

// Each of the three criteria gets a group box whose check box, initially on, gates its fields.
// defaultMaxLength both fills the maximal length field and is the text that field returns to when
// its criterion is switched off.
CFilterDlg::CFilterDlg(int defaultMaxLength, QWidget* parent) : QDialog(parent), defaultMaxLength_(defaultMaxLength) {
    setTitle(this, QStringLiteral("Filter the ruleset"));
    auto* layout = new QVBoxLayout(this);
    // Puts the check box across both grid columns of row 0 and hands back the grid, so the fields
    // go in rows 1 and 2.
    auto group = [&](const QString& caption, QCheckBox*& check) {
        auto* box = new QGroupBox(this);
        auto* grid = new QGridLayout(box);
        check = new QCheckBox(caption, box);
        check->setChecked(true);
        grid->addWidget(check, 0, 0, 1, 2);
        layout->addWidget(box);
        return grid;
    };
    auto field = [&](QGridLayout* grid, int row, const QString& label, const QString& value) {
        auto* edit = new QLineEdit(value, this);
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(edit, row, 1);
        return edit;
    };
    const QString maxDefault = QString::number(defaultMaxLength);
    QGridLayout* g = group(QStringLiteral("Absolute Strength"), strengthCheck);
    minStrength = field(g, 1, QStringLiteral("Minimal"), QStringLiteral("1"));
    g = group(QStringLiteral("Confidence level"), confidenceCheck);
    minConfidence = field(g, 1, QStringLiteral("Minimal"), QStringLiteral("0"));
    g = group(QStringLiteral("Rule Length"), lengthCheck);
    minLength = field(g, 1, QStringLiteral("Minimal"), QStringLiteral("1"));
    maxLength = field(g, 2, QStringLiteral("Maximal"), maxDefault);
    layout->addWidget(okCancel(this));

    // The reset texts given here match the initial field texts above, so an unchecked criterion
    // reads back exactly its defaults.
    follow(strengthCheck, {{minStrength, QStringLiteral("1")}});
    follow(confidenceCheck, {{minConfidence, QStringLiteral("0")}});
    follow(lengthCheck, {{minLength, QStringLiteral("1")}, {maxLength, maxDefault}});
}

// Ties the fields to the check box. Turning it off disables them and writes the reset text back;
// turning it on only re-enables them. The lambda holds its own copy of the pairs, because the
// vector argument is a temporary.
void CFilterDlg::follow(QCheckBox* check, const std::vector<std::pair<QLineEdit*, QString>>& fields) {
    connect(check, &QCheckBox::toggled, this, [fields](bool on) {
        for (const auto& [edit, value] : fields) {
            edit->setEnabled(on);
            if (!on) edit->setText(value);
        }
    });
}

// Every field is parsed whatever its check box says, which works because an unchecked field holds
// its reset value. Fields are read in the order strength, confidence, minimal length, maximal
// length, and the first failure stops. filterComplaints then judges the set as a whole, and a
// non-empty answer is shown in a critical box with the dialog left open.
void CFilterDlg::accept() {
    frontend::FilterSettings s;
    s.maxLength = defaultMaxLength_;
    // Values that do not read as numbers are refused like the range errors.
    if (complain(this, minStrength, checkInteger(minStrength->text(), INT32_MIN, INT32_MAX, s.minStrength))) return;
    // Bounds of plus and minus 1e300 refuse almost no finite number: this check mainly turns away
    // text that is not a number.
    if (complain(this, minConfidence, checkReal(minConfidence->text(), -1e300, 1e300, s.minConfidence))) return;
    if (complain(this, minLength, checkInteger(minLength->text(), INT32_MIN, INT32_MAX, s.minLength))) return;
    if (complain(this, maxLength, checkInteger(maxLength->text(), INT32_MIN, INT32_MAX, s.maxLength))) return;
    const std::string complaints = frontend::filterComplaints(s);
    if (!complaints.empty()) {
        QMessageBox::critical(this, QStringLiteral("BRAX"), QString::fromStdString(complaints));
        return;
    }
    settings_ = s;
    QDialog::accept();
}

// One label per pathname, indexed like byIndex and kValueNames, so row i shows label i beside the
// path for index i.
const char* const CPathnamesDlg::kLabels[frontend::PathnameSettings::kCount] = {
    "Reducts module pathname",          "Approx module pathname",         "Minimal cover rules module pathname",
    "All rules module pathname",        "Discretizator module pathname",  "Classifier module pathname",
    "10-fold cross validation module",  "Filter module pathname",         "Editor module pathname",
    "DomLem rules module pathname",     "Simple classifier module pathname"};

CPathnamesDlg::CPathnamesDlg(const frontend::PathnameSettings& settings, const frontend::PathnameSettings& defaults,
                             QWidget* parent)
    : QDialog(parent) {
    // Builds one row per module, each holding a label, a path field and a browse button, followed
    // by the cones threshold.
    setTitle(this, QStringLiteral("Enter pathnames for calculation modules"));
    auto* grid = new QGridLayout(this);
    frontend::PathnameSettings current = settings, fallback = defaults;
    for (int i = 0; i < frontend::PathnameSettings::kCount; ++i) {
        const std::string& value = *current.byIndex(i);
        // An empty current path shows the default instead. Reading the dialog back then returns
        // the shown default rather than the empty value.
        auto* edit = new QLineEdit(QString::fromStdString(value.empty() ? *fallback.byIndex(i) : value), this);
        edit->setMinimumWidth(360);
        edit->setObjectName(QString::fromLatin1(frontend::PathnameSettings::kValueNames[i]));
        // Field i later feeds index i in settings(); its object name is the stored key name for
        // that index.
        fields_[static_cast<size_t>(i)] = edit;
        auto* browse = new QPushButton(QStringLiteral("..."), this);
        browse->setMaximumWidth(30);
        // The browse button opens the file chooser at the field's current text and replaces that
        // text only when a file was chosen, so cancelling leaves the field unchanged.
        connect(browse, &QPushButton::clicked, this, [this, edit] {
            QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Open"), edit->text(),
                                                          QStringLiteral("Executable files (*);;All Files (*)"));
            if (!chosen.isEmpty()) edit->setText(chosen);
        });
        grid->addWidget(new QLabel(QString::fromLatin1(kLabels[i]), this), i, 0);
        grid->addWidget(edit, i, 1);
        grid->addWidget(browse, i, 2);
    }
    // Larger tables get their approximations without the dominance cones, which grow as the square
    // of the table.
    conesThreshold_ = new QSpinBox(this);
    conesThreshold_->setObjectName(QStringLiteral("ConesThreshold"));
    conesThreshold_->setRange(0, 1000000000);
    // The stored threshold is a long but the spin box holds an int, so it is clamped to the box's
    // range first: 5000000000 shows as 1000000000, and a negative value shows as 0.
    conesThreshold_->setValue(static_cast<int>(std::clamp<long>(settings.conesThreshold, 0, 1000000000)));
    conesThreshold_->setToolTip(QStringLiteral("Tables with more examples get approximations without dominance cones (approx -n)"));
    const int row = frontend::PathnameSettings::kCount;
    grid->addWidget(new QLabel(QStringLiteral("Approx without cones above (examples)"), this), row, 0);
    grid->addWidget(conesThreshold_, row, 1);
    // The threshold sits in the row after the last pathname, and the buttons span all three
    // columns in the row below it.
    grid->addWidget(okCancel(this), row + 1, 0, 1, 3);
}

// Reads every field exactly as typed, with no check, so a field the user emptied yields an empty
// path. Only the pathnames and the threshold are filled in; keepTraces is not set here.
frontend::PathnameSettings CPathnamesDlg::settings() const {
    frontend::PathnameSettings s;
    for (int i = 0; i < frontend::PathnameSettings::kCount; ++i) *s.byIndex(i) = fields_[static_cast<size_t>(i)]->text().toStdString();
    s.conesThreshold = conesThreshold_->value();
    return s;
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setTitle(this, QStringLiteral("About BRAX"));
    auto* layout = new QGridLayout(this);
    auto* icon = new QLabel(this);
    // The application icon spans two rows on the left, beside the two text lines; only OK is
    // offered.
    icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    layout->addWidget(icon, 0, 0, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("BRAX Version 1.02"), this), 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("BRAX is the Graphical User Interface to Tessel"), this), 1, 1);
    layout->addWidget(okCancel(this, false), 2, 0, 1, 2);
}

// Splits on '|' into name and pattern pairs and keeps only each name, because Qt reads the
// parenthesised patterns itself. The trailing "||" produces an empty name that ends the loop, and
// a name with no pattern after it is dropped by the i + 1 bound.
QString qtFilter(const std::string& filter) {
    // "A (*.x)|*.x|B (*.*)|*.*||" -> "A (*.x);;B (*)"
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        QString name = parts[i];
        // "(*.*)" only matches names containing a dot, so it becomes "(*)" to let files without an
        // extension show as well.
        name.replace(QStringLiteral("(*.*)"), QStringLiteral("(*)"));
        out << name;
    }
    return out.join(QStringLiteral(";;"));
}

}  // namespace tessel::gui
