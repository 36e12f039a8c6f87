// A front-end without windows for the tests: answers come from queues, everything shown is recorded.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/core/commands.h"

namespace tessel::frontend::test {

// Each ask call takes the next scripted answer from its queue, or a fixed default once the queue
// is empty. Each display call appends to a record that tests inspect afterwards.
class ScriptedUi : public FrontEndUi {
public:
    // Owns the opened result document, so a test can inspect what a command produced.
    struct Window : ResultWindow {
        explicit Window(std::unique_ptr<ResultDocument> d) : document(std::move(d)) {}
        std::unique_ptr<ResultDocument> document;
    };

    // With no answers left, every question is answered No.
    std::deque<bool> yesNo;
    std::deque<std::optional<double>> levels;
    std::deque<std::optional<RuleType>> ruleTypes;
    std::deque<std::optional<RuleLimits>> limits;
    std::deque<std::optional<std::string>> files;  // open and save dialogs, in the order asked
    std::deque<std::optional<FilterSettings>> filters;
    // Not a queue: the same answer is returned on every call, whatever names are offered.
    std::optional<std::string> decisive;

    std::vector<std::string> messages;   // every message shown
    std::vector<std::string> questions;  // every Yes/No question
    std::vector<std::string> asked;      // which dialogs were shown, in order
    // Holds the specs of both open and save dialogs, in the order shown.
    std::vector<FileDialogSpec> fileDialogs;
    // Holds the default maximum length passed to each filter dialog; filter dialogs are not
    // recorded in asked.
    std::vector<int> filterDefaults;
    std::string info;                    // the information bar
    std::vector<std::string> titles;     // titles of the windows opened
    std::vector<std::unique_ptr<ConfusionMatrix>> matrices;  // the confusion matrix dialogs shown

    void showMessage(const std::string& text, MessageIcon) override { messages.push_back(text); }
    bool askYesNo(const std::string& text) override {
        questions.push_back(text);
        return take(yesNo, false);
    }
    std::optional<double> askConsistencyLevel() override {
        asked.push_back("level");
        return take(levels, std::optional<double>());
    }
    std::optional<RuleType> askRuleType() override {
        asked.push_back("rule type");
        return take(ruleTypes, std::optional<RuleType>());
    }
    std::optional<RuleLimits> askRuleLimits() override {
        asked.push_back("limits");
        return take(limits, std::optional<RuleLimits>());
    }
    std::optional<std::string> chooseDecisiveAttribute(const std::vector<std::string>&) override {
        asked.push_back("decisive");
        return decisive;
    }
    std::optional<FilterSettings> askFilterSettings(int defaultMaxLength) override {
        filterDefaults.push_back(defaultMaxLength);
        return take(filters, std::optional<FilterSettings>());
    }
    std::optional<std::string> openFileDialog(const FileDialogSpec& s) override {
        fileDialogs.push_back(s);
        return take(files, std::optional<std::string>());
    }
    std::optional<std::string> saveFileDialog(const FileDialogSpec& s) override {
        fileDialogs.push_back(s);
        return take(files, std::optional<std::string>());
    }
    // Texts are joined with no separator.
    void appendInfo(const std::string& text) override { info += text; }
    // Records the title and keeps the document inside the returned window; the problem file is not
    // used.
    std::unique_ptr<ResultWindow> openResultWindow(std::unique_ptr<ResultDocument> document, ProblemFile&) override {
        titles.push_back(document->title);
        return std::make_unique<Window>(std::move(document));
    }
    // Keeps a copy, so the record outlives the caller's matrix.
    void showConfusionMatrix(const ConfusionMatrix& m) override {
        matrices.push_back(std::make_unique<ConfusionMatrix>(m));
    }

private:
    // Returns a copy of the front answer and removes it, or returns otherwise when the queue is
    // empty.
    template <class T>
    static T take(std::deque<T>& q, T otherwise) {
        if (q.empty()) return otherwise;
        T v = q.front();
        q.pop_front();
        return v;
    }
};

}  // namespace tessel::frontend::test
