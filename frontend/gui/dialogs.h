// The parameter dialogs, the pathnames dialog and the about box.
#pragma once

#include <QDialog>
#include <array>
#include <optional>

#include "frontend/core/module_commands.h"
#include "frontend/core/ui.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace tessel::gui {

// Reads a real or an integer field the way the dialogs check them: an error text (empty when the
// value is good) naming the bounds, and the dialog stays open.
QString checkReal(const QString& text, double low, double high, double& value);
QString checkInteger(const QString& text, long long low, long long high, int& value);

class CConsistencyLevelDlg : public QDialog {
    Q_OBJECT
public:
    explicit CConsistencyLevelDlg(QWidget* parent = nullptr);
    double level() const { return level_; }
    QLineEdit* levelField() const { return field_; }
    void accept() override;

private:
    QLineEdit* field_;
    double level_ = 1;
};

class CRuleTypeDlg : public QDialog {
    Q_OBJECT
public:
    explicit CRuleTypeDlg(QWidget* parent = nullptr);
    RuleType ruleType() const;
    QRadioButton* certainButton() const { return certain_; }
    QRadioButton* possibleButton() const { return possible_; }

private:
    QRadioButton* certain_;
    QRadioButton* possible_;
};

class CRuleLimitsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CRuleLimitsDlg(QWidget* parent = nullptr);
    frontend::RuleLimits limits() const { return limits_; }
    QLineEdit* lengthField() const { return length_; }
    QLineEdit* strengthField() const { return strength_; }
    void accept() override;

private:
    QLineEdit* length_;
    QLineEdit* strength_;
    frontend::RuleLimits limits_;
};

// OK only: Escape or the close box abandon the calculation.
class CDecisionAttributeDlg : public QDialog {
    Q_OBJECT
public:
    CDecisionAttributeDlg(const std::vector<std::string>& names, QWidget* parent = nullptr);
    std::string chosen() const;
    QComboBox* list() const { return list_; }

private:
    QComboBox* list_;
};

class CFilterDlg : public QDialog {
    Q_OBJECT
public:
    CFilterDlg(int defaultMaxLength, QWidget* parent = nullptr);
    frontend::FilterSettings settings() const { return settings_; }
    void accept() override;

    QCheckBox* strengthCheck;
    QCheckBox* confidenceCheck;
    QCheckBox* lengthCheck;
    QLineEdit* minStrength;
    QLineEdit* minConfidence;
    QLineEdit* minLength;
    QLineEdit* maxLength;

private:
    void follow(QCheckBox* check, const std::vector<std::pair<QLineEdit*, QString>>& fields);
    int defaultMaxLength_;
    frontend::FilterSettings settings_;
};

class CPathnamesDlg : public QDialog {
    Q_OBJECT
public:
    // settings: the current ones; defaults: what an empty setting shows.
    CPathnamesDlg(const frontend::PathnameSettings& settings, const frontend::PathnameSettings& defaults,
                  QWidget* parent = nullptr);
    frontend::PathnameSettings settings() const;
    QLineEdit* field(int i) const { return fields_[static_cast<size_t>(i)]; }
    // The number of examples above which approx leaves the cones out.
    QSpinBox* conesThresholdField() const { return conesThreshold_; }
    static const char* const kLabels[frontend::PathnameSettings::kCount];

private:
    std::array<QLineEdit*, frontend::PathnameSettings::kCount> fields_{};
    QSpinBox* conesThreshold_ = nullptr;
};

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

// The file dialogs' filter in the "Name (*.x)|*.x|...||" form, as Qt filters.
QString qtFilter(const std::string& filter);

}  // namespace tessel::gui
