// Answers the modal dialogs of a command the way a person would: each answer waits for the next
// modal window, fills it in and closes it. Answers are used in order.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>

class DialogDriver : public QObject {
public:
    using Answer = std::function<void(QWidget*)>;

    DialogDriver() {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
        timer_.start();
    }
    ~DialogDriver() override { timer_.stop(); }

    void then(Answer a) { answers_.push_back(std::move(a)); }
    bool allUsed() const { return answers_.empty(); }
    // Texts of the message boxes seen, in order.
    QStringList messages;
    // Titles of the modal windows seen, in order, and of those no answer was planned for.
    QStringList titles;
    QStringList unexpected;

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        // A dialog is answered once (a later one may reuse the same address).
        if (!modal || !modal->isVisible() || modal->property("answered").toBool()) return;
        modal->setProperty("answered", true);
        titles << modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) messages << box->text();
        if (answers_.empty()) {
            // Nothing planned: note it and close it so that a test never hangs.
            unexpected << modal->windowTitle() + QStringLiteral(": ") +
                              (qobject_cast<QMessageBox*>(modal) ? messages.last() : QString());
            if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
            else modal->close();
            return;
        }
        Answer a = std::move(answers_.front());
        answers_.pop_front();
        QWidget* target = modal;
        QTimer::singleShot(0, this, [a, target] { a(target); });
    }

    QTimer timer_;
    std::deque<Answer> answers_;
};

// Common answers.
inline DialogDriver::Answer pressOk() {
    return [](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            QAbstractButton* b = box->button(QMessageBox::Ok);
            if (!b) b = box->button(QMessageBox::Yes);
            if (b) b->click();
            return;
        }
        if (auto* d = qobject_cast<QDialog*>(w)) d->accept();
    };
}
inline DialogDriver::Answer pressNo() {
    return [](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) box->button(QMessageBox::No)->click();
    };
}
inline DialogDriver::Answer pressCancel() {
    return [](QWidget* w) {
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    };
}
inline DialogDriver::Answer chooseFile(const QString& path) {
    return [path](QWidget* w) {
        if (auto* d = qobject_cast<QFileDialog*>(w)) {
            // Typed into the file name field, as a person would.
            if (auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) edit->setText(path);
            else d->selectFile(path);
            static_cast<QDialog*>(d)->accept();
        }
    };
}
